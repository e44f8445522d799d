/*
 * Reads a whole regular file into memory under a size limit and reports the outcome as a status
 * with a readable reason. The path is opened first, the open descriptor is then checked for type
 * and size, and only then are bytes read, with the limit checked again as they arrive. Bytes are
 * handed back only when the end of the file was reached.
 */
#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

std::string sizeText(std::size_t bytes) {
    // The largest unit that divides evenly is used, so the limit is shown exactly: 1572864 bytes
    // is 1536 KiB, not a rounded number of MiB.
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead out;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because the stat call below may overwrite errno before the message is
        // made.
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return out;
        // A socket cannot be opened at all; say what it is rather than why open failed.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            out.status = FileRead::Status::NotRegular;
            out.reason = kindOf(st.st_mode);
            return out;
        }
        out.status = FileRead::Status::Failed;
        out.reason = std::generic_category().message(err);
        return out;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        out.status = FileRead::Status::Failed;
        out.reason = std::generic_category().message(errno);
    } else if (!S_ISREG(st.st_mode)) {
        out.status = FileRead::Status::NotRegular;
        out.reason = kindOf(st.st_mode);
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        out.status = FileRead::Status::TooLarge;
        out.reason = "it is larger than " + sizeText(maxBytes);
    }
    // Each refusal above sets a reason, so an empty one means the file may be read.
    if (!out.reason.empty()) {
        ::close(fd);
        return out;
    }
    out.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.bytes.append(buffer, static_cast<std::size_t>(n));
            // It may be growing while we read it.
            if (out.bytes.size() > maxBytes) {
                out.status = FileRead::Status::TooLarge;
                out.reason = "it is larger than " + sizeText(maxBytes);
                out.bytes.clear();
                break;
            }
        } else if (n == 0) {
            // Reaching the end is the one way to success; an empty file gets here on the first
            // read and is ok with no bytes.
            out.status = FileRead::Status::Read;
            break;
        } else if (errno != EINTR) {
            out.status = FileRead::Status::Failed;
            out.reason = std::generic_category().message(errno);
            out.bytes.clear();
            break;
        }
    }
    ::close(fd);
    return out;
}

}  // namespace engine
