#pragma once
// The preferences store: 32-bit ints and floats by text key, with defaults on read, and an explicit save.
//
// A key holds one type. Reading it as the other type gives its value when that converts exactly (a
// hand-edited 5 for a float, 150.0 for an int), else the default and a warning naming the key.
// Nothing is ever deleted.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A preferences file is a few kilobytes; anything past this is not one, and is refused when read.
inline constexpr std::size_t kMaxPrefsBytes = 1024 * 1024;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float getFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void save() = 0;

    // Files of the game's own kept with the preferences (the dive log), by plain file name: the same
    // folder, the same save through a temporary renamed over the old file, the same recovery. Reading
    // gives the text, or nothing when there is none, it is larger than `maxBytes` or it cannot be read
    // (then it is moved aside, as a corrupt one is; anything but a regular file in its place is left
    // alone and not written over). A reader that finds the text unusable calls setSideFileAside, which
    // moves it aside and names it in an error line; a side file that could neither be read nor moved
    // aside is never written over.
    virtual std::optional<std::string> readSideFile(std::string_view name, std::size_t maxBytes);
    virtual void writeSideFile(std::string_view name, const std::string& text);
    virtual void setSideFileAside(std::string_view name, const std::string& problem);
    // Deletes a side file the game no longer keeps (a picture dropped from the album). A link, or a file
    // that could not be read nor moved aside, is left as it is. Nothing happens when there is none.
    virtual void removeSideFile(std::string_view name);
    // Where a side file is on disk, for telling the player; empty for a store in memory.
    virtual std::string sideFileLocation(std::string_view) const { return {}; }

private:
    std::map<std::string, std::string, std::less<>> sideFiles_;
};

// The typed values both stores keep in memory.
class ValuePrefs : public PrefsStore {
public:
    using Values = std::map<std::string, std::variant<int, float>, std::less<>>;

    int getInt(std::string_view key, int defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::size_t size() const { return values_.size(); }
    const Values& values() const { return values_; }

    // Every value as one line of JSON, as the file holds them; and back, replacing every value (false,
    // with the reason, for text the file would be refused for).
    std::string toJson() const;
    bool fromJson(const std::string& text, std::string* problem = nullptr);

protected:
    Values values_;
};

// In memory, for tests: every write and save is recorded in order.
class MemoryPrefs : public ValuePrefs {
public:
    struct Event {
        enum class Kind { SetInt, SetFloat, Save };
        Kind kind;
        std::string key;  // empty for Save
        int intValue = 0;
        float floatValue = 0.0f;
        friend bool operator==(const Event&, const Event&) = default;
    };

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void save() override;

    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

private:
    std::vector<Event> events_;
};

// Backed by a JSON file. Loading happens at construction. A missing file means defaults; a corrupt or
// unreadable one is moved aside next to itself (never deleted), an error line names both paths, and
// play starts from defaults. A link is followed only to a preferences file (and a side file's link
// only to a file its reader accepts); a link to anything else is refused with an error line, nothing
// is moved or written, and the run plays without saving. save() writes a temporary file, flushes it to disk
// and renames it over the old one, so a process killed at any moment leaves the old file or the new one,
// never a torn one.
class FilePrefs : public ValuePrefs {
public:
    explicit FilePrefs(std::filesystem::path path);

    void save() override;
    std::optional<std::string> readSideFile(std::string_view name, std::size_t maxBytes) override;
    void writeSideFile(std::string_view name, const std::string& text) override;
    void setSideFileAside(std::string_view name, const std::string& problem) override;
    void removeSideFile(std::string_view name) override;
    std::string sideFileLocation(std::string_view name) const override { return sideFilePath(name).string(); }
    // Where a side file lives: beside the preferences file. Empty for a name that is not a plain file
    // name, or that is the preferences file's own.
    std::filesystem::path sideFilePath(std::string_view name) const;

    const std::filesystem::path& path() const { return path_; }
    // False when the old file could neither be read nor moved aside: saves are then refused, so the
    // file is never overwritten by a store that could not read it.
    bool writable() const { return writable_; }

    // Test hook: stop a save after the temporary file is written and before the rename, as a kill
    // at that moment would.
    void failBeforeRenameForTest(bool fail) { failBeforeRename_ = fail; }

private:
    void load();
    std::filesystem::path path_;
    bool writable_ = true;
    std::string refusal_;  // why saves are refused, when they are
    bool failBeforeRename_ = false;
    std::set<std::string, std::less<>> lockedSideFiles_;  // could not be read nor moved aside
    // Side files reached through a link, and the file each link led to when it was read.
    std::map<std::string, std::filesystem::path, std::less<>> linkedSideFiles_;
    bool sideFilesRefused_ = false;  // the preferences are a link to something not ours
};

// The file's text and the values it holds, both ways: what FilePrefs loads and saves. Parsing refuses
// every shape the store does not write (nesting, arrays, null, wide integers), saying which. A key given
// twice keeps its last value; `doubled` gets each such key.
bool parsePrefsText(std::string_view text, ValuePrefs::Values& values, std::string& problem,
                    std::vector<std::string>* doubled = nullptr);
std::string prefsText(const ValuePrefs::Values& values);

// Where the store lives: `override` (the --prefs flag) when not empty, else $APNEA_PREFS, else
// $XDG_DATA_HOME/apnea/prefs.json, else $HOME/.local/share/apnea/prefs.json.
std::filesystem::path defaultPrefsPath(const std::string& override = {});

// The store the game reads and writes. Until the application installs the file store, an in-memory
// one serves.
PrefsStore& prefs();
void setPrefs(std::unique_ptr<PrefsStore> store);

}  // namespace engine
