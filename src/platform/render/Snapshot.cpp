/*
 * Turns posed meshes into a small picture with a software rasterizer. drawSnapshot clears the
 * picture, projects the vertices onto the view's axes while measuring their bounds, then scales
 * them to fit a larger canvas. drawPart fills that canvas triangle by triangle against one shared
 * depth buffer, outline darkens the finished silhouette, and a last pass averages each block of
 * canvas pixels into one. snapshot runs this at once, while lazySnapshot leaves it to the texture
 * as its painter; snapshotParts gathers the input from an object tree.
 */
#include "platform/render/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

constexpr int kSupersample = 2;

struct Projected {
    Vec3 screen;  // x, y in pixels of the large picture; z the depth along the view
    Vec3 normal;  // in the subject's space
};

// Takes the nearest texel without filtering. A texture with too few pixels for its size gives
// white, which leaves the colour it multiplies unchanged.
Color sampleTexture(const Texture& t, Vec2 uv) {
    if (t.width <= 0 || t.height <= 0 || t.pixels().size() < static_cast<std::size_t>(t.width * t.height * 4))
        return Color::white();
    auto wrap = [&](float v, int size) {
        // floor, not a plain cast, keeps negative coordinates in order: at width 4, v = -0.1 gives
        // -0.4 and so texel -1, which wraps to 3 or clamps to 0.
        int i = static_cast<int>(std::floor(v * static_cast<float>(size)));
        if (t.repeat) {
            i %= size;
            if (i < 0) i += size;
            return i;
        }
        return std::clamp(i, 0, size - 1);
    };
    const int x = wrap(uv.x, t.width), y = wrap(uv.y, t.height);
    const std::uint8_t* p = &t.pixels()[(static_cast<std::size_t>(y) * t.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The large picture as it is drawn: colour with straight alpha, and the depth of what is nearest.
struct Canvas {
    int width, height;
    std::vector<Color> color;
    std::vector<float> depth;
    Canvas(int w, int h)
        : width(w),
          height(h),
          color(static_cast<std::size_t>(w) * h, Color::clear()),
          depth(static_cast<std::size_t>(w) * h, std::numeric_limits<float>::infinity()) {}
    // Infinite depth marks a pixel nothing was drawn on. Positions outside the canvas count as
    // uncovered too, so a subject touching the border gets its rim there.
    bool covered(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               depth[static_cast<std::size_t>(y) * width + x] < std::numeric_limits<float>::infinity();
    }
};

struct Shading {
    Vec3 eye;    // the view direction
    Vec3 light;  // towards the light
    Color ambient, diffuse;
};

// The light term is 1 facing the light, about 0.26 side-on (0.35 / 1.35), and reaches 0 once the
// cosine falls to -0.35. The base's alpha passes through unlit.
Color shade(Color base, Vec3 normal, const Shading& s) {
    Vec3 n = normalized(normal);
    // eye points away from the viewer, so a positive dot product means the normal faces away and
    // has to be turned round.
    if (glm::dot(n, s.eye) > 0.0f) n = -n;  // both sides of thin parts (fins) are lit as seen
    // A wrapped diffuse term: the side away from the light keeps some shape instead of going flat.
    const float d = std::clamp((glm::dot(n, s.light) + 0.35f) / 1.35f, 0.0f, 1.0f);
    return {std::min(1.0f, base.r * (s.ambient.r + s.diffuse.r * d)),
            std::min(1.0f, base.g * (s.ambient.g + s.diffuse.g * d)),
            std::min(1.0f, base.b * (s.ambient.b + s.diffuse.b * d)), base.a};
}

// v holds one entry for each mesh position, so the mesh's indices address both. Vertex colours and
// uvs are used only when they too match the positions one to one.
void drawPart(Canvas& canvas, const SnapshotPart& part, const std::vector<Projected>& v, const Shading& s) {
    const Mesh& mesh = *part.mesh;
    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    const Texture* texture =
        part.texture && !part.texture->pixels().empty() && hasUvs ? part.texture.get() : nullptr;
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (ia >= v.size() || ib >= v.size() || ic >= v.size()) continue;
        const Vec3 a = v[ia].screen, b = v[ib].screen, c = v[ic].screen;
        // Twice the signed area; its sign follows the winding. Dividing the weights by it makes
        // them positive inside the triangle either way, and slivers near zero are dropped before
        // that division.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) continue;
        // The triangle's bounding box is cut to the canvas, which keeps every index into depth and
        // color in range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // Barycentric weights; either winding counts, since a picture has no back faces to cull.
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float wc = 1.0f - wa - wb;
                // A weight of exactly zero counts as inside, so neighbours sharing an edge leave
                // no gap between them.
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                // The view is orthographic, so depth, colours, uvs and normals can all be blended
                // with the same screen-space weights.
                const float z = wa * a.z + wb * b.z + wc * c.z;
                const std::size_t at = static_cast<std::size_t>(y) * canvas.width + x;
                // At equal depth the triangle drawn first stays.
                if (z >= canvas.depth[at]) continue;
                Color base = part.color;
                if (hasColors)
                    base = base * (mesh.colors[ia] * wa + mesh.colors[ib] * wb + mesh.colors[ic] * wc);
                if (texture)
                    base = base *
                           sampleTexture(*texture, mesh.uvs[ia] * wa + mesh.uvs[ib] * wb + mesh.uvs[ic] * wc);
                // This must come before the depth write: a fully transparent texel would otherwise
                // hide what lies behind it. Partly transparent ones are not blended; the nearest
                // replaces the pixel.
                if (base.a <= 0.0f) continue;
                canvas.depth[at] = z;
                canvas.color[at] = shade(base, v[ia].normal * wa + v[ib].normal * wb + v[ic].normal * wc, s);
            }
        }
    }
}

// Darkens the covered pixels next to the background, so a pale subject still reads on a pale panel.
void outline(Canvas& canvas, Color rim) {
    if (rim.a <= 0.0f) return;
    // Two canvas pixels, which come out as one pixel of the finished picture.
    const int reach = kSupersample;
    std::vector<Color> out = canvas.color;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            if (!canvas.covered(x, y)) continue;
            bool edge = false;
            // Looks outwards along the four axis directions only and stops at the first uncovered
            // neighbour.
            for (int d = 1; d <= reach && !edge; ++d)
                edge = !canvas.covered(x - d, y) || !canvas.covered(x + d, y) || !canvas.covered(x, y - d) ||
                       !canvas.covered(x, y + d);
            if (!edge) continue;
            Color& c = out[static_cast<std::size_t>(y) * canvas.width + x];
            // The rim's alpha is the strength of the mix, and the pixel keeps its own alpha. With
            // a black rim at 0.55, a red of 0.8 becomes 0.36.
            c = {lerpUnclamped(c.r, rim.r, rim.a), lerpUnclamped(c.g, rim.g, rim.a),
                 lerpUnclamped(c.b, rim.b, rim.a), c.a};
        }
    canvas.color = std::move(out);
}

}  // namespace

void drawSnapshot(Texture& picture, const std::vector<SnapshotPart>& parts, const SnapshotView& view) {
    const int width = picture.width, height = picture.height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, Color::clear());
    if (width <= 0 || height <= 0) return;

    const Vec3 forward =
        normalized(view.viewDirection) == Vec3(0.0f) ? axis::forward : normalized(view.viewDirection);
    // If up runs along the view the cross product vanishes, and axis::forward stands in for it.
    // The up computed below is square to the view even when view.up is slanted.
    Vec3 right = normalized(glm::cross(view.up, forward));
    if (right == Vec3(0.0f)) right = normalized(glm::cross(axis::forward, forward));
    const Vec3 up = glm::cross(forward, right);

    // Every part in view space first, so the framing sees the whole subject.
    std::vector<std::vector<Projected>> projected(parts.size());
    // The bounds start inside out, so the first vertex sets both. If they are still inside out
    // after the loop, no part had a vertex.
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const SnapshotPart& part = parts[p];
        if (!part.mesh || part.mesh->positions.empty()) continue;
        // The inverse transpose keeps normals perpendicular to their surface when a part is scaled
        // unevenly.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.model)));
        const bool hasNormals = part.mesh->normals.size() == part.mesh->positions.size();
        auto& out = projected[p];
        out.reserve(part.mesh->positions.size());
        for (std::size_t i = 0; i < part.mesh->positions.size(); ++i) {
            const Vec3 w = Vec3(part.model * Vec4(part.mesh->positions[i], 1.0f));
            const Vec3 s{glm::dot(w, right), glm::dot(w, up), glm::dot(w, forward)};
            lo = glm::min(lo, Vec2(s));
            hi = glm::max(hi, Vec2(s));
            // A mesh without matching normals is lit as if every point faced the viewer.
            out.push_back({s, hasNormals ? normalMatrix * part.mesh->normals[i] : -forward});
        }
    }
    // The picture is already cleared to transparent at this point.
    if (lo.x > hi.x) return;

    Canvas canvas(width * kSupersample, height * kSupersample);
    // At most 0.45 a side, so at least a tenth of each dimension is left for the subject.
    const float margin = std::clamp(view.margin, 0.0f, 0.45f);
    // The tiny minimum avoids dividing by zero when the subject is flat along an axis.
    const Vec2 extent = glm::max(hi - lo, Vec2(1e-6f));
    // The smaller scale fits both ways and keeps the proportions. A 256×128 picture with margin
    // 0.06 has 450.56×225.28 usable canvas pixels; a 4×1 subject gets min(112.64, 225.28) =
    // 112.64.
    const float scale = std::min(static_cast<float>(canvas.width) * (1.0f - 2.0f * margin) / extent.x,
                                 static_cast<float>(canvas.height) * (1.0f - 2.0f * margin) / extent.y);
    const Vec2 centre = (lo + hi) * 0.5f;
    for (auto& part : projected)
        for (Projected& v : part) {
            // Only x and y are scaled. Depth stays in the subject's units, as it is only compared.
            v.screen.x = (v.screen.x - centre.x) * scale + static_cast<float>(canvas.width) * 0.5f;
            v.screen.y = (v.screen.y - centre.y) * scale + static_cast<float>(canvas.height) * 0.5f;
        }

    // The view says where the light travels, while shade needs the direction towards it, hence the
    // minus.
    const Shading shading{forward, -normalized(view.lightDirection), view.ambient, view.light};
    for (std::size_t p = 0; p < parts.size(); ++p)
        if (!projected[p].empty()) drawPart(canvas, parts[p], projected[p], shading);
    // Runs after all the parts, so the rim follows the whole subject and not the seams between
    // overlapping parts.
    outline(canvas, view.outline);

    // Averaging with the colours weighted by their alpha keeps the background's black out of the rims.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const Color& c =
                        canvas.color[static_cast<std::size_t>(y * kSupersample + sy) * canvas.width +
                                     x * kSupersample + sx];
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            // With two of four samples opaque white, the sums are 2 and the result is white at
            // alpha 0.5; a plain average would give grey. Where nothing was drawn the pixel stays
            // clear, and the division by zero is avoided.
            if (a > 0.0f)
                picture.setPixel(x, y,
                                 {r / a, g / a, b / a, a / static_cast<float>(kSupersample * kSupersample)});
        }
    // setPixel leaves version alone, so the finished picture counts as one change.
    ++picture.version;
}

TexturePtr snapshot(const std::vector<SnapshotPart>& parts, const SnapshotView& view, std::string name) {
    auto picture =
        std::make_shared<Texture>(std::move(name), std::max(1, view.width), std::max(1, view.height));
    // Clamping keeps opposite edges of the picture from wrapping into each other.
    picture->repeat = false;
    drawSnapshot(*picture, parts, view);
    return picture;
}

// The painter owns its copies of the parts and the view, so it can run after the caller's are
// gone; they are released once it has painted.
TexturePtr lazySnapshot(std::vector<SnapshotPart> parts, const SnapshotView& view, std::string name) {
    auto picture = std::make_shared<Texture>(
        std::move(name), std::max(1, view.width), std::max(1, view.height),
        [parts = std::move(parts), view](Texture& t) { drawSnapshot(t, parts, view); });
    picture->repeat = false;
    return picture;
}

std::vector<SnapshotPart> snapshotParts(const GameObject& root, bool includeInactive) {
    std::vector<SnapshotPart> parts;
    // Undoes the root's own pose, so where the root stands in the world does not change the
    // picture.
    const Mat4 toRoot = root.transform().worldToLocalMatrix();
    for (MeshRenderer* renderer : root.getComponentsInChildren<MeshRenderer>(includeInactive)) {
        // includeInactive also lets disabled renderers through.
        if (!renderer->mesh || (!includeInactive && !renderer->enabled())) continue;
        SnapshotPart part;
        part.mesh = renderer->mesh;
        part.model = toRoot * renderer->transform().localToWorldMatrix();
        // Without a material the part keeps its defaults, white and untextured.
        if (const MaterialPtr& material = renderer->sharedMaterial()) {
            part.color = material->color();
            part.texture = material->mainTexture();
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

}  // namespace engine
