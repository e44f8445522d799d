#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "GlTest.h"
#include "platform/gl/ShaderFiles.h"
#include "platform/gl/ShaderLibrary.h"

namespace {

using apnea::test::GlTest;
using namespace engine::gl;

TEST_F(GlTest, EveryShaderCompilesAndLinksInEveryPass) {
    const auto files = programFiles();
    ASSERT_FALSE(files.empty());
    for (std::string_view file : files) {
        const ShaderLibrary::Entry entry = buildShaderFile(file);
        EXPECT_TRUE(entry.ok()) << entry.error;
        EXPECT_EQ(entry.passes.size(), static_cast<std::size_t>(entry.state.passes)) << file;
    }
}

// The names the game's materials and the underwater view ask for, each with a program behind it.
TEST_F(GlTest, TheGamesShaderNamesAllHavePrograms) {
    ShaderLibrary library;
    for (const char* name :
         {"Standard", "Terrain", "Plant", "WaterSurface", "UnderWater/Blur", "UnderWater/Edge",
          "UnderWater/Fisheye", "UnderWater/Vortex", "UnderWater/Drops", "UnderWater/Caustics"})
        EXPECT_TRUE(library.get(name).ok()) << name << ": " << library.get(name).error;
    // The colour wash is pass 4 of the edge shader.
    EXPECT_NE(library.pass("UnderWater/Edge", 4), nullptr);
}

TEST(ShaderFiles, PragmasDescribeTheDrawAndLeaveTheSource) {
    const StageSources water = stageSources("WaterSurface.glsl");
    ASSERT_TRUE(water.ok()) << water.error;
    EXPECT_FALSE(water.state.cull);
    EXPECT_EQ(water.state.blend, Blend::Alpha);
    EXPECT_TRUE(water.state.transparent);
    EXPECT_EQ(water.fragment.find("#pragma apnea"), std::string::npos);
    EXPECT_EQ(water.fragment.find("#include"), std::string::npos);

    const StageSources edge = stageSources("UnderWater/Edge.glsl", 4);
    ASSERT_TRUE(edge.ok()) << edge.error;
    EXPECT_EQ(edge.state.passes, 5);
    EXPECT_NE(edge.fragment.find("#define PASS 4"), std::string::npos);
    EXPECT_FALSE(stageSources("UnderWater/Edge.glsl", 5).ok());
    EXPECT_FALSE(stageSources("NoSuchShader.glsl").ok());
}

}  // namespace
