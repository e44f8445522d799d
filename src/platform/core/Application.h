#pragma once
// Application services: which device this is, external links, quitting, the screen's sleep time-out, the
// local date and time, the phone's vibration and a new build waiting to take over.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

namespace application {

RuntimePlatform platform();
// The desktop build reports the machine it runs on; tests and store-page checks set another.
void setPlatform(RuntimePlatform platform);
const char* platformName(RuntimePlatform platform);

// Opens a link outside the game. Only web and store-app addresses are accepted (http, https, market,
// itms-apps, itms-appss), and only without spaces or control characters; anything else is refused with
// an error line. Headless, nothing is launched: the link is only recorded.
bool openURL(std::string_view url);
bool isOpenableURL(std::string_view url);
// Who actually opens accepted links; the desktop build installs one. Null restores recording only.
void setURLOpener(std::function<bool(const std::string&)> opener);
// Every accepted link, in order.
const std::vector<std::string>& openedURLs();
void clearOpenedURLs();

// Ends the loop after the current frame.
void quit();

// Buzzes the phone for `milliseconds` (at most 1000). Where nothing can vibrate the wish is only
// recorded; the browser build installs a vibrator. The game asks only while its vibration setting is on.
void vibrate(int milliseconds);
void setVibrator(std::function<void(int)> vibrator);  // null: record only
// Every vibration asked for, in milliseconds, in order.
const std::vector<int>& vibrations();
void clearVibrations();

// A new build of the game has been downloaded and waits to take over (only the browser build ever has
// one). The game offers it where no dive runs; applyUpdate() then reloads into it.
bool updateReady();
void setUpdateReady(bool ready);
void applyUpdate();
void setUpdater(std::function<void()> updater);  // who reloads; null: nothing happens

// Offers a picture (PNG bytes) to the player outside the game. The browser build installs a sharer that
// hands it to the system's share sheet (the Web Share API, where the browser shares files) or else
// downloads it. Where none is installed the picture stays where the game keeps it: the answer is a line
// for the player naming where that is (`keptAt`, empty when nowhere on disk). Every offer's file name is
// recorded, in order.
std::string sharePicture(const std::string& fileName, const std::string& png, const std::string& keptAt);
void setPictureSharer(std::function<std::string(const std::string&, const std::string&)> sharer);
const std::vector<std::string>& sharedPictures();
void clearSharedPictures();

inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSetting = -2;
void setSleepTimeout(int timeout);
int sleepTimeout();

// The local date and time in 100-nanosecond ticks since 0001-01-01 00:00, the way the game seeds its
// random generator. A replayable run installs a clock of its own.
std::int64_t localDateTimeTicks();
void setClock(std::function<std::int64_t()> clock);  // null restores the real clock
std::int64_t realLocalDateTimeTicks();

}  // namespace application
}  // namespace engine
