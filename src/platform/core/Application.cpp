/*
 * Holds the settings, hooks and records behind the application services in one shared state
 * object. An accepted link, a vibration or an offered picture is recorded first and then handed to
 * a hook if one is installed, so a run without hooks still shows what was asked for. The list
 * getters return references to the live records, which later requests extend and the clear
 * functions empty. Quitting goes through the current engine, and local time comes from the
 * installed clock or else the system's.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine::application {
namespace {

struct State {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::function<bool(const std::string&)> opener;
    std::vector<std::string> opened;
    int sleepTimeout = kSystemSetting;
    std::function<std::int64_t()> clock;
    std::function<void(int)> vibrator;
    std::vector<int> vibrations;
    std::function<std::string(const std::string&, const std::string&)> sharer;
    std::vector<std::string> shared;
    bool updateReady = false;
    std::function<void()> updater;
};

// Built on the first call, so it is ready even when used during another file's static
// initialisation.
State& state() {
    static State s;
    return s;
}

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

}  // namespace

RuntimePlatform platform() {
    return state().platform;
}
void setPlatform(RuntimePlatform platform) {
    state().platform = platform;
}

const char* platformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

bool isOpenableURL(std::string_view url) {
    static constexpr std::string_view schemes[] = {"http://", "https://", "market://", "itms-apps://",
                                                   "itms-appss://"};
    bool known = false;
    for (std::string_view scheme : schemes) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) known = true;
    }
    if (!known) return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the
    // control-character test.
    for (unsigned char ch : url) {
        if (ch <= 0x20 || ch == 0x7f) return false;
    }
    return true;
}

bool openURL(std::string_view url) {
    if (!isOpenableURL(url)) {
        log::error("refused to open the link '" + std::string(url) + "': not a web or store address");
        return false;
    }
    std::string link(url);
    // Recorded before the opener runs, so a link stays listed even if the opener returns false.
    state().opened.push_back(link);
    log::info("open link " + link);
    return state().opener ? state().opener(link) : true;
}

void setURLOpener(std::function<bool(const std::string&)> opener) {
    state().opener = std::move(opener);
}
const std::vector<std::string>& openedURLs() {
    return state().opened;
}
void clearOpenedURLs() {
    state().opened.clear();
}

void quit() {
    // Without a current engine this does nothing.
    if (Engine* e = Engine::current()) e->requestQuit();
}

void vibrate(int milliseconds) {
    // The clamped value is what gets recorded: 1500 is stored as 1000, while -5 becomes 0 and
    // returns unrecorded.
    milliseconds = std::clamp(milliseconds, 0, 1000);
    if (milliseconds == 0) return;
    state().vibrations.push_back(milliseconds);
    if (state().vibrator) state().vibrator(milliseconds);
}
std::string sharePicture(const std::string& fileName, const std::string& png, const std::string& keptAt) {
    state().shared.push_back(fileName);
    // With a sharer installed, its answer is returned as is and `keptAt` is not used.
    if (state().sharer) return state().sharer(fileName, png);
    return keptAt.empty() ? std::string("This picture is kept in the game's own storage.")
                          : "Saved at " + keptAt;
}
void setPictureSharer(std::function<std::string(const std::string&, const std::string&)> sharer) {
    state().sharer = std::move(sharer);
}
const std::vector<std::string>& sharedPictures() {
    return state().shared;
}
void clearSharedPictures() {
    state().shared.clear();
}
void setVibrator(std::function<void(int)> vibrator) {
    state().vibrator = std::move(vibrator);
}
const std::vector<int>& vibrations() {
    return state().vibrations;
}
void clearVibrations() {
    state().vibrations.clear();
}

bool updateReady() {
    return state().updateReady;
}
void setUpdateReady(bool ready) {
    // Logs only on the change from false to true, so repeating the call while ready adds no line.
    if (ready && !state().updateReady) log::info("a new version is ready");
    state().updateReady = ready;
}
void applyUpdate() {
    if (!state().updateReady) return;
    log::info("updating to the new version");
    if (state().updater) state().updater();
}
void setUpdater(std::function<void()> updater) {
    state().updater = std::move(updater);
}

void setSleepTimeout(int timeout) {
    state().sleepTimeout = timeout;
}
int sleepTimeout() {
    return state().sleepTimeout;
}

std::int64_t realLocalDateTimeTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::int64_t hundredNs = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // tm_gmtoff is seconds east of UTC, daylight saving included, and a second is 10,000,000
    // ticks: at UTC+2, 7200 s adds 72,000,000,000.
    return kUnixEpochTicks + hundredNs + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
}

std::int64_t localDateTimeTicks() {
    return state().clock ? state().clock() : realLocalDateTimeTicks();
}
void setClock(std::function<std::int64_t()> clock) {
    state().clock = std::move(clock);
}

}  // namespace engine::application
