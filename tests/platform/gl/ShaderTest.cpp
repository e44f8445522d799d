#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "GlTest.h"
#include "platform/gl/Program.h"
#include "platform/gl/ShaderFiles.h"
#include "platform/gl/ShaderLibrary.h"

namespace {

using apnea::test::GlTest;
using namespace engine::gl;

// The list comes from programFiles(), so a shader added to it is covered here without a change.
// The check for an empty list matters because the loop would otherwise pass having built nothing.
TEST_F(GlTest, EveryShaderCompilesAndLinksInEveryPass) {
    const auto files = programFiles();
    ASSERT_FALSE(files.empty());
    for (std::string_view file : files) {
        const ShaderLibrary::Entry entry = buildShaderFile(file);
        EXPECT_TRUE(entry.ok()) << entry.error;
        // An entry holds one program per pass its file declares, so a file of five passes must
        // yield five.
        EXPECT_EQ(entry.passes.size(), static_cast<std::size_t>(entry.state.passes)) << file;
    }
}

// The browser builds the same files as GLSL ES 3.00; a desktop driver that also takes ES 3.0 shaders
// (as Mesa's does) checks them here, so a construct WebGL 2 refuses shows before the browser test.
TEST_F(GlTest, EveryShaderCompilesAndLinksAsGlslEsToo) {
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this driver takes no ES 3.0 shaders";
    for (std::string_view file : programFiles()) {
        // Pass 0 is read ahead of the loop to learn how many passes the file declares; the loop
        // then reads the sources again for each pass, since the pass number is written into the
        // text.
        const StageSources first = stageSources(file, 0, Dialect::Es);
        ASSERT_TRUE(first.ok()) << first.error;
        for (int pass = 0; pass < first.state.passes; ++pass) {
            const StageSources s = stageSources(file, pass, Dialect::Es);
            std::string error;
            // The initial values go in beside the sources because the ES text cannot carry them
            // itself.
            EXPECT_TRUE(Program::build(s.vertex, s.fragment, std::string(file), &error, s.defaults))
                << file << " pass " << pass << ": " << error;
        }
    }
}

// The underwater view's one-sample passes fold into one program in both dialects; passes that would
// share a uniform, repeat a file or do not read once per pixel do not.
TEST_F(GlTest, TheUnderwaterPassesFoldIntoOneProgramAndOthersDoNot) {
    const std::vector<std::pair<std::string, int>> chain{
        {"UnderWater/Fisheye.glsl", 0}, {"UnderWater/Edge.glsl", 4}, {"UnderWater/Vortex.glsl", 0}};
    for (Dialect dialect : {Dialect::Desktop, Dialect::Es}) {
        if (dialect == Dialect::Es && !epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) continue;
        const StageSources s = foldedSources(chain, dialect);
        ASSERT_TRUE(s.ok()) << s.error;
        std::string error;
        EXPECT_TRUE(Program::build(s.vertex, s.fragment, "folded", &error, s.defaults)) << error;
    }
    EXPECT_TRUE(stageSources("UnderWater/Vortex.glsl").state.fold);
    EXPECT_EQ(stageSources("UnderWater/Edge.glsl").state.foldWhenZero, "_SampleDistance");
    EXPECT_FALSE(stageSources("UnderWater/Blur.glsl").state.fold) << "four taps are not one sample";
    EXPECT_FALSE(foldedSources({{"UnderWater/Fisheye.glsl", 0}, {"UnderWater/Blur.glsl", 0}}).ok());
    EXPECT_FALSE(foldedSources({{"UnderWater/Edge.glsl", 5}}).ok()) << "no such pass";
    ShaderLibrary library;
    EXPECT_NE(library.folded({{"UnderWater/Fisheye", 0}, {"UnderWater/Vortex", 0}}), nullptr);
    EXPECT_EQ(library.folded({{"UnderWater/Vortex", 0}, {"UnderWater/Vortex", 0}}), nullptr)
        << "the same pass twice in a run";
}

// The names the game's materials and the underwater view ask for, each with a program behind it.
TEST_F(GlTest, TheGamesShaderNamesAllHavePrograms) {
    ShaderLibrary library;
    for (const char* name : {"Standard", "Terrain", "Plant", "WaterSurface", "UnderWater/Blur",
                             "UnderWater/Edge", "UnderWater/Fisheye", "UnderWater/Vortex", "UnderWater/Drops",
                             "UnderWater/Caustics", "SunShafts", "MarineSnow"})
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

    // Passes count from zero: with five declared, 4 is the last that exists and 5 the first to be
    // refused. A pass out of range and a file that does not exist are both reported through ok().
    const StageSources edge = stageSources("UnderWater/Edge.glsl", 4);
    ASSERT_TRUE(edge.ok()) << edge.error;
    EXPECT_EQ(edge.state.passes, 5);
    EXPECT_NE(edge.fragment.find("#define PASS 4"), std::string::npos);
    EXPECT_FALSE(stageSources("UnderWater/Edge.glsl", 5).ok());
    EXPECT_FALSE(stageSources("NoSuchShader.glsl").ok());
}

// Each row gives one source line and either the declaration and value expected from it or a
// refusal. What follows the semicolon, such as a trailing comment, stays in the declaration; the
// initialiser and the space before it go.
TEST(ShaderFiles, UniformInitialValuesAreLiftedOutOfTheDeclaration) {
    struct Case {
        std::string_view line;
        bool ok;
        std::string_view declaration;
        int components;
        // Components beyond the type's own stay zero: a vec2 of 3 and 4 is expected as 3, 4, 0, 0.
        // A single argument fills the type's own components, so vec3(1e-1) gives 0.1 three times
        // and then 0.
        engine::Vec4 value;
    };
    const Case cases[] = {
        {"uniform vec4 _Color = vec4(1.0);", true, "uniform vec4 _Color;", 4, {1, 1, 1, 1}},
        {"  uniform vec4 _MainTex_ST = vec4(1.0, 2.0, -0.5, 0.0);  // scale, offset",
         true,
         "uniform vec4 _MainTex_ST;  // scale, offset",
         4,
         {1, 2, -0.5f, 0}},
        {"uniform float _Multiply = 2.5;", true, "uniform float _Multiply;", 1, {2.5f, 0, 0, 0}},
        {"uniform vec2 u_Scale = vec2( 3 , 4.0f );", true, "uniform vec2 u_Scale;", 2, {3, 4, 0, 0}},
        {"uniform vec3 u_Tint = vec3(1e-1);", true, "uniform vec3 u_Tint;", 3, {0.1f, 0.1f, 0.1f, 0}},
        {"uniform vec4 _Color = vec4(1.0, 2.0);", false, "", 0, {}},  // neither one value nor four
        {"uniform vec4 _Color = vec3(1.0);", false, "", 0, {}},       // another type
        {"uniform float _Height = _Other * 2.0;", false, "", 0, {}},  // not a constant
        {"uniform mat4 u_M = mat4(1.0);", false, "", 0, {}},          // matrices are not read
        {"uniform int u_Count = 2;", false, "", 0, {}},
        {"uniform vec4 _Color = vec4(1.0)", false, "", 0, {}},  // no semicolon
        {"uniform float _Multiply = 1.0.0;", false, "", 0, {}},
    };
    for (const Case& c : cases) {
        const std::optional<LiftedUniform> lifted = liftUniformValue(c.line);
        // This has to stop the test on a mismatch, because the lines below read the lifted value.
        ASSERT_EQ(lifted.has_value(), c.ok) << c.line;
        // A refused line is finished here; the empty declaration and zeros in its row are never
        // compared.
        if (!lifted) continue;
        EXPECT_EQ(lifted->declaration, c.declaration) << c.line;
        EXPECT_EQ(lifted->value.components, c.components) << c.line;
        EXPECT_EQ(lifted->value.value, c.value) << c.line;
    }
}

// GLSL ES has no uniform initialisers: in either dialect the sources carry none and the values travel
// beside them, once each, in declaration order.
TEST(ShaderFiles, BothDialectsCompileTheSameFileWithoutInitialisers) {
    for (Dialect dialect : {Dialect::Desktop, Dialect::Es}) {
        const StageSources caustics = stageSources("UnderWater/Caustics.glsl", 0, dialect);
        ASSERT_TRUE(caustics.ok()) << caustics.error;
        // The version directive must come before anything else in a GLSL ES 3.00 shader, hence
        // starts_with rather than find. The precision line is there because ES fragment shaders
        // have no default precision for floats.
        const std::string_view head =
            dialect == Dialect::Es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
        EXPECT_TRUE(caustics.vertex.starts_with(head)) << caustics.vertex.substr(0, 60);
        EXPECT_TRUE(caustics.fragment.starts_with(head));
        // The declaration must survive without its initialiser: finding the first text and not the
        // second shows that the value was cut out and not the whole line.
        EXPECT_NE(caustics.fragment.find("uniform vec4 _Color;"), std::string::npos);
        EXPECT_EQ(caustics.fragment.find("= vec4(1.0)"), std::string::npos);
        std::vector<std::string> names;
        for (const UniformDefault& d : caustics.defaults)
            names.push_back(d.name);
        // Comparing whole lists checks three things at once: no name is missing, none appears
        // twice, and the order is that of the declarations. The indices 1 and 4 used below rely on
        // that order.
        EXPECT_EQ(names, (std::vector<std::string>{"_Color", "_MainTex_ST", "_DepthBlend", "_DepthFade",
                                                   "_Multiply"}));
        EXPECT_EQ(caustics.defaults[1], (UniformDefault{"_MainTex_ST", 4, {1, 1, 0, 0}}));
        EXPECT_EQ(caustics.defaults[4], (UniformDefault{"_Multiply", 1, {1, 0, 0, 0}}));
    }
    // Shared files bring theirs along: every textured surface's colour starts white.
    const StageSources standard = stageSources("Standard.glsl");
    ASSERT_TRUE(standard.ok()) << standard.error;
    ASSERT_FALSE(standard.defaults.empty());
    EXPECT_EQ(standard.defaults.front(), (UniformDefault{"_Color", 4, {1, 1, 1, 1}}));
}

// A program starts with the file's initial values, and building one leaves the program in use alone.
TEST_F(GlTest, ProgramsStartWithTheFilesInitialValues) {
    ShaderLibrary library;
    const Program* standard = library.pass("Standard", 0);
    ASSERT_NE(standard, nullptr);
    // Standard is made current before Caustics is first asked for, so that a build which bound its
    // own program and left it bound would show in the query below.
    standard->use();
    const Program* caustics = library.pass("UnderWater/Caustics", 0);
    ASSERT_NE(caustics, nullptr);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), standard->id());
    // Looks a uniform up by name among those the linked program reports. A missing one fails the
    // test and returns -1 in each component, which matches none of the values expected below, so
    // it cannot pass for a real one.
    auto initial = [&](std::string_view name) {
        for (const Program::Uniform& u : caustics->uniforms())
            if (u.name == name) return u.initial;
        ADD_FAILURE() << "no uniform " << name;
        return engine::Vec4(-1.0f);
    };
    EXPECT_EQ(initial("_Color"), engine::Vec4(1.0f));
    EXPECT_EQ(initial("_MainTex_ST"), engine::Vec4(1, 1, 0, 0));
    EXPECT_EQ(initial("_Multiply").x, 1.0f);
    EXPECT_EQ(initial("_Height").x, 0.0f);  // declared without a value: zero
}

}  // namespace
