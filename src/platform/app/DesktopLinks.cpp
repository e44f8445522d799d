/*
 * Starts xdg-open with the link as its one argument, waits for it to exit and turns its exit code
 * into the opener's answer, so the caller is held until the handler is done.
 */
#include "platform/app/DesktopLinks.h"

#include <sys/wait.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/app/Spawn.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

extern char** environ;

namespace engine::app {

void installDesktopURLOpener() {
    application::setURLOpener([](const std::string& url) {
        std::string program = "xdg-open";
        char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        // posix_spawnp returns its error number instead of setting errno, so rc is what strerror
        // gets.
        int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        if (rc != 0) {
            log::error("could not start xdg-open for " + url + ": " + std::strerror(rc));
            return false;
        }
        // The handler forks its browser and exits; reaping it keeps no zombie around.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
}

}  // namespace engine::app
