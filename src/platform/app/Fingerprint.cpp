/*
 * Folds bytes into one running 64-bit hash and returns it as 16 hex digits, either for the
 * executable or for a directory tree. The result depends on the order of the bytes, so the tree is
 * listed and sorted before its files are hashed.
 */
#include "platform/app/Fingerprint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine::app {
namespace {

// FNV-1a, 64 bits: quick, and plenty to tell two builds or two data sets apart.
struct Hash {
    std::uint64_t value = 1469598103934665603ULL;
    void add(const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            // The cast keeps bytes above 127 from being sign-extended, which would flip the upper
            // bits of the hash.
            value ^= static_cast<unsigned char>(bytes[i]);
            value *= 1099511628211ULL;
        }
    }
    // The closing zero marks where a name stops: "ab" then "c" hashes differently from "a" then
    // "bc".
    void add(const std::string& text) { add(text.data(), text.size() + 1); }  // with its end
    bool addFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::vector<char> buffer(1 << 16);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last block is usually short; gcount() keeps stale buffer bytes out of the hash.
            add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
        return true;
    }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
};

}  // namespace

std::string programFingerprint() {
    Hash hash;
    if (!hash.addFile("/proc/self/exe")) return "unknown";
    return hash.hex();
}

std::string filesFingerprint(const std::string& directory) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(directory, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    Hash hash;
    for (const auto& file : files) {
        // Relative names with forward slashes let the same tree hash alike wherever it is placed.
        hash.add(file.lexically_relative(directory).generic_string());
        hash.addFile(file);
    }
    return hash.hex();
}

}  // namespace engine::app
