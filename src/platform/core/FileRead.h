#pragma once
// Reading a whole file that came from outside (a data file, the preferences, a script): only a regular
// file, and only up to a size, so a FIFO, a device or a directory put in its place is refused at once
// instead of hanging the start or reading without end.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
    enum class Status {
        Read,
        Missing,     // nothing there (or a parent is not a folder)
        NotRegular,  // a directory, device, pipe or socket: never read, never touched
        TooLarge,
        Failed,  // it exists but cannot be opened or read
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason;  // why it was not read, for a message: "it is a directory"
    bool ok() const { return status == Status::Read; }
};

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
