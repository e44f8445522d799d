#include "platform/core/Prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <system_error>

#include "platform/core/CharConv.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/RenameNoReplace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

// In the browser the files live in memory; the page copies them into the browser's own storage
// (IndexedDB) in one transaction after each save, so a reload finds the old file or the new one.
void persistSaved() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.apneaPersist) Module.apneaPersist();
    });
#endif
}

using Value = std::variant<int, float>;
using Values = ValuePrefs::Values;

// Floats are held as float, not double, so the dump prints the shortest text that reads back to the
// same bits ("0.1", not "0.10000000149011612") and the parse goes through strtof, not strtod then a
// second rounding to float.
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::string floatText(float f) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(f);
}

// A hand-edited file does not always keep 5 and 5.0 apart: the other kind of number is taken when it
// stands for exactly the same value.
std::optional<int> exactInt(float f) {
    // 2^31 is a float; every float below it that is whole is an int.
    if (!std::isfinite(f) || f != std::trunc(f) || f < -2147483648.0f || f >= 2147483648.0f)
        return std::nullopt;
    return static_cast<int>(f);
}

std::optional<float> exactFloat(int i) {
    const float f = static_cast<float>(i);
    if (f >= 2147483648.0f || static_cast<int>(f) != i) return std::nullopt;
    return f;
}

int lookupInt(const Values& values, std::string_view key, int fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    const float f = std::get<float>(it->second);
    if (auto i = exactInt(f)) return *i;
    log::warning("prefs: \"" + std::string(key) + "\" holds " + floatText(f) +
                 ", which is not a whole number; reading " + std::to_string(fallback) + " instead");
    return fallback;
}

float lookupFloat(const Values& values, std::string_view key, float fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    const int i = std::get<int>(it->second);
    if (auto f = exactFloat(i)) return *f;
    log::warning("prefs: \"" + std::string(key) + "\" holds " + std::to_string(i) +
                 ", which a float cannot hold exactly; reading " + floatText(fallback) + " instead");
    return fallback;
}

void assign(Values& values, std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

std::string errorText(int err) {
    return std::generic_category().message(err);
}

// ---- Loading ------------------------------------------------------------------------------------

// Builds the store straight from the parse events, so every shape we do not write (nesting, arrays,
// null, wide integers) is refused at the point it appears, with a reason a designer can act on.
class Loader final : public nlohmann::json_sax<Json> {
public:
    Values values;
    std::string problem;
    std::vector<std::string> doubled;  // keys given more than once, the last of each kept

    bool null() override { return reject("null"); }
    bool boolean(bool) override { return reject("a true/false value"); }
    bool number_integer(number_integer_t v) override {
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return reject("an integer outside 32 bits");
        }
        return put(static_cast<int>(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(std::numeric_limits<int>::max())) {
            return reject("an integer outside 32 bits");
        }
        return put(static_cast<int>(v));
    }
    bool number_float(number_float_t v, const string_t& text) override {
        // The lexer falls back to a float for integers too wide for 64 bits; those are integers to us.
        if (text.find_first_of(".eE") == string_t::npos) return reject("an integer outside 32 bits");
        // A literal past float range never gets here: the parser reports it as an overflow.
        return put(v);
    }
    bool string(string_t& s) override {
        if (s == "nan") return put(std::numeric_limits<float>::quiet_NaN());
        if (s == "inf") return put(std::numeric_limits<float>::infinity());
        if (s == "-inf") return put(-std::numeric_limits<float>::infinity());
        return reject("a string other than \"nan\", \"inf\" or \"-inf\"");
    }
    bool binary(binary_t&) override { return reject("binary data"); }
    bool start_object(std::size_t) override {
        if (depth_++ != 0) return reject("a nested object");
        return true;
    }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return reject("an array"); }
    bool end_array() override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        problem = ex.what();
        return false;
    }

private:
    bool put(Value v) {
        if (depth_ != 1) return reject("a single value");
        if (!values.insert_or_assign(key_, v).second &&
            std::find(doubled.begin(), doubled.end(), key_) == doubled.end())
            doubled.push_back(key_);
        return true;
    }
    bool reject(const char* what) {
        if (depth_ == 0) {
            problem = "the top level is not an object";
        } else {
            problem = "key \"" + key_ + "\" holds " + what;
        }
        return false;
    }

    int depth_ = 0;
    std::string key_;
};

// Renames a bad file to `<name>.corrupt-YYYYMMDD-HHMMSS[-N]` beside itself. Never replaces anything:
// an earlier bad file may be exactly what someone wants to recover. Only a regular file is moved: a
// directory, a device or a link in its place is someone else's and stays where it is.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string& reason) {
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) {
        reason = errorText(errno);
        return std::nullopt;
    }
    if (!S_ISREG(own.st_mode)) {
        reason = "it is not a regular file";
        return std::nullopt;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::string base = path.filename().string() + ".corrupt-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        const std::filesystem::path candidate =
            path.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            return candidate;
        }
        int err = errno;
        if (err == EEXIST) continue;
        if (err == EINVAL || err == ENOSYS) {
            // Some filesystems cannot rename without replacing; check first, accepting the small race.
            struct stat st {};
            if (::lstat(candidate.c_str(), &st) == 0) continue;
            if (errno == ENOENT) {
                if (std::rename(path.c_str(), candidate.c_str()) == 0) return candidate;
                err = errno;
            } else {
                err = errno;
            }
        }
        reason = errorText(err);
        return std::nullopt;
    }
    reason = "every name for it up to -999 is taken";
    return std::nullopt;
}

// Temporary files are `<name>.tmp-<pid>-<n>`: each save has its own, so two processes saving the same
// file never write into one another's, and whatever already sits at a name (a directory, a link, a
// leftover) is passed over, not opened.
std::string tempPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp-";
}

int createTemp(const std::filesystem::path& path, std::filesystem::path& tmp) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned n = counter.fetch_add(1) ^ (attempt == 0 ? 0u : entropy());
        tmp = path.parent_path() / (tempPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(n));
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files of saves that were killed: regular files of ours whose process is gone,
// and the single `<name>.tmp` of older builds. In the browser kill() sees no other process, so nothing
// counts as gone; nor can a page leave one in its storage, which keeps the folder only after a save's
// rename.
void sweepTemps(const std::filesystem::path& path) {
    const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = tempPrefix(path);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        bool stale = name == path.filename().string() + ".tmp";
        if (name.rfind(prefix, 0) == 0) {
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            stale = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        struct stat st {};
        if (stale && ::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(entry.path().c_str());
    }
}

// ---- Saving -------------------------------------------------------------------------------------

}  // namespace

std::string prefsText(const ValuePrefs::Values& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = *i;
            continue;
        }
        const float f = std::get<float>(value);
        // JSON has no NaN or infinity; nlohmann would write null and lose the value.
        if (std::isnan(f)) {
            doc[key] = "nan";
        } else if (std::isinf(f)) {
            doc[key] = f > 0 ? "inf" : "-inf";
        } else {
            doc[key] = f;
        }
    }
    // Keys are whatever text the game passes; bad UTF-8 becomes U+FFFD rather than losing the save.
    std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
}

bool parsePrefsText(std::string_view text, ValuePrefs::Values& values, std::string& problem,
                    std::vector<std::string>* doubled) {
    Loader loader;
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &loader);
    } catch (const std::exception& e) {
        loader.problem = e.what();
    }
    if (!ok) {
        problem = loader.problem.empty() ? std::string("unreadable") : loader.problem;
        return false;
    }
    values = std::move(loader.values);
    if (doubled) *doubled = std::move(loader.doubled);
    return true;
}

namespace {

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `text` to a temporary of its own beside `path`, flushes it and renames it over `path`, so a
// process killed at any moment leaves the old file or the new one; the file keeps its permissions.
// Failures are error lines naming the file.
void writeAtomically(const std::filesystem::path& path, const std::string& text, bool failBeforeRename) {
    const std::string target = path.string();
    auto fail = [&](const std::string& what, int err) {
        log::error("prefs: could not save " + target + ": " + what + " (" + errorText(err) + ")");
    };

    const std::filesystem::path dir = path.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            log::error("prefs: could not save " + target + ": cannot create " + dir.string() + " (" +
                       ec.message() + ")");
            return;
        }
    }

    // The temporary lives beside the target so the rename stays on one filesystem and is atomic.
    std::filesystem::path tmp;
    int fd = createTemp(path, tmp);
    if (fd < 0) return fail("cannot create a temporary file beside it", errno);
    // The file keeps its permissions (a 0600 file stays private); a new one gets the umask's.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot give " + tmp.string() + " the file's permissions", err);
    }
    if (!writeAll(fd, text)) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot write " + tmp.string(), err);
    }
    // Without this the rename can reach the disk before the data, and a power cut leaves an empty file.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush " + tmp.string(), err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot close " + tmp.string(), err);
    }

    if (failBeforeRename) return;

    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot rename " + tmp.string() + " over it", err);
    }

    // The rename itself is only durable once the directory entry is on disk.
    const std::string dirName = dir.empty() ? std::string(".") : dir.string();
    int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("cannot open " + dirName + " to flush it", errno);
    if (::fsync(dfd) != 0) {
        int err = errno;
        ::close(dfd);
        return fail("cannot flush " + dirName, err);
    }
    ::close(dfd);
    persistSaved();
}

}  // namespace

// ---- ValuePrefs and MemoryPrefs -----------------------------------------------------------------

std::string ValuePrefs::toJson() const {
    // The file's own text on one line: JSON keeps its line breaks only between values.
    std::string text = prefsText(values_);
    std::erase(text, '\n');
    return text;
}

bool ValuePrefs::fromJson(const std::string& text, std::string* problem) {
    Values values;
    std::string why;
    if (!parsePrefsText(text, values, why)) {
        if (problem) *problem = why;
        return false;
    }
    values_ = std::move(values);
    return true;
}

int ValuePrefs::getInt(std::string_view key, int defaultValue) const {
    return lookupInt(values_, key, defaultValue);
}

float ValuePrefs::getFloat(std::string_view key, float defaultValue) const {
    return lookupFloat(values_, key, defaultValue);
}

void ValuePrefs::setInt(std::string_view key, int value) {
    assign(values_, key, value);
}
void ValuePrefs::setFloat(std::string_view key, float value) {
    assign(values_, key, value);
}

void MemoryPrefs::setInt(std::string_view key, int value) {
    ValuePrefs::setInt(key, value);
    events_.push_back({Event::Kind::SetInt, std::string(key), value, 0.0f});
}

void MemoryPrefs::setFloat(std::string_view key, float value) {
    ValuePrefs::setFloat(key, value);
    events_.push_back({Event::Kind::SetFloat, std::string(key), 0, value});
}

void MemoryPrefs::save() {
    events_.push_back({Event::Kind::Save, {}, 0, 0.0f});
}

// ---- FilePrefs ----------------------------------------------------------------------------------

FilePrefs::FilePrefs(std::filesystem::path path) : path_(std::move(path)) {
    try {
        load();
    } catch (const std::exception& e) {
        // We do not know what is on disk, so we must not write over it.
        values_.clear();
        writable_ = false;
        refusal_ = "what is there could not be loaded, and saving would destroy it";
        log::error("prefs: could not load " + path_.string() + " (" + e.what() +
                   "); starting from defaults and not saving over it");
    }
}

void FilePrefs::load() {
    // A link to the file is kept: saves go to the file it points to, but only once that file has read
    // as preferences. Whatever else a link leads to (someone's notes, nothing at all) is another
    // program's: never moved aside, never written, and nothing of ours is put beside it.
    std::error_code ec;
    const std::filesystem::path link = path_;
    const bool linked = std::filesystem::is_symlink(path_, ec);
    if (linked && std::filesystem::is_regular_file(path_, ec)) {
        if (auto target = std::filesystem::canonical(path_, ec); !ec) path_ = target;
    }
    FileRead file = readRegularFile(path_, kMaxPrefsBytes);
    auto refuseLink = [&](const std::string& what) {
        writable_ = false;
        sideFilesRefused_ = true;
        refusal_ = link.string() + " links to " + what;
        log::error("prefs: " + link.string() + " links to " + what +
                   "; nothing there is moved or written, and this run plays without saving");
    };
    if (linked && file.status == FileRead::Status::Missing) return refuseLink("nothing");
    if (file.status == FileRead::Status::Missing) return;
    if (file.status == FileRead::Status::NotRegular) {
        // Not a file we could have written: never moved, never replaced.
        writable_ = false;
        refusal_ = "it is not a regular file";
        log::error("prefs: " + path_.string() + " is not a preferences file (" + file.reason +
                   "); starting from defaults and not saving this run");
        return;
    }
    sweepTemps(path_);

    std::string problem;
    if (file.status != FileRead::Status::Read) {
        problem = "cannot be read (" + file.reason + ")";
    } else {
        Values values;
        std::string why;
        std::vector<std::string> doubled;
        if (parsePrefsText(file.bytes, values, why, &doubled)) {
            // Kept as a hand edit would expect (the last one counts), but never silently.
            for (const std::string& key : doubled)
                log::warning("prefs: " + path_.string() + " gives \"" + key +
                             "\" more than once; keeping the last one");
            values_ = std::move(values);
            return;
        }
        problem = "is corrupt (" + why + ")";
    }
    if (linked) return refuseLink(path_.string() + ", which is not a preferences file (" + problem + ")");

    std::string why;
    if (auto aside = moveAside(path_, why)) {
        log::error("prefs: " + path_.string() + " " + problem + "; moved it to " + aside->string() +
                   " and starting from defaults");
    } else {
        writable_ = false;
        refusal_ = "the file there could not be read or moved aside, and saving would destroy it";
        log::error("prefs: " + path_.string() + " " + problem + " and could not be moved aside (" + why +
                   "); starting from defaults and not saving over it");
    }
}

void FilePrefs::save() {
    if (!writable_) {
        log::error("prefs: not saving " + path_.string() + ": " + refusal_);
        return;
    }
    try {
        writeAtomically(path_, prefsText(values_), failBeforeRename_);
    } catch (const std::exception& e) {
        log::error("prefs: could not save " + path_.string() + ": " + e.what());
    }
}

// ---- Side files ---------------------------------------------------------------------------------

std::optional<std::string> PrefsStore::readSideFile(std::string_view name, std::size_t maxBytes) {
    auto it = sideFiles_.find(name);
    if (it == sideFiles_.end() || it->second.size() > maxBytes) return std::nullopt;
    return it->second;
}

void PrefsStore::writeSideFile(std::string_view name, const std::string& text) {
    sideFiles_.insert_or_assign(std::string(name), text);
}

void PrefsStore::setSideFileAside(std::string_view name, const std::string& problem) {
    auto it = sideFiles_.find(name);
    if (it == sideFiles_.end()) return;
    log::error("prefs: the kept " + std::string(name) + " " + problem + "; starting it afresh");
    sideFiles_.erase(it);
}

void PrefsStore::removeSideFile(std::string_view name) {
    if (auto it = sideFiles_.find(name); it != sideFiles_.end()) sideFiles_.erase(it);
}

void FilePrefs::removeSideFile(std::string_view name) {
    const std::filesystem::path path = sideFilePath(name);
    if (path.empty() || sideFilesRefused_ || lockedSideFiles_.count(name) != 0 ||
        linkedSideFiles_.count(name) != 0)
        return;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec) ||
        (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)))
        return;
    if (!std::filesystem::remove(path, ec) && ec) {
        log::error("prefs: could not delete " + path.string() + ": " + ec.message());
        return;
    }
    persistSaved();
}

std::filesystem::path FilePrefs::sideFilePath(std::string_view name) const {
    const std::filesystem::path file(name);
    if (name.empty() || name == "." || name == ".." || file.filename() != file || file == path_.filename())
        return {};
    return path_.parent_path() / file;
}

std::optional<std::string> FilePrefs::readSideFile(std::string_view name, std::size_t maxBytes) {
    const std::filesystem::path path = sideFilePath(name);
    if (path.empty()) {
        log::error("prefs: \"" + std::string(name) + "\" is not a plain file name; nothing read");
        return std::nullopt;
    }
    if (sideFilesRefused_) return std::nullopt;
    try {
        // A link is read through, as the preferences are; it is written through only once what it
        // leads to has read as ours (see setSideFileAside), and never moved aside or replaced.
        std::error_code ec;
        if (std::filesystem::is_symlink(path, ec)) {
            std::filesystem::path target;
            if (std::filesystem::is_regular_file(path, ec)) target = std::filesystem::canonical(path, ec);
            FileRead file = target.empty() ? FileRead{} : readRegularFile(target, maxBytes);
            if (file.status == FileRead::Status::Read) {
                linkedSideFiles_.insert_or_assign(std::string(name), target);
                return std::move(file.bytes);
            }
            lockedSideFiles_.emplace(name);
            log::error("prefs: " + path.string() + " links to " +
                       (target.empty() ? std::string("nothing that is a file")
                                       : target.string() + ", which cannot be read (" + file.reason + ")") +
                       "; starting it afresh and not saving it this run");
            return std::nullopt;
        }
        FileRead file = readRegularFile(path, maxBytes);
        switch (file.status) {
            case FileRead::Status::Read:
                sweepTemps(path);
                return std::move(file.bytes);
            case FileRead::Status::Missing:
                return std::nullopt;
            case FileRead::Status::NotRegular:
                // Not a file we could have written: never moved, never replaced.
                lockedSideFiles_.emplace(name);
                log::error("prefs: " + path.string() + " is not a file of ours (" + file.reason +
                           "); starting it afresh and not saving it this run");
                return std::nullopt;
            case FileRead::Status::TooLarge:
            case FileRead::Status::Failed:
                setSideFileAside(name, "cannot be read (" + file.reason + ")");
                return std::nullopt;
        }
    } catch (const std::exception& e) {
        setSideFileAside(name, std::string("cannot be read (") + e.what() + ")");
    }
    return std::nullopt;
}

void FilePrefs::setSideFileAside(std::string_view name, const std::string& problem) {
    const std::filesystem::path path = sideFilePath(name);
    if (path.empty()) return;
    if (auto linked = linkedSideFiles_.find(name); linked != linkedSideFiles_.end()) {
        // What the link leads to is not ours after all: it stays exactly as it is.
        lockedSideFiles_.emplace(name);
        log::error("prefs: " + path.string() + " links to " + linked->second.string() + ", which " + problem +
                   "; nothing there is moved or written, and it is not saved this run");
        linkedSideFiles_.erase(linked);
        return;
    }
    std::string why;
    if (auto aside = moveAside(path, why)) {
        log::error("prefs: " + path.string() + " " + problem + "; moved it to " + aside->string() +
                   " and starting it afresh");
    } else {
        lockedSideFiles_.emplace(name);
        log::error("prefs: " + path.string() + " " + problem + " and could not be moved aside (" + why +
                   "); not saving over it");
    }
}

void FilePrefs::writeSideFile(std::string_view name, const std::string& text) {
    std::filesystem::path path = sideFilePath(name);
    if (path.empty()) {
        log::error("prefs: \"" + std::string(name) + "\" is not a plain file name; nothing saved");
        return;
    }
    if (sideFilesRefused_) {
        log::error("prefs: not saving " + path.string() + ": " + refusal_);
        return;
    }
    if (lockedSideFiles_.count(name) != 0) {
        log::error("prefs: not saving " + path.string() +
                   ": the file there could not be read or moved aside, and saving would destroy it");
        return;
    }
    std::error_code ec;
    if (auto linked = linkedSideFiles_.find(name); linked != linkedSideFiles_.end()) {
        path = linked->second;
    } else if (std::filesystem::is_symlink(path, ec)) {
        log::error("prefs: not saving " + path.string() +
                   ": it is a link to a file this run has not read as its own");
        return;
    }
    try {
        writeAtomically(path, text, failBeforeRename_);
    } catch (const std::exception& e) {
        log::error("prefs: could not save " + path.string() + ": " + e.what());
    }
}

// ---- Location and the global store --------------------------------------------------------------

std::filesystem::path defaultPrefsPath(const std::string& override) {
    if (!override.empty()) return override;
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v != nullptr ? v : "";
    };
    if (std::string p = env("APNEA_PREFS"); !p.empty()) return p;
    // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "apnea" / "prefs.json";
    }
    if (std::string home = env("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "apnea" / "prefs.json";
    }
    log::warning(
        "prefs: neither XDG_DATA_HOME nor HOME is set; keeping preferences in apnea-prefs.json in the "
        "current directory");
    return "apnea-prefs.json";
}

namespace {
std::unique_ptr<PrefsStore>& globalStore() {
    static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefs>();
    return store;
}
}  // namespace

PrefsStore& prefs() {
    return *globalStore();
}

void setPrefs(std::unique_ptr<PrefsStore> store) {
    globalStore() = store ? std::move(store) : std::make_unique<MemoryPrefs>();
}

}  // namespace engine
