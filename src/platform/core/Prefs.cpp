#include "platform/core/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include <system_error>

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

template <class T>
T lookup(const Values& values, std::string_view key, T fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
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

struct FileBytes {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason;
};

FileBytes readFile(const std::filesystem::path& path) {
    FileBytes out;
    // O_NONBLOCK so a FIFO dropped in place of the file cannot hang the game at start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR: a parent is a plain file, so there is no store here to lose.
        if (err == ENOENT || err == ENOTDIR) return out;
        out.status = FileBytes::Status::Unreadable;
        out.reason = errorText(err);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.reason = errorText(errno);
    } else if (S_ISDIR(st.st_mode)) {
        out.reason = "it is a directory";
    } else if (!S_ISREG(st.st_mode)) {
        out.reason = "it is not a regular file";
    }
    if (!out.reason.empty()) {
        out.status = FileBytes::Status::Unreadable;
        ::close(fd);
        return out;
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            out.status = FileBytes::Status::Unreadable;
            out.reason = errorText(errno);
            ::close(fd);
            return out;
        }
    }
    ::close(fd);
    out.status = FileBytes::Status::Read;
    return out;
}

// Builds the store straight from the parse events, so every shape we do not write (nesting, arrays,
// null, wide integers) is refused at the point it appears, with a reason a designer can act on.
class Loader final : public nlohmann::json_sax<Json> {
public:
    Values values;
    std::string problem;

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
        values.insert_or_assign(key_, v);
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
// an earlier bad file may be exactly what someone wants to recover.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string& reason) {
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

// ---- Saving -------------------------------------------------------------------------------------

Json document(const Values& values) {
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
    return doc;
}

std::string serialize(const Values& values) {
    // Keys are whatever text the game passes; bad UTF-8 becomes U+FFFD rather than losing the save.
    std::string text = document(values).dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    return text;
}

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

}  // namespace

// ---- ValuePrefs and MemoryPrefs -----------------------------------------------------------------

std::string ValuePrefs::toJson() const {
    return document(values_).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ValuePrefs::fromJson(const std::string& text, std::string* problem) {
    Loader loader;
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &loader);
    } catch (const std::exception& e) {
        loader.problem = e.what();
    }
    if (!ok) {
        if (problem) *problem = loader.problem;
        return false;
    }
    values_ = std::move(loader.values);
    return true;
}

int ValuePrefs::getInt(std::string_view key, int defaultValue) const {
    return lookup(values_, key, defaultValue);
}

float ValuePrefs::getFloat(std::string_view key, float defaultValue) const {
    return lookup(values_, key, defaultValue);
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
        log::error("prefs: could not load " + path_.string() + " (" + e.what() +
                   "); starting from defaults and not saving over it");
    }
}

void FilePrefs::load() {
    FileBytes file = readFile(path_);
    if (file.status == FileBytes::Status::Missing) return;

    std::string problem;
    if (file.status == FileBytes::Status::Unreadable) {
        problem = "cannot be read (" + file.reason + ")";
    } else {
        std::string why;
        if (fromJson(file.bytes, &why)) return;
        problem = "is corrupt (" + why + ")";
    }

    std::string why;
    if (auto aside = moveAside(path_, why)) {
        log::error("prefs: " + path_.string() + " " + problem + "; moved it to " + aside->string() +
                   " and starting from defaults");
    } else {
        writable_ = false;
        log::error("prefs: " + path_.string() + " " + problem + " and could not be moved aside (" + why +
                   "); starting from defaults and not saving over it");
    }
}

void FilePrefs::save() {
    const std::string target = path_.string();
    if (!writable_) {
        log::error("prefs: not saving " + target +
                   ": the file there could not be read or moved aside, and saving would destroy it");
        return;
    }
    auto fail = [&](const std::string& what, int err) {
        log::error("prefs: could not save " + target + ": " + what + " (" + errorText(err) + ")");
    };

    try {
        const std::string text = serialize(values_);

        const std::filesystem::path dir = path_.parent_path();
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
        // O_TRUNC discards a stale one left by a kill; O_NOFOLLOW keeps a planted link from redirecting us.
        std::filesystem::path tmp = path_;
        tmp += ".tmp";
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return fail("cannot create " + tmp.string(), errno);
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

        if (failBeforeRename_) return;

        if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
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
    } catch (const std::exception& e) {
        log::error("prefs: could not save " + target + ": " + e.what());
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
