// The walls between the engine and the game, and between the engine and the native libraries, read off
// the sources' includes: nothing under src/platform includes a game header, and only the window
// (platform/gl, platform/app) and the sound backend (platform/audio/openal) include SDL, OpenGL, epoxy or
// OpenAL; Bullet only in those and in the .cpp files of platform/physics. A header that brings one in
// would hand it to everyone who includes the header, so headers get no exception.
#include <gtest/gtest.h>

#include <cctype>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kGameFolders[] = {"content/", "flow/",   "diver/", "fish/",
                                        "menu/",    "camera/", "ads/",   "schools/"};

enum class Native { SDL, OpenGL, OpenAL, Bullet };

const char* nameOf(Native n) {
    switch (n) {
        case Native::SDL:
            return "SDL";
        case Native::OpenGL:
            return "OpenGL";
        case Native::OpenAL:
            return "OpenAL";
        case Native::Bullet:
            return "Bullet";
    }
    return "?";
}

std::optional<Native> nativeLibrary(const std::string& included) {
    static const std::regex sdl(R"(^SDL2?/|^SDL[_.])");
    static const std::regex gl(R"(^(GL|GLES\d*|epoxy)/)");
    static const std::regex al(R"(^AL/)");
    static const std::regex bullet(R"(^(Bullet[A-Za-z]*|LinearMath)/|^bt[A-Z][A-Za-z]*\.h$)");
    if (std::regex_search(included, sdl)) return Native::SDL;
    if (std::regex_search(included, gl)) return Native::OpenGL;
    if (std::regex_search(included, al)) return Native::OpenAL;
    if (std::regex_search(included, bullet)) return Native::Bullet;
    return std::nullopt;
}

bool under(const std::string& path, const char* folder) {
    return path.rfind(folder, 0) == 0;
}

// What is wrong with one include of the file at `path` (relative to src/), or nothing.
std::optional<std::string> violation(const std::string& path, const std::string& included) {
    if (under(path, "platform/")) {
        for (const char* game : kGameFolders)
            if (under(included, game)) return "the engine includes the game's " + included;
    }
    const std::optional<Native> native = nativeLibrary(included);
    if (!native) return std::nullopt;
    const bool backend =
        under(path, "platform/gl/") || under(path, "platform/app/") || under(path, "platform/audio/openal/");
    const bool header = path.ends_with(".h");
    if (backend) return std::nullopt;
    if (*native == Native::Bullet && !header && under(path, "platform/physics/")) return std::nullopt;
    return std::string(header ? "a header" : "a source") + " outside the backends includes " +
           nameOf(*native) + " (" + included + ")";
}

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string included;
};

std::vector<Include> includesUnder(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (std::regex_search(text, m, include)) out.push_back({file, line, m[1].str()});
        }
    }
    return out;
}

struct RuleCase {
    const char* file;
    const char* included;
    bool allowed;
};

// Names the case in the test list (gtest would print its bytes otherwise).
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.file << " -> " << c.included;
}

class ModuleBoundaryRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ModuleBoundaryRules, TellAWallCrossedFromAnAllowedInclude) {
    const RuleCase c = GetParam();
    EXPECT_EQ(!violation(c.file, c.included).has_value(), c.allowed) << c.file << " including " << c.included;
}

INSTANTIATE_TEST_SUITE_P(
    ModuleBoundaries, ModuleBoundaryRules,
    ::testing::Values(RuleCase{"platform/render/Camera.h", "platform/core/Engine.h", true},
                      RuleCase{"platform/ui/Canvas.cpp", "flow/GameManager.h", false},
                      RuleCase{"platform/core/Engine.cpp", "content/scenes/Scenes.h", false},
                      RuleCase{"platform/ads/Ads.cpp", "ads/AdMobAds.h", false},
                      RuleCase{"platform/ads/Ads.cpp", "platform/ads/Ads.h", true},
                      RuleCase{"flow/Game.cpp", "diver/PlayerController.h", true},
                      RuleCase{"platform/gl/Context.h", "SDL2/SDL.h", true},
                      RuleCase{"platform/gl/Program.h", "epoxy/gl.h", true},
                      RuleCase{"platform/app/Window.cpp", "SDL.h", true},
                      RuleCase{"platform/audio/openal/OpenALAudio.cpp", "AL/al.h", true},
                      RuleCase{"platform/audio/Audio.h", "AL/alc.h", false},
                      RuleCase{"platform/render/Mesh.h", "GL/gl.h", false},
                      RuleCase{"platform/ui/UiBatch.cpp", "epoxy/gl.h", false},
                      RuleCase{"diver/PlayerController.cpp", "SDL2/SDL_keycode.h", false},
                      RuleCase{"platform/physics/World.cpp", "btBulletDynamicsCommon.h", true},
                      RuleCase{"platform/physics/World.cpp",
                               "BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h", true},
                      RuleCase{"platform/physics/World.h", "btBulletDynamicsCommon.h", false},
                      RuleCase{"platform/physics/Physics.h", "LinearMath/btVector3.h", false},
                      RuleCase{"platform/core/Math.cpp", "btBulletCollisionCommon.h", false},
                      RuleCase{"content/models/Meshes.cpp", "glm/glm.hpp", true}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        std::string name = std::string(info.param.file) + "_" + info.param.included;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + "_" + std::to_string(info.index);
    });

// The whole tree, as it is checked in.
TEST(ModuleBoundaries, NoSourceCrossesAWall) {
    const fs::path root = APNEA_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "platform")) << root;
    const std::vector<Include> includes = includesUnder(root);
    int native = 0;
    for (const Include& i : includes) {
        native += nativeLibrary(i.included).has_value();
        if (auto v = violation(i.file, i.included)) ADD_FAILURE() << i.file << ":" << i.line << ": " << *v;
    }
    // The scan saw the backends' own includes of the native libraries: a scan that found none would
    // have proved nothing.
    EXPECT_GT(native, 5);
}

}  // namespace
