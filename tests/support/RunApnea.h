#pragma once
// The real program run as a player's shell, a bot or CI would run it, with its output and exit code.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct Result {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// `environment` goes before the program ("VAR=value "); -1 for a run that did not exit by itself.
inline Result runApnea(const std::string& args, const std::string& environment = "") {
    std::string command = environment;
    command.append(APNEA_BINARY).append(" ").append(args).append(" 2>&1");
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        r.output += buffer.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_support
