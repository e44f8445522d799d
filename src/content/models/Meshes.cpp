/*
 * Builds the scene's meshes in code, from the ground and a boat to plants, rocks and a small fish,
 * out of sizes and seeds alone, so the same arguments give the same mesh. Randomness comes in two
 * kinds: the terrain hashes grid positions, so a height can be asked for at a point in any order,
 * while the seeded shapes draw from a running state, where one extra draw changes the values that
 * follow. A builder pushes its vertices, joins them by index, and then either has the normals
 * computed from the triangles or writes them itself. No state is kept between calls.
 */
#include "content/models/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace content::meshes {

using engine::Color;
using engine::Mesh;
using engine::MeshPtr;
using engine::normalized;
using engine::Vec2;
using engine::Vec3;

namespace {

// Mixes a grid point and a seed into 32 well-spread bits. Unsigned arithmetic wraps by definition,
// so negative coordinates work too. The rotation between the two coordinates keeps x and z from
// being interchangeable, which would mirror the terrain across its diagonal.
std::uint32_t hash(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(z) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Turns the hash into a value from -1 up to but not including 1. Only the top 24 bits are kept
// because a float holds that many exactly: 0 gives -1, and 2^23 gives 0.
float lattice(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    return static_cast<float>(hash(x, z, seed) >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// An S-curve from 0 to 1 whose slope is zero at both ends, so neighbouring noise cells meet
// without a crease. It does not clamp, so t must already lie in 0 to 1. For example, 0.25 gives
// 0.0625 * 2.5 = 0.15625.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Blends the random values at the four corners of the grid cell around the point, first along x
// and then along z. At a grid point it returns that corner's own value, so adjoining cells agree
// on their shared edge.
float valueNoise(float x, float z, std::uint32_t seed) {
    // Rounds down rather than towards zero, so the fraction stays in 0 to 1 on the negative side
    // as well: x = -0.25 lies in cell -1 at fraction 0.75.
    const float fx = std::floor(x), fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    const float tx = smooth(x - fx), tz = smooth(z - fz);
    const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
    const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) * (1.0f - tz) + (c + (d - c) * tx) * tz;
}

// One xorshift step, which both advances the caller's state and returns it. A state of 0 would
// stay 0 for good, which is why the builders add a non-zero constant to the multiplied seed: seed
// 0 still starts them off properly.
std::uint32_t next(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// A random number from 0 up to but not including 1. Because 1 is never reached, a cast such as 3 +
// int(unit * 3) yields 3, 4 or 5 and not 6.
float unit(std::uint32_t& state) {
    return static_cast<float>(next(state) >> 8) / static_cast<float>(1u << 24);
}

// Splits the quad along its a-c diagonal. The corners must follow one another round the outline,
// and their direction decides which side faces out; the box and the small fish test for it with
// cross(b - a, c - a) pointing outwards.
void addQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A quad seen from both sides: a thin blade or frond.
void addTwoSided(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addQuad(m, a, b, c, d);
    addQuad(m, a, d, c, b);
}

// Joins a ribbon's rows of left and right points (pushed left first, from the mesh's first point) into
// two-sided quads, `segments` of them.
void stitchRibbon(Mesh& m, int segments) {
    // Needs one row more than there are segments: with 5 segments the last quad starts at point 8
    // and reaches up to point 11, so 12 points must be there.
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(i * 2);
        addTwoSided(m, a, a + 2, a + 3, a + 1);
    }
}

}  // namespace

// Sums four layers of value noise, each with half the height and twice the detail of the one
// before. The result stays within -1 to 1.
float noise2(float x, float z, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f, frequency = 1.0f, norm = 0.0f;
    for (int octave = 0; octave < 4; ++octave) {
        // Each layer has its own seed. With a shared one, all four would read the same grid value
        // at the origin and pile up there.
        sum += amplitude *
               valueNoise(x * frequency, z * frequency, seed + static_cast<std::uint32_t>(octave) * 101u);
        norm += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    // The amplitudes add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375, so dividing by the sum
    // restores the full range.
    return sum / norm;
}

// The ground's height at one point, worked out without the mesh. The terrain's vertices take their
// heights from here, so the same arguments match the mesh at its vertices; between them the mesh
// is flat triangles and may differ slightly.
float terrainHeight(float x, float z, float size, float base, float hillHeight, std::uint32_t seed) {
    const float r = std::sqrt(x * x + z * z);
    // Gentle where the diver lands, hillier towards the edges.
    const float calm = 0.3f + 0.7f * std::clamp((r - 6.0f) / (size * 0.25f), 0.0f, 1.0f);
    // The hills are scaled by 0.3 up to 6 units from the origin, then by a factor rising to 1 a
    // quarter of the size further out: with size 200, at 56 units. The height stays within
    // hillHeight * calm of the base.
    return base + hillHeight * calm * noise2(x / 18.0f, z / 18.0f, seed);
}

// A square grid centred on the origin, with one shared vertex at each crossing so that the
// computed normals run smoothly over the cells.
MeshPtr terrain(float size, int cells, float base, float hillHeight, std::uint32_t seed) {
    auto m = std::make_shared<Mesh>();
    m->name = "Terrain";
    // At least one cell, since the step below divides by this count.
    cells = std::max(cells, 1);
    // Vertices along a side, one more than the cells. With 2 cells a row holds 3 vertices, and the
    // last cell starts at 1 * 3 + 1 = 4 and joins 4, 7, 8 and 5.
    const int n = cells + 1;
    const float step = size / static_cast<float>(cells);
    const float half = size * 0.5f;
    m->positions.reserve(static_cast<std::size_t>(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = -half + static_cast<float>(i) * step;
            const float z = -half + static_cast<float>(j) * step;
            m->positions.push_back({x, terrainHeight(x, z, size, base, hillHeight, seed), z});
            m->uvs.push_back({x / 4.0f, z / 4.0f});  // sand repeats every 4 m
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto a = static_cast<std::uint32_t>(j * n + i);
            // Clockwise seen from above: a -> a+n -> a+n+1 -> a+1.
            addQuad(*m, a, a + static_cast<std::uint32_t>(n), a + static_cast<std::uint32_t>(n) + 1, a + 1);
        }
    m->recalculateNormals();
    return m;
}

MeshPtr rock(float radius, std::uint32_t seed) {
    auto m = std::make_shared<Mesh>();
    m->name = "Rock";
    // A latitude-longitude sphere with its radius pushed about by noise, squashed at the bottom.
    const int rings = 7, segments = 10;
    // The stream is drawn first for the squash and then for the bumps ring by ring, so changing
    // the ring or segment count reshapes the rock for a given seed.
    std::uint32_t state = seed * 2654435761u + 1u;
    const float squash = 0.6f + 0.3f * unit(state);
    // One column more than the segments: the last repeats the first at u = 1, so the texture wraps
    // without running backwards across the seam.
    const int columns = segments + 1;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float phi = v * 3.14159265f;
        const auto ringStart = m->positions.size();
        for (int s = 0; s < segments; ++s) {
            const float theta = static_cast<float>(s) / segments * 6.2831853f;
            Vec3 dir{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            const bool pole = r == 0 || r == rings;
            // All the vertices of a pole ring stand for one point. A random radius for each would
            // pull them apart along the axis, so they take no bump and no draw.
            const float bump = pole ? 1.0f : 0.75f + 0.5f * unit(state);
            Vec3 p = dir * radius * bump;
            // The squash scales the height by 0.6 to 0.9, then everything lower than a quarter
            // radius below the origin is lifted to that level, the bottom pole included.
            p.y = std::max(p.y * squash, -radius * 0.25f);  // sits flat, a quarter buried
            m->positions.push_back(p);
            m->uvs.push_back({static_cast<float>(s) / segments, v});
        }
        // Copies the finished first point instead of computing it again, because a fresh bump
        // would open a crack along the seam.
        m->positions.push_back(m->positions[ringStart]);
        m->uvs.push_back({1.0f, v});
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * columns + s);
            // At the two poles one of the quad's triangles shrinks to nothing, since two of its
            // corners coincide; the other closes the cap.
            addQuad(*m, a, a + 1, a + 1 + columns, a + columns);
        }
    m->recalculateNormals();
    // The two copies of a seam vertex each saw the faces on one side only; they share the whole normal.
    for (int r = 0; r <= rings; ++r) {
        // The ring's first and last columns: ring 2 starts at vertex 22 and repeats it at 32. This
        // has to follow the normal calculation, which would otherwise replace the merged normals.
        const auto first = static_cast<std::size_t>(r * columns), last = first + segments;
        const Vec3 n = engine::normalized(m->normals[first] + m->normals[last]);
        m->normals[first] = m->normals[last] = n;
    }
    return m;
}

// A flat square at y = 0 centred on the origin, facing up only. The texture repeats `tiles` times
// along each side, whatever the size.
MeshPtr plane(float size, float tiles) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const float h = size * 0.5f;
    m->positions = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    m->uvs = {{0, 0}, {0, tiles}, {tiles, tiles}, {tiles, 0}};
    addQuad(*m, 0, 1, 2, 3);
    m->recalculateNormals();
    return m;
}

// A box centred on the origin, `size` being its full extents. Each row of the table below gives a
// face's outward normal and the two directions that span it.
MeshPtr box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const Vec3 h = size * 0.5f;
    // Each face has its own four corners so that its normals stay flat.
    const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                             {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                             {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : axes) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (const Vec2 c : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
            // On the unit cube the corner's coordinates are all 1 or -1, so multiplying component
            // by component by the half extents puts it on the box's own corner.
            m->positions.push_back((n + u * c.x + v * c.y) * h);
            m->uvs.push_back((c + Vec2(1.0f)) * 0.5f);
        }
        // Order the corners clockwise as seen from outside.
        const Vec3 e1 = m->positions[base + 1] - m->positions[base];
        const Vec3 e2 = m->positions[base + 2] - m->positions[base];
        // The winding is read from the corners themselves, so a row of the table may list its two
        // spanning directions in either order.
        if (glm::dot(glm::cross(e1, e2), n) > 0.0f)
            addQuad(*m, base, base + 1, base + 2, base + 3);
        else
            addQuad(*m, base, base + 3, base + 2, base + 1);
    }
    // Writes the face directions as normals, four to a face. The loop must visit the faces in the
    // same order as the one that pushed the corners.
    m->normals.clear();
    for (const auto& f : axes)
        for (int i = 0; i < 4; ++i)
            m->normals.push_back(f[0]);
    ++m->version;
    return m;
}

// A round bar along z, centred on the origin, with `radius` at -z and `radius * tip` at +z: a tip
// of 1 keeps it straight, 0.5 halves it and 0 brings it to a point.
MeshPtr rod(float radius, float length, float tip, int sides) {
    auto m = std::make_shared<Mesh>();
    m->name = "Rod";
    // Fewer than three sides would enclose no volume, and zero would divide by zero below.
    sides = std::max(sides, 3);
    const float half = length * 0.5f;
    // The side, each ring with its own vertices so the normals round it smoothly.
    for (int ring = 0; ring < 2; ++ring) {
        const float r = ring == 0 ? radius : radius * tip, z = ring == 0 ? -half : half;
        // Runs one step past the last side, so the first point is repeated at u = 1 and the
        // texture closes properly.
        for (int k = 0; k <= sides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            m->positions.push_back({std::cos(a) * r, std::sin(a) * r, z});
            m->uvs.push_back({static_cast<float>(k) / static_cast<float>(sides), static_cast<float>(ring)});
        }
    }
    // The distance from a vertex to its partner on the other ring. With 6 sides it is 7, and the
    // last quad joins 5, 12, 13 and 6.
    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(sides); ++k)
        addQuad(*m, k, k + row, k + row + 1, k + 1);
    // The two ends, fanned from their middles.
    for (int end = 0; end < 2; ++end) {
        const float r = end == 0 ? radius : radius * tip, z = end == 0 ? -half : half;
        const auto centre = static_cast<std::uint32_t>(m->positions.size());
        // The ends get vertices of their own. Sharing the side's would average the two directions
        // and make the sharp rim look rounded.
        m->positions.push_back({0.0f, 0.0f, z});
        m->uvs.push_back({0.5f, 0.5f});
        for (int k = 0; k <= sides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            m->positions.push_back({std::cos(a) * r, std::sin(a) * r, z});
            // Maps the end onto a circle of radius 0.5 in the middle of the texture, so the
            // picture lies flat across it.
            m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(sides); ++k) {
            if (end == 0)
                m->indices.insert(m->indices.end(), {centre, centre + 1 + k, centre + 2 + k});
            else
                m->indices.insert(m->indices.end(), {centre, centre + 2 + k, centre + 1 + k});
        }
    }
    m->recalculateNormals();
    return m;
}

// A hull of fixed size, 5 long and up to 1.8 wide, made of nine cross-sections with five points
// each, from the left rim under the keel to the right rim.
MeshPtr boat() {
    auto m = std::make_shared<Mesh>();
    m->name = "Boat";
    // Cross-sections along the length: the hull narrows to a bow at +z and a flat transom at -z.
    const int sections = 8;
    const float length = 5.0f, beam = 1.8f, depth = 0.7f;
    for (int i = 0; i <= sections; ++i) {
        const float t = static_cast<float>(i) / sections;
        const float z = -length * 0.5f + length * t;
        // Full width up to t = 0.35, then a quarter ellipse down to zero at the bow: at t = 0.675
        // the inner ratio is 0.5, leaving about 87% of the width. The outer max keeps a rounding
        // error from putting a negative number under the root.
        const float width =
            beam * 0.5f * std::sqrt(std::max(0.0f, 1.0f - std::pow(std::max(0.0f, t - 0.35f) / 0.65f, 2.0f)));
        // The keel lies 0.42 below zero at both ends and the full 0.7 amidships.
        const float keel = -depth * (0.6f + 0.4f * std::sin(t * 3.14159265f));
        const Vec3 ring[5] = {{-width, 0.35f, z},
                              {-width * 0.8f, keel * 0.6f, z},
                              {0.0f, keel, z},
                              {width * 0.8f, keel * 0.6f, z},
                              {width, 0.35f, z}};
        for (const Vec3& p : ring) {
            m->positions.push_back(p);
            m->uvs.push_back({t, (p.x / beam) + 0.5f});
        }
    }
    for (int i = 0; i < sections; ++i)
        for (int k = 0; k < 4; ++k) {
            // Five points make four strips. The two rims are not joined to each other, so the hull
            // stays open at the top.
            const auto a = static_cast<std::uint32_t>(i * 5 + k);
            addQuad(*m, a, a + 5, a + 6, a + 1);
        }
    m->recalculateNormals();
    return m;
}

// Takes over only the positions and the triangle list, which is all the shape there is; indices
// keep their order, so triangle numbers match the drawn mesh. Two-sided quads bring both of their
// windings along.
std::shared_ptr<const engine::CollisionMesh> collisionMesh(const Mesh& mesh) {
    auto c = std::make_shared<engine::CollisionMesh>();
    c->vertices = mesh.positions;
    c->triangles = mesh.indices;
    return c;
}

// A grass blade standing on the origin, its half width shrinking from 0.06 to 0.012. The seed
// decides only how far it leans, to either side.
MeshPtr blade(float height, std::uint32_t seed) {
    auto m = std::make_shared<Mesh>();
    m->name = "Blade";
    std::uint32_t state = seed * 747796405u + 1u;
    const float lean = (unit(state) - 0.5f) * 0.4f;
    const int segments = 5;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float w = 0.06f * (1.0f - t * 0.8f);
        // Grows with the square of the height, so the root stays upright at the origin and the tip
        // moves by lean * height, at most a fifth of the height.
        const float bend = lean * t * t * height;
        m->positions.push_back({-w + bend, t * height, 0.0f});
        m->positions.push_back({w + bend, t * height, 0.0f});
        m->uvs.push_back({0.0f, t});
        m->uvs.push_back({1.0f, t});
    }
    stitchRibbon(*m, segments);
    m->recalculateNormals();
    return m;
}

// A twisted ribbon with small bladders along it, standing on the origin. The ribbon must be pushed
// first, because the stitching counts from the mesh's first point.
MeshPtr kelp(float height, std::uint32_t seed) {
    auto m = std::make_shared<Mesh>();
    m->name = "Kelp";
    std::uint32_t state = seed * 2654435761u + 7u;
    const float twist = 1.0f + unit(state) * 2.0f, lean = (unit(state) - 0.5f) * 0.3f;
    const float ruffle = 3.0f + unit(state) * 2.0f;
    // Three segments per unit of height keep the twist and the wavy edge smooth, with 8 as the
    // least: a height of 6 gives 18, a height of 2 gives 8.
    const int segments = std::max(8, static_cast<int>(height * 3.0f));
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        // Broadest a third of the way up, narrowing to a tip; the edge waves in lobes.
        const float w = (0.05f + 0.22f * std::sin(3.14159f * std::pow(t, 0.7f))) *
                        (0.8f + 0.2f * std::sin(t * height * ruffle));
        // The ribbon turns about its spine by 1 to 3 half turns from root to tip.
        const float a = twist * t * 3.14159f;
        const Vec3 across{std::cos(a) * w, 0.0f, std::sin(a) * w};
        const Vec3 spine{lean * t * t * height, t * height, 0.0f};
        m->positions.push_back(spine - across);
        m->positions.push_back(spine + across);
        // Tied to the height rather than to t, so the texture repeats every 2 units and is not
        // stretched on tall plants.
        m->uvs.push_back({0.0f, t * height * 0.5f});
        m->uvs.push_back({1.0f, t * height * 0.5f});
        const float shade = 0.75f + 0.25f * t;
        m->colors.push_back({shade, shade, shade * 0.9f, 1.0f});
        m->colors.push_back({shade, shade, shade * 0.9f, 1.0f});
    }
    stitchRibbon(*m, segments);
    // Gas bladders: small diamonds at the root of the broad part, every half metre or so.
    for (float y = 0.6f; y < height * 0.85f; y += 0.45f + unit(state) * 0.3f) {
        // The same lean and twist as the ribbon at this height, so the bladder sits on it.
        // Changing one formula without the other would leave the bladders floating beside the
        // plant.
        const float t = y / height, a = twist * t * 3.14159f;
        const Vec3 c{lean * t * t * height, y, 0.0f};
        const Vec3 side{std::cos(a) * 0.07f, 0.0f, std::sin(a) * 0.07f};
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (const Vec3& p :
             {c + side + Vec3(0, 0.05f, 0), c + side * 2.0f, c + side + Vec3(0, -0.05f, 0), c}) {
            m->positions.push_back(p);
            m->uvs.push_back({0.5f, y * 0.5f});
            // Every vertex needs a colour here since the ribbon's have one; leaving it out would
            // make the colour list shorter than the positions.
            m->colors.push_back({1.1f, 1.0f, 0.7f, 1.0f});
        }
        addTwoSided(*m, base, base + 1, base + 2, base + 3);
    }
    m->recalculateNormals();
    return m;
}

// Three to five trunks lean outwards from near the origin, each splitting once into two or three
// thinner forks. Branches are built depth first from one random state, so the draws of one shape
// those after it.
MeshPtr coral(float radius, std::uint32_t seed) {
    auto m = std::make_shared<Mesh>();
    m->name = "Coral";
    std::uint32_t state = seed * 2246822519u + 11u;
    constexpr int kSides = 5;
    // One tapering tube from `from` along `dir`, `length` long, `r0` to `r1` thick; tips fork again.
    std::function<void(Vec3, Vec3, float, float, int)> branch = [&](Vec3 from, Vec3 dir, float length,
                                                                    float r0, int depth) {
        // Any direction across the branch will do as a start, but the cross product with the y
        // axis vanishes for an upright branch, so steep ones use the x axis instead.
        const Vec3 side = normalized(glm::cross(dir, std::abs(dir.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
        const Vec3 other = glm::cross(dir, side);
        const float r1 = r0 * 0.65f;
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (int ring = 0; ring < 2; ++ring) {
            const Vec3 c = from + dir * (length * static_cast<float>(ring));
            const float r = ring == 0 ? r0 : r1;
            // Dark at the foot and paler outwards: a trunk (depth 1) ends at 1.2 and a fork (depth
            // 0) at 1.3.
            const float pale = ring == 0 ? 0.85f : 1.0f + 0.1f * static_cast<float>(3 - depth);
            for (int k = 0; k < kSides; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / kSides;
                m->positions.push_back(c + (side * std::cos(a) + other * std::sin(a)) * r);
                m->uvs.push_back({static_cast<float>(k) / kSides, static_cast<float>(ring)});
                m->colors.push_back({pale, pale, pale, 1.0f});
            }
        }
        for (int k = 0; k < kSides; ++k) {
            // The last side wraps back to the ring's first vertex: with k = 4 the neighbour is (4
            // + 1) % 5 = 0.
            const auto a = base + static_cast<std::uint32_t>(k),
                       b = base + static_cast<std::uint32_t>((k + 1) % kSides);
            addQuad(*m, a, b, b + kSides, a + kSides);
        }
        // A cap on the tip.
        const auto tip = static_cast<std::uint32_t>(m->positions.size());
        // Stands beyond the end by the tube's radius there, giving a blunt point. Trunks get one
        // as well, at the spot their forks start from.
        m->positions.push_back(from + dir * (length + r1));
        m->uvs.push_back({0.5f, 1.0f});
        m->colors.push_back({1.2f, 1.2f, 1.2f, 1.0f});
        for (int k = 0; k < kSides; ++k) {
            const auto a = base + kSides + static_cast<std::uint32_t>(k);
            const auto b = base + kSides + static_cast<std::uint32_t>((k + 1) % kSides);
            m->indices.insert(m->indices.end(), {a, tip, b});
        }
        // Ends the recursion. Trunks start at depth 1, so their forks arrive here with 0 and split
        // no further.
        if (depth == 0) return;
        const Vec3 end = from + dir * length;
        const int forks = 2 + static_cast<int>(unit(state) * 2.0f);
        for (int f = 0; f < forks; ++f) {
            const float a = unit(state) * 6.2831853f;
            const Vec3 out =
                normalized(dir + (side * std::cos(a) + other * std::sin(a)) * 0.7f + Vec3(0, 0.3f, 0));
            // A fork starts where its parent ends and with the parent's end thickness, so the
            // joint does not step; its length is 0.6 to 0.8 of the parent's.
            branch(end, out, length * (0.6f + 0.2f * unit(state)), r1, depth - 1);
        }
    };
    const int trunks = 3 + static_cast<int>(unit(state) * 3.0f);
    for (int i = 0; i < trunks; ++i) {
        const float a = unit(state) * 6.2831853f, spread = 0.3f + unit(state) * 0.5f;
        const Vec3 dir = normalized(Vec3(std::cos(a) * spread, 1.0f, std::sin(a) * spread));
        // The foot is moved off the centre at the same angle as the lean, so the trunks spread
        // apart instead of crossing.
        branch(Vec3(std::cos(a), 0.0f, std::sin(a)) * radius * 0.15f, dir, radius * 0.6f, radius * 0.12f, 1);
    }
    m->recalculateNormals();
    return m;
}

namespace {

// `count` quads for a shader that places them itself: each quad's four corners share their position
// and colour (from `place`), their uvs being the corners of `corners`.
MeshPtr placedQuads(const char* name, int count, std::uint32_t state, std::array<Vec2, 4> corners,
                    const std::function<std::pair<Vec3, Color>(std::uint32_t&)>& place) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    for (int i = 0; i < count; ++i) {
        // Called once per quad, not per corner, so that the four corners agree. It advances the
        // state, which therefore carries on from one quad to the next.
        const auto [at, look] = place(state);
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (const Vec2 corner : corners) {
            m->positions.push_back(at);
            // The four corners coincide and the stored quad has no area, so no normal could be
            // computed from it; a fixed upward one is written instead.
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back(corner);
            m->colors.push_back(look);
        }
        addQuad(*m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

}  // namespace

MeshPtr sunShafts(int count, std::uint32_t seed) {
    return placedQuads("SunShafts", count, seed * 747796405u + 3u,
                       {Vec2(-1, 0), Vec2(1, 0), Vec2(1, 1), Vec2(-1, 1)}, [](std::uint32_t& state) {
                           // Values inside braces are evaluated from left to right, which fixes
                           // which draw goes to which component. As plain function arguments their
                           // order would be up to the compiler.
                           const Vec3 top{unit(state), 0.0f, unit(state)};
                           return std::pair{top, Color{unit(state), unit(state), unit(state), unit(state)}};
                       });
}

MeshPtr marineSnow(int count, std::uint32_t seed) {
    return placedQuads("MarineSnow", count, seed * 2891336453u + 5u,
                       {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}, [](std::uint32_t& state) {
                           // Positions fill a unit cube, here with a random height too, and only
                           // the first two colour channels carry random values.
                           const Vec3 at{unit(state), unit(state), unit(state)};
                           return std::pair{at, Color{unit(state), unit(state), 0.0f, 1.0f}};
                       });
}

// A small fish one unit long along z, snout at +0.5 and tail tips at -0.5. The snout must be added
// first and the rings right after it, since the index formula below counts on that order.
MeshPtr schoolFish() {
    auto m = std::make_shared<Mesh>();
    m->name = "SchoolFish";
    // Clockwise seen from the side `outward` points to.
    auto face = [&m](std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        // Only the sign of the dot product counts, so `outward` may be a rough direction of any
        // length as long as it leans to the right side.
        const Vec3 e1 = m->positions[b] - m->positions[a], e2 = m->positions[c] - m->positions[a];
        if (glm::dot(glm::cross(e1, e2), outward) > 0.0f)
            m->indices.insert(m->indices.end(), {a, b, c});
        else
            m->indices.insert(m->indices.end(), {a, c, b});
    };
    const engine::Color back{0.3f, 0.38f, 0.46f, 1.0f}, flank{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color fin{0.62f, 0.66f, 0.7f, 1.0f};

    // The body: rings from just behind the snout to the narrow root of the tail.
    const int rings = 9, segments = 10;
    const float snout = 0.5f, tailRoot = -0.26f;
    // The skin's u runs from the tail's tips to the snout, its v from the belly to the back, so that it
    // wraps round the body without a seam.
    auto add = [&m](Vec3 p, engine::Color c, float v) {
        m->positions.push_back(p);
        m->colors.push_back(c);
        m->uvs.push_back({p.z + 0.5f, v});
    };
    add({0.0f, 0.0f, snout}, {0.7f, 0.74f, 0.78f, 1.0f}, 0.5f);
    for (int r = 1; r <= rings; ++r) {
        const float t = static_cast<float>(r) / rings;
        // Deepest a little ahead of the middle, down to an eighth at the tail's root.
        const float profile = 1.95f * std::sqrt(t) * std::pow(1.0f - t, 0.6f) + 0.12f * t;
        const float z = snout + (tailRoot - snout) * t;
        for (int k = 0; k < segments; ++k) {
            const float a = static_cast<float>(k) / segments * 6.2831853f;
            const float up = std::cos(a);
            // Blends from the flank's colour to the back's while `up` goes from 0.05 to 0.55, so
            // the lower half keeps the pale flank.
            const float dark = smooth(std::clamp((up - 0.05f) / 0.5f, 0.0f, 1.0f));
            add({0.045f * profile * std::sin(a), 0.1f * profile * up, z}, engine::lerp(flank, back, dark),
                0.5f + 0.5f * up);
        }
    }
    auto ring = [](int r, int k) {  // a constant needs no capture (clang warns on one)
        // Ring numbers start at 1 because vertex 0 is the snout, and k wraps round: ring 2, k = 3
        // is vertex 14, and k = 10 is the same vertex as k = 0.
        return static_cast<std::uint32_t>(1 + (r - 1) * segments + (k % segments));
    };
    // Outward from the body's axis, through the middle of two vertices.
    auto sideways = [&m](std::uint32_t a, std::uint32_t b) {
        // The sum points the same way as the middle, so it need not be halved; dropping z leaves
        // the direction straight away from the axis.
        return (m->positions[a] + m->positions[b]) * Vec3(1.0f, 1.0f, 0.0f);
    };
    for (int k = 0; k < segments; ++k)
        face(0, ring(1, k), ring(1, k + 1), sideways(ring(1, k), ring(1, k + 1)) + Vec3(0.0f, 0.0f, 0.1f));
    for (int r = 1; r < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            // Both triangles share the diagonal between these two vertices, so one outward
            // direction serves them both.
            const Vec3 out = sideways(ring(r, k), ring(r + 1, k + 1));
            face(ring(r, k), ring(r, k + 1), ring(r + 1, k + 1), out);
            face(ring(r, k), ring(r + 1, k + 1), ring(r + 1, k), out);
        }
    // The last ring closes on the tail's root.
    const auto root = static_cast<std::uint32_t>(m->positions.size());
    add({0.0f, 0.0f, tailRoot - 0.02f}, fin, 0.5f);
    for (int k = 0; k < segments; ++k)
        face(ring(rings, k), ring(rings, k + 1), root, Vec3(0.0f, 0.0f, -1.0f));

    // The forked tail: a flat fin in the body's plane, each side with vertices of its own so that both
    // are lit.
    const Vec3 tail[5] = {
        {0.0f, 0.025f, tailRoot + 0.02f},  {0.0f, 0.14f, -0.5f}, {0.0f, 0.0f, -0.4f}, {0.0f, -0.14f, -0.5f},
        {0.0f, -0.025f, tailRoot + 0.02f},
    };
    for (const float side : {1.0f, -1.0f}) {
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (const Vec3& p : tail)
            add(p, fin, 0.5f + p.y / 0.28f);
        const Vec3 out(side, 0.0f, 0.0f);
        face(base, base + 1, base + 2, out);
        // The middle triangle between the lobes, from the root's two points to the notch. The ones
        // before and after it are the upper and the lower lobe.
        face(base, base + 2, base + 4, out);
        face(base + 4, base + 2, base + 3, out);
    }
    m->recalculateNormals();
    // A silver flank is a mirror of the bright water above: the normals lean up, so that the fish shines
    // in the sun from every side instead of showing the sun its back alone.
    for (Vec3& n : m->normals)
        n = engine::normalized(n + Vec3(0.0f, 1.2f, 0.0f));
    return m;
}

}  // namespace content::meshes
