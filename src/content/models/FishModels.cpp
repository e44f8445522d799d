#include "content/models/FishModels.h"

#include <algorithm>
#include <cmath>

#include "content/assets/Textures.h"
#include "content/scenes/Layers.h"
#include "fish/FishEyeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Snapshot.h"
#include "platform/render/TextureLibrary.h"

namespace content::fishModels {

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPeduncle = 0.84f;       // where along the body the tail fin begins
constexpr float kBodyEnd = 0.89f;        // where the body itself closes, inside the tail fin's root
constexpr float kPeduncleDepth = 0.22f;  // the body's depth there, as a share of its deepest
constexpr float kPeduncleWidth = 0.3f;
// The skin's rows: the body's rise maps to v in [0, kBodyV]; the fins sample v = kFinV.
constexpr float kBodyV = 0.875f;
constexpr float kFinV = 0.96f;
constexpr int kRings = 34;
constexpr int kAround = 20;

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The body's outline: depth, width and midline along it, from the species' shape.
struct Outline {
    const FishShape& m;

    float z(float s) const { return m.length * (0.5f - s); }

    // Rises from the snout to the deepest point (steeply for a blunt head, slowly for a pointed one),
    // then narrows to the tail's root.
    float profile(float s, float snout, float root) const {
        const float d = m.deepest;
        if (s <= d) {
            const float t = 1.0f - s / d;
            return std::pow(std::max(1.0f - t * t, 0.0f), snout);
        }
        const float t = std::min((s - d) / (kPeduncle - d), 1.0f);
        return root + (1.0f - root) * (0.5f + 0.5f * std::cos(kPi * t));
    }
    float halfTop(float s) const {
        return 0.5f * m.height * m.length * profile(s, m.snout, kPeduncleDepth) * (1.0f + m.arch);
    }
    float halfBottom(float s) const {
        return 0.5f * m.height * m.length * profile(s, m.snout, kPeduncleDepth) * (1.0f - m.arch);
    }
    float halfWidth(float s) const {
        return 0.5f * m.width * m.length * profile(s, m.snout * 0.8f, kPeduncleWidth);
    }
    // The snout's tip sits below (or above) the body's midline; behind the deepest point they agree.
    float midline(float s) const {
        const float t = std::max(1.0f - s / m.deepest, 0.0f);
        return -m.mouthDrop * 0.5f * m.height * m.length * t * t;
    }
    Vec3 backAt(float s) const { return {0.0f, midline(s) + halfTop(s), z(s)}; }
    Vec3 bellyAt(float s) const { return {0.0f, midline(s) - halfBottom(s), z(s)}; }
};

std::uint32_t addVertex(Mesh& m, Vec3 p, Vec2 uv) {
    m.positions.push_back(p);
    m.uvs.push_back(uv);
    m.colors.push_back(Color::white());
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A fin standing off the back (up = 1) or hanging under the belly (up = -1): tallest near its front,
// swept back, its trailing edge falling to a quarter of that.
void addFin(Mesh& m, const Outline& o, const FishFin& fin, float up) {
    constexpr int kSteps = 6;
    std::uint32_t previousBase = 0, previousTip = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const float s = fin.from + (fin.to - fin.from) * t;
        const float tall = fin.height * o.m.length * (t < 0.2f ? t / 0.2f : 1.0f - 0.75f * (t - 0.2f) / 0.8f);
        Vec3 base = up > 0.0f ? o.backAt(s) : o.bellyAt(s);
        base.y -= up * 0.004f * o.m.length;  // rooted just inside the body
        const Vec3 tip = base + Vec3(0.0f, up * tall, -0.3f * tall);
        const std::uint32_t b = addVertex(m, base, {s, kFinV});
        const std::uint32_t k = addVertex(m, tip, {s, kFinV});
        if (i > 0) {
            addTriangle(m, previousBase, previousTip, k);
            addTriangle(m, previousBase, k, b);
        }
        previousBase = b;
        previousTip = k;
    }
}

void addTailFin(Mesh& m, const Outline& o) {
    const FishShape& s = o.m;
    const float span = 0.5f * s.tailHeight * s.length;
    const float rootTop = o.midline(kPeduncle) + o.halfTop(kPeduncle);
    const float rootBottom = o.midline(kPeduncle) - o.halfBottom(kPeduncle);
    const float notch = 1.0f - s.tailFork * (1.0f - kPeduncle) * 0.85f;
    const float mid = kPeduncle + 0.55f * (1.0f - kPeduncle);
    const auto at = [&](float along, float y) { return addVertex(m, {0.0f, y, o.z(along)}, {along, kFinV}); };
    const std::uint32_t center = at(kPeduncle - 0.02f, o.midline(kPeduncle));
    // The outline from the root's top round the upper lobe, into the fork, round the lower lobe.
    const std::uint32_t rim[] = {
        at(kPeduncle, rootTop),
        at(mid, 0.62f * span + 0.25f * rootTop),
        at(1.0f, span),
        at(notch, 0.0f),
        at(1.0f, -span),
        at(mid, -0.62f * span + 0.25f * rootBottom),
        at(kPeduncle, rootBottom),
    };
    for (std::size_t i = 0; i + 1 < std::size(rim); ++i)
        addTriangle(m, center, rim[i], rim[i + 1]);
}

// The fins at the sides, behind the gill cover, laid back along the flank and a little out from it.
void addSideFins(Mesh& m, const Outline& o) {
    const float s = std::min(o.m.eyeAlong + 0.14f, 0.45f);
    const float y = o.midline(s) - 0.3f * o.halfBottom(s);
    const float reach = 0.1f * o.m.length;
    for (float side : {1.0f, -1.0f}) {
        const float x = side * o.halfWidth(s) * 0.9f;
        const std::uint32_t front = addVertex(m, {x, y, o.z(s)}, {s, kFinV});
        const std::uint32_t back = addVertex(m, {x, y - 0.02f * o.m.length, o.z(s + 0.025f)}, {s, kFinV});
        const std::uint32_t tip =
            addVertex(m, {x + side * 0.35f * reach, y - 0.3f * reach, o.z(s) - reach}, {s, kFinV});
        addTriangle(m, front, tip, back);
    }
}

// How much of the skin at (along, rise) a marking covers, 0 to 1. A patch is a rounded rectangle with a
// soft rim; bars are cut across it, each with soft sides.
float markingCover(const FishMarking& mark, float along, float rise) {
    const Vec2 center = 0.5f * Vec2(mark.along.x + mark.along.y, mark.rise.x + mark.rise.y);
    const Vec2 half = 0.5f * Vec2(mark.along.y - mark.along.x, mark.rise.y - mark.rise.x);
    if (mark.bars > 0) {
        const float inside = (1.0f - smoothstep(half.y - 0.02f, half.y + 0.02f, std::abs(rise - center.y))) *
                             (1.0f - smoothstep(half.x - 0.01f, half.x + 0.01f, std::abs(along - center.x)));
        const float across = (along - mark.along.x - mark.slant * (rise - mark.rise.x)) / (2.0f * half.x) *
                             static_cast<float>(mark.bars);
        const float phase = across - std::floor(across);
        return inside * smoothstep(0.05f, 0.15f, phase) * (1.0f - smoothstep(0.45f, 0.55f, phase));
    }
    const float u = std::abs(along - center.x - mark.slant * (rise - center.y)) / half.x;
    const float v = std::abs(rise - center.y) / half.y;
    const float d = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
    const float soft = std::min(0.5f, 0.01f / std::min(half.x, half.y));
    return 1.0f - smoothstep(1.0f - soft, 1.0f + soft, d);
}

}  // namespace

Anatomy anatomy(const FishShape& shape) {
    const Outline o{shape};
    Anatomy a;
    a.length = shape.length;
    const float headAlong = shape.eyeAlong + 0.04f;
    a.head = {0.0f, o.midline(headAlong), o.z(headAlong)};
    a.headRadius = std::max(o.halfTop(headAlong), o.halfBottom(headAlong));
    const float deepest = shape.deepest;
    a.spine = {0.0f, o.midline(deepest) + 0.55f * o.halfTop(deepest), o.z(0.45f)};
    a.spineRadius = std::max(0.5f * o.halfWidth(deepest), 0.2f * o.halfTop(deepest));
    a.spineLength = 0.45f * shape.length;
    // The body's capsule is slimmer and shorter than the fish, so that the head in front of it and the
    // spine along the back stand out of it where a shaft meets them from the side.
    a.bodyCenter = {0.0f, 0.0f, o.z(0.55f)};
    a.bodyRadius = 0.4f * 0.5f * shape.height * shape.length;
    a.bodyLength = std::max(0.6f * shape.length, 2.0f * a.bodyRadius);
    a.tail = {0.0f, o.midline(kPeduncle), o.z(kPeduncle)};
    const float eyeAlong = shape.eyeAlong;
    const float lift = 0.35f;  // of the head's upper half
    a.eyeRadius = shape.eyeSize * shape.length;
    const float surface = o.halfWidth(eyeAlong) * std::sqrt(1.0f - lift * lift);
    a.rightEye = {surface - 0.25f * a.eyeRadius, o.midline(eyeAlong) + lift * o.halfTop(eyeAlong),
                  o.z(eyeAlong)};
    return a;
}

MeshPtr body(const FishShape& shape) {
    const Outline o{shape};
    auto m = std::make_shared<Mesh>();
    m->name = "FishBody";
    // Rings closer together at the head, where the shape turns fastest; a ring of one point at the snout
    // and one at the body's end.
    for (int k = 0; k <= kRings; ++k) {
        const float s = kBodyEnd * std::pow(static_cast<float>(k) / kRings, 1.35f);
        const bool closed = k == kRings;
        const float top = closed ? 0.0f : o.halfTop(s), bottom = closed ? 0.0f : o.halfBottom(s);
        const float width = closed ? 0.0f : o.halfWidth(s);
        for (int j = 0; j < kAround; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / kAround;
            const float up = -std::cos(theta);  // -1 along the belly's midline, 1 along the back's
            const float rise = 0.5f * (1.0f + up);
            const Vec3 p{width * std::sin(theta), o.midline(s) + up * (up < 0.0f ? bottom : top), o.z(s)};
            addVertex(*m, p, {s, rise * kBodyV});
        }
    }
    for (int k = 0; k < kRings; ++k)
        for (int j = 0; j < kAround; ++j) {
            const auto a = static_cast<std::uint32_t>(k * kAround + j);
            const auto b = static_cast<std::uint32_t>(k * kAround + (j + 1) % kAround);
            const auto c = b + kAround, d = a + kAround;
            addTriangle(*m, a, d, c);
            addTriangle(*m, a, c, b);
        }
    for (const FishFin& fin : shape.dorsalFins)
        addFin(*m, o, fin, 1.0f);
    addFin(*m, o, shape.analFin, -1.0f);
    addTailFin(*m, o);
    addSideFins(*m, o);
    m->recalculateNormals();
    return m;
}

MeshPtr eye(const FishShape& shape) {
    auto m = std::make_shared<Mesh>();
    m->name = "FishEye";
    const float r = shape.eyeSize * shape.length;
    constexpr int kLat = 8, kLon = 12;
    // A dome standing out of the head, a sphere squashed along its view; its picture is laid on it
    // straight from the front, the pupil in the middle.
    for (int i = 0; i <= kLat; ++i) {
        const float phi = kPi * static_cast<float>(i) / kLat;  // from the pupil's centre
        for (int j = 0; j < kLon; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / kLon;
            const Vec3 p{0.45f * r * std::cos(phi), r * std::sin(phi) * std::cos(theta),
                         r * std::sin(phi) * std::sin(theta)};
            m->positions.push_back(p);
            m->uvs.push_back({0.5f + 0.5f * p.z / r, 0.5f + 0.5f * p.y / r});
        }
    }
    for (int i = 0; i < kLat; ++i)
        for (int j = 0; j < kLon; ++j) {
            const auto a = static_cast<std::uint32_t>(i * kLon + j);
            const auto b = static_cast<std::uint32_t>(i * kLon + (j + 1) % kLon);
            addTriangle(*m, a, b + kLon, a + kLon);
            addTriangle(*m, a, b, b + kLon);
        }
    m->recalculateNormals();
    return m;
}

TexturePtr eyePicture(const FishShape& shape, std::string name) {
    constexpr int kSize = 32;
    return std::make_shared<Texture>(std::move(name), kSize, kSize, [iris = shape.eyeColor](Texture& t) {
        const Color pupil{0.03f, 0.03f, 0.04f, 1.0f};
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / t.width - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / t.height - 0.5f;
                const float r = 2.0f * std::sqrt(dx * dx + dy * dy);  // 0 in the middle, 1 at the rim
                Color c = lerp(pupil, iris, smoothstep(0.38f, 0.46f, r));
                c = lerp(c, lerp(iris, pupil, 0.6f), smoothstep(0.8f, 0.95f, r));
                t.setPixel(x, y, c);
            }
    });
}

TexturePtr skin(const FishShape& shape, std::string name) {
    constexpr int kWidth = 256, kHeight = 128;
    auto texture = std::make_shared<Texture>(std::move(name), kWidth, kHeight, [shape](Texture& t) {
        for (int y = 0; y < t.height; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height);
            for (int x = 0; x < t.width; ++x) {
                const float along = (static_cast<float>(x) + 0.5f) / static_cast<float>(t.width);
                if (v > 0.5f * (kBodyV + kFinV)) {
                    // The fins: their colour, a little darker towards the tail.
                    t.setPixel(x, y, lerp(shape.finColor, Color{0.1f, 0.1f, 0.12f, 1.0f}, 0.3f * along));
                    continue;
                }
                const float rise = std::min(v / kBodyV, 1.0f);
                // Countershaded: a pale belly, silver flanks, a dark back.
                Color c = lerp(shape.bellyColor, shape.flankColor, smoothstep(0.18f, 0.45f, rise));
                c = lerp(c, shape.backColor, smoothstep(0.62f, 0.88f, rise));
                // Rows of scales, each a faint diamond darker at its edge.
                const float a = along * 70.0f + rise * 18.0f, b = along * 70.0f - rise * 18.0f;
                const float edge = std::min(std::abs(a - std::round(a)), std::abs(b - std::round(b)));
                const float scale = 1.0f - 0.07f * (1.0f - smoothstep(0.0f, 0.12f, edge));
                c = {c.r * scale, c.g * scale, c.b * scale, 1.0f};
                // The gill cover's rim, an arc behind the eye.
                const float gill = shape.eyeAlong * 1.9f + 0.02f - 0.05f * (rise - 0.5f) * (rise - 0.5f);
                if (rise > 0.25f && rise < 0.85f)
                    c = lerp(c, shape.backColor,
                             0.35f * (1.0f - smoothstep(0.0f, 0.008f, std::abs(along - gill))));
                for (const FishMarking& mark : shape.markings)
                    c = lerp(c, mark.color, markingCover(mark, along, rise) * mark.color.a);
                t.setPixel(x, y, c);
            }
        }
    });
    return texture;
}

fish::FishTemplate speciesTemplate(const SpeciesEntry& species) {
    const FishShape& shape = species.model;
    const std::string key = species.fishImage.name;
    auto skinMaterial = std::make_shared<Material>("Fish");
    skinMaterial->name = species.fishName;
    skinMaterial->setMainTexture(skin(shape, species.fishName + " skin"));
    auto eyeMaterial = std::make_shared<Material>("Fish");
    eyeMaterial->name = species.fishName + " eye";
    eyeMaterial->setMainTexture(eyePicture(shape, species.fishName + " eye"));
    const MeshPtr bodyMesh = body(shape);
    const MeshPtr eyeMesh = eye(shape);
    const Anatomy a = anatomy(shape);
    const Vec3 leftEye{-a.rightEye.x, a.rightEye.y, a.rightEye.z};
    const Quat lookLeft = euler({0.0f, 180.0f, 0.0f});

    // The level-end window's picture: the model's right side.
    std::vector<SnapshotPart> parts;
    parts.push_back({bodyMesh, Mat4(1.0f), Color::white(), skinMaterial->mainTexture()});
    parts.push_back(
        {eyeMesh, trs(a.rightEye, identityQuat(), axis::one), Color::white(), eyeMaterial->mainTexture()});
    SnapshotView view;
    view.width = 384;
    view.height = 192;
    const TexturePtr picture = lazySnapshot(std::move(parts), view, key);

    fish::FishTemplate t;
    t.settings = species;
    t.settings.fishImage = textures::sprite(picture);
    t.prefab.name = species.fishName;
    t.prefab.build = [=](GameObject& root) {
        // Known by name for as long as the species swims, for the level-end window to find.
        engine::textures().add(picture);
        Scene& scene = root.scene();
        root.setLayer(kFishLayer);
        auto part = [&](const char* name, Vec3 at) -> GameObject& {
            GameObject& go = scene.createObject(name, &root.transform());
            go.setLayer(kFishLayer);
            go.transform().setLocalPosition(at);
            return go;
        };
        // Moved by its fish, not by the physics: the body only reports what it touches.
        auto& rb = root.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setFreezeRotation(true);
        rb.setKinematic(true);
        rb.setDetectCollisions(false);
        root.addComponent<CapsuleCollider>(a.bodyRadius, a.bodyLength, CapsuleCollider::Z)
            .setCenter(a.bodyCenter);
        part("Head", a.head).addComponent<SphereCollider>(a.headRadius);
        part("Spine", a.spine)
            .addComponent<CapsuleCollider>(a.spineRadius, a.spineLength, CapsuleCollider::Z);
        part("Tail", a.tail);
        part("Blood", a.bodyCenter);
        auto& wave = root.addComponent<Animator>();
        wave.amplitude = shape.tailBeat;
        wave.wavesPerSecond = shape.beatsPerSecond;
        root.addComponent<MeshRenderer>(bodyMesh, skinMaterial);
        auto& eyes = root.addComponent<FishEyeController>();
        GameObject& right = part("RightEye", a.rightEye);
        right.addComponent<MeshRenderer>(eyeMesh, eyeMaterial);
        GameObject& left = part("LeftEye", leftEye);
        left.transform().setLocalRotation(lookLeft);
        left.addComponent<MeshRenderer>(eyeMesh, eyeMaterial);
        eyes.rightEye = &right;
        eyes.leftEye = &left;
    };

    return t;
}

std::array<fish::FishTemplate, 4> speciesTemplates(const SpeciesData& species) {
    std::array<fish::FishTemplate, 4> out;
    for (std::size_t i = 0; i < species.size(); ++i)
        out[i] = speciesTemplate(species[i]);
    return out;
}

}  // namespace content::fishModels
