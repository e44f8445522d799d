/*
 * Draws short lists of mesh parts into textures and probes single pixels for framing, depth,
 * light, texture and emptiness. A part joins a mesh, a matrix, a colour and an optional texture,
 * while the view sets size, direction, margin and light. The first tests build parts by hand from
 * the unit quad; the fixture further down builds a model in a scene and lets snapshotParts()
 * collect them. Whole pictures are compared byte for byte where two routes must give the same
 * result.
 */
#include "platform/render/Snapshot.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

// Seen along +z the unit quad shows its front, with its +x to the right of the picture.
SnapshotView frontView(int w, int h) {
    SnapshotView v;
    v.width = w;
    v.height = h;
    v.viewDirection = axis::forward;
    v.margin = 0.1f;
    // A transparent outline adds nothing around the shape, so alpha tells exactly what the quads
    // cover.
    v.outline.a = 0.0f;
    return v;
}

SnapshotPart quad(Vec3 at, Vec3 size, Color color) {
    return {Mesh::quad(), trs(at, identityQuat(), size), color, nullptr};
}

int alphaAt(const Texture& t, int x, int y) {
    // Four bytes a pixel, row after row, alpha last. The cast comes before the multiplication, so
    // the index is worked out in size_t and not in int.
    return t.pixels()[(static_cast<std::size_t>(y) * t.width + x) * 4 + 3];
}

TEST(Snapshot, FramesTheSubjectToFitThePictureLessItsMargin) {
    // A 4:1 strip in a 2:1 picture is held by its width: 80 % of 200 pixels wide, a quarter of that high.
    TexturePtr t = snapshot({quad({0, 0, 0}, {4, 1, 1}, Color::white())}, frontView(200, 100), "strip");
    ASSERT_EQ(t->name, "strip");
    ASSERT_EQ(t->width, 200);
    ASSERT_EQ(t->pixels().size(), 200u * 100u * 4u);
    struct Probe {
        int x, y;
        bool covered;
    };
    // The strip spans x 20 to 180 and, being 160 / 4 = 40 high, y 30 to 70. The probes sit two or
    // three pixels to either side of those edges.
    for (Probe p : {Probe{100, 50, true}, Probe{22, 50, true}, Probe{177, 50, true}, Probe{100, 32, true},
                    Probe{100, 67, true}, Probe{17, 50, false}, Probe{183, 50, false}, Probe{100, 27, false},
                    Probe{100, 73, false}, Probe{0, 0, false}})
        EXPECT_EQ(alphaAt(*t, p.x, p.y), p.covered ? 255 : 0) << p.x << "," << p.y;
}

TEST(Snapshot, TheNearerPartHidesWhatIsBehindIt) {
    // Drawn far part last, so only the depth test can put the near one in front.
    TexturePtr t =
        snapshot({quad({0, 0, -1}, {1, 1, 1}, Color::blue()), quad({0, 0, 0}, {2, 2, 1}, Color::red())},
                 frontView(100, 100), "pair");
    // Looking along +z, the blue quad at z = -1 is the nearer one. Shading may darken a colour, so
    // its own channel need only pass 100, while a channel it lacks stays at 0.
    const std::uint8_t* centre = &t->pixels()[(50 * 100 + 50) * 4];
    EXPECT_GT(centre[2], 100);
    EXPECT_EQ(centre[0], 0);
    // Column 15 is inside the red quad, which starts at the 10 pixel margin, but outside the blue
    // one, which is half as wide.
    const std::uint8_t* rim = &t->pixels()[(50 * 100 + 15) * 4];
    EXPECT_GT(rim[0], 100);
    EXPECT_EQ(rim[2], 0);
}

TEST(Snapshot, ASideFacingTheLightIsBrighterThanOneFacingAway) {
    SnapshotView lit = frontView(32, 32), unlit = lit;
    lit.lightDirection = axis::forward;  // from the eye onto the quad's front
    unlit.lightDirection = axis::back;
    const std::vector<SnapshotPart> parts{quad({0, 0, 0}, {1, 1, 1}, Color::white())};
    const int front = snapshot(parts, lit, "a")->pixels()[(16 * 32 + 16) * 4];
    const int back = snapshot(parts, unlit, "b")->pixels()[(16 * 32 + 16) * 4];
    // The quad lit from behind need not be black; only a gap of more than 60 levels out of 255 is
    // asked for.
    EXPECT_GT(front, back + 60);
}

TEST(Snapshot, TexturesAreSampledWithTheMeshUvs) {
    auto texture = std::make_shared<Texture>("halves", 2, 1);
    texture->setPixel(0, 0, Color::red());
    texture->setPixel(1, 0, Color::green());
    // With repeat on, a sample near one edge could pick up the colour of the opposite edge.
    texture->repeat = false;
    SnapshotPart part = quad({0, 0, 0}, {1, 1, 1}, Color::white());
    part.texture = texture;
    TexturePtr t = snapshot({part}, frontView(64, 64), "textured");
    // The quad fills about x 6 to 58, so columns 16 and 48 lie well inside the left and right
    // halves. Channels are only compared with each other, which leaves room for shading and
    // filtering.
    const std::uint8_t* left = &t->pixels()[(32 * 64 + 16) * 4];
    const std::uint8_t* right = &t->pixels()[(32 * 64 + 48) * 4];
    EXPECT_GT(left[0], left[1]);
    EXPECT_GT(right[1], right[0]);
}

TEST(Snapshot, ALazyPictureIsDrawnOnlyWhenReadAndThenTheSame) {
    const std::vector<SnapshotPart> parts{quad({0, 0, 0}, {2, 1, 1}, Color::green())};
    TexturePtr lazy = lazySnapshot(parts, frontView(48, 24), "lazy");
    EXPECT_FALSE(lazy->painted());
    EXPECT_EQ(lazy->width, 48);
    // Asking the lazy picture for its pixels is what draws it.
    EXPECT_EQ(lazy->pixels(), snapshot(parts, frontView(48, 24), "eager")->pixels());
}

TEST(Snapshot, NothingToDrawGivesAClearPicture) {
    // Two kinds of nothing: a part left at its defaults and a part whose mesh has no vertices.
    // Neither gives an extent to fit to the picture, so framing must cope without one.
    SnapshotPart none;
    TexturePtr t = snapshot({none, {std::make_shared<Mesh>(), Mat4(1.0f), Color::white(), nullptr}},
                            frontView(16, 8), "empty");
    ASSERT_EQ(t->pixels().size(), 16u * 8u * 4u);
    // Starts at the first alpha byte and steps from pixel to pixel.
    for (std::size_t i = 3; i < t->pixels().size(); i += 4)
        ASSERT_EQ(t->pixels()[i], 0);
}

// Each call of model() adds another tree to the same scene, so a test can build several poses and
// compare them.
struct SnapshotPartsTest : ::testing::Test {
    Engine engine;
    SnapshotPartsTest() {
        engine.scenes().add("Test", 0, [](Scene&) {});
        engine.loadSceneNow("Test");
    }

    // A body with a fin above it, a hidden part and a switched-off renderer beside it.
    GameObject& model(Vec3 at, Vec3 eulerDegrees) {
        Scene& scene = engine.scene();
        GameObject& root = scene.createObject("Model");
        root.transform().setPosition(at);
        root.transform().setEulerAngles(eulerDegrees);
        auto material = std::make_shared<Material>();
        material->setColor(Color::gray());
        root.addComponent<MeshRenderer>(Mesh::quad(), material);
        auto add = [&](const char* name, Vec3 local, bool active) -> GameObject& {
            GameObject& go = scene.createObject(name);
            // Parented before the local position is set, so the offset is measured from the root
            // and the child turns with it.
            go.transform().setParent(&root.transform(), false);
            go.transform().setLocalPosition(local);
            go.addComponent<MeshRenderer>(Mesh::quad(), material);
            go.setActive(active);
            return go;
        };
        add("Fin", {0, 0.75f, 0}, true);
        add("Hidden", {3, 0, 0}, false);
        add("Off", {-3, 0, 0}, true).getComponent<MeshRenderer>()->setEnabled(false);
        return root;
    }
};

TEST_F(SnapshotPartsTest, TakesTheShownRenderersPosedRelativeToTheRoot) {
    const std::vector<SnapshotPart> here = snapshotParts(model({0, 0, 0}, {0, 0, 0}));
    const std::vector<SnapshotPart> there = snapshotParts(model({12, -4, 7}, {10, 70, 5}));
    // Two of the four renderers: the body and the fin. The inactive object and the disabled
    // renderer are left out.
    ASSERT_EQ(here.size(), 2u);
    ASSERT_EQ(there.size(), 2u);
    EXPECT_EQ(here[0].color, Color::gray());
    const SnapshotView view = frontView(64, 64);
    // The two models stand and face differently, so equal bytes mean the root's pose was taken
    // out, with any rounding left over too small to change a pixel.
    EXPECT_EQ(snapshot(here, view, "a")->pixels(), snapshot(there, view, "b")->pixels());
    // Passing true brings in the two that are not shown as well.
    EXPECT_EQ(snapshotParts(model({0, 0, 0}, {0, 0, 0}), true).size(), 4u);
}

}  // namespace
