#include "schools/NeighbourSums.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace schools {

using engine::Vec3;

namespace {

// Four floats in one register: a member (position and speed), the running sums, or one coordinate of
// four members.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));  // a mask: all ones or zero in each lane

F4 load(const Member& m) {
    F4 v;
    std::memcpy(&v, &m, sizeof v);
    return v;
}

F4 splat(float x) {
    return F4{x, x, x, x};
}

// One bit a lane.
unsigned bitsOf(I4 mask) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<F4>(mask)));
#else
    return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
#endif
}

// Whether each of four members is present, as a mask; a word of four bytes all non-zero needs no more.
I4 presentMask(const std::uint8_t* present) {
    std::uint32_t word;
    std::memcpy(&word, present, sizeof word);
    if (((word - 0x01010101u) & ~word & 0x80808080u) == 0) return ~I4{};
    return I4{present[0], present[1], present[2], present[3]} != 0;
}

// The sums as the rules run them up, member after member in school order.
struct Running {
    F4 centre;  // its fourth float sums the speeds
    F4 avoid = {0.0f, 0.0f, 0.0f, 0.0f};
    int count = 0;

    explicit Running(Vec3 goal) : centre{goal.x, goal.y, goal.z, 0.0f} {}

    NeighbourSums result() const {
        return {Vec3(centre[0], centre[1], centre[2]), Vec3(avoid[0], avoid[1], avoid[2]), centre[3], count};
    }
};

// The squared gap from p to a member, as detail::squaredGap adds it.
float squaredGap(const Member& m, F4 p4) {
    const F4 d = load(m) - p4;
    const F4 sq = d * d;
    return sq[0] + sq[1] + sq[2];
}

}  // namespace

NeighbourSums sumNeighbours(const Members& members, int self, Vec3 p, Vec3 goal, float radius,
                            float avoidRadius) {
    const Reach within(radius), closer(avoidRadius, true);
    const F4 p4 = {p.x, p.y, p.z, 0.0f};
    Running sums(goal);
    const int n = static_cast<int>(members.list.size());
    const Member* list = members.list.data();
    const std::uint8_t* present = members.present.data();

    // First the members in reach, and those too close, as bits of a word, sixty-four members at a time;
    // then the sums over the bits in school order. Four squared gaps at a time come from the same
    // subtractions, products and sums in the same order as one at a time.
    const F4 px = splat(p.x), py = splat(p.y), pz = splat(p.z);
    const F4 inBelow = splat(within.sureIn()), inAbove = splat(within.sureOut());
    const F4 nearBelow = splat(closer.sureIn()), nearAbove = splat(closer.sureOut());
    for (int base = 0; base < n; base += 64) {
        const int end = n - base < 64 ? n : base + 64;
        std::uint64_t in = 0, near = 0, edge = 0;
        int j = base;
        for (; j + 4 <= end; j += 4) {
            const F4 v0 = load(list[j]), v1 = load(list[j + 1]), v2 = load(list[j + 2]),
                     v3 = load(list[j + 3]);
            const F4 xy01 = __builtin_shufflevector(v0, v1, 0, 4, 1, 5);
            const F4 xy23 = __builtin_shufflevector(v2, v3, 0, 4, 1, 5);
            const F4 zs01 = __builtin_shufflevector(v0, v1, 2, 6, 3, 7);
            const F4 zs23 = __builtin_shufflevector(v2, v3, 2, 6, 3, 7);
            const F4 dx = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5) - px;
            const F4 dy = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7) - py;
            const F4 dz = __builtin_shufflevector(zs01, zs23, 0, 1, 4, 5) - pz;
            const F4 d2 = dx * dx + dy * dy + dz * dz;
            const I4 sureIn = d2 < inBelow, sureNear = d2 < nearBelow;
            const int at = j - base;
            in |= static_cast<std::uint64_t>(bitsOf(sureIn & presentMask(present + j))) << at;
            near |= static_cast<std::uint64_t>(bitsOf(sureNear)) << at;
            edge |= static_cast<std::uint64_t>(
                        bitsOf(((d2 <= inAbove) & ~sureIn) | ((d2 <= nearAbove) & ~sureNear)))
                    << at;
        }
        for (; j < end; ++j) {
            const float d2 = squaredGap(list[j], p4);
            const std::uint64_t bit = std::uint64_t{1} << (j - base);
            in |= (d2 < within.sureIn() && present[j]) ? bit : 0;
            near |= d2 < closer.sureIn() ? bit : 0;
            edge |= ((d2 <= within.sureOut() && !(d2 < within.sureIn())) ||
                     (d2 <= closer.sureOut() && !(d2 < closer.sureIn())))
                        ? bit
                        : 0;
        }
        // Within a hair of either radius, the distance itself decides.
        for (std::uint64_t e = edge; e != 0; e &= e - 1) {
            const int k = std::countr_zero(e);
            const Vec3& other = list[base + k].position;
            const float d2 = squaredGap(list[base + k], p4);
            const bool isIn = present[base + k] && within.holds(d2, p, other);
            const std::uint64_t bit = std::uint64_t{1} << k;
            in = isIn ? in | bit : in & ~bit;
            near = isIn && closer.holds(d2, p, other) ? near | bit : near & ~bit;
        }
        if (self >= base && self < end) in &= ~(std::uint64_t{1} << (self - base));
        near &= in;
        // In school order, as the rules add them.
        for (std::uint64_t b = in; b != 0; b &= b - 1)
            sums.centre += load(list[base + std::countr_zero(b)]);
        for (std::uint64_t b = near; b != 0; b &= b - 1)
            sums.avoid += p4 - load(list[base + std::countr_zero(b)]);
        sums.count += std::popcount(in);
    }
    return sums.result();
}

NeighbourSums sumNeighbours(NeighbourGrid& grid, const Members& members, int self, Vec3 p, Vec3 goal,
                            float radius, float avoidRadius) {
    const Reach closer(avoidRadius, true);
    const F4 p4 = {p.x, p.y, p.z, 0.0f};
    Running sums(goal);
    const Member* list = members.list.data();
    grid.forEachNeighbour(members, self, p, radius, [&](int j) {
        const F4 v = load(list[j]);
        sums.centre += v;
        if (closer.holds(squaredGap(list[j], p4), p, list[j].position)) sums.avoid += p4 - v;
        ++sums.count;
    });
    return sums.result();
}

}  // namespace schools
