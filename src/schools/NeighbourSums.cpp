#include "schools/NeighbourSums.h"

#include <cstdint>
#include <cstring>

namespace schools {

using engine::Vec3;

namespace {

// Four floats in one register: a member (position and speed), the running sums, or one coordinate of
// four members.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));  // a mask: all ones or zero in each lane

constexpr F4 kMinusZero = {-0.0f, -0.0f, -0.0f, -0.0f};

F4 load(const Member& m) {
    F4 v;
    std::memcpy(&v, &m, sizeof v);
    return v;
}

F4 splat(float x) {
    return F4{x, x, x, x};
}

template <int k>
I4 lane(I4 mask) {
    return __builtin_shufflevector(mask, mask, k, k, k, k);
}

// One bit a lane.
unsigned bitsOf(I4 mask) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<F4>(mask)));
#else
    return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
#endif
}

bool any(I4 mask) {
    return bitsOf(mask) != 0;
}

// Whether each of four members is present, as a mask; a word of four bytes all non-zero needs no more.
I4 presentMask(const std::uint8_t* present) {
    std::uint32_t word;
    std::memcpy(&word, present, sizeof word);
    if (((word - 0x01010101u) & ~word & 0x80808080u) == 0) return ~I4{};
    return I4{present[0], present[1], present[2], present[3]} != 0;
}

I4 whether(bool b) {
    return I4{} - static_cast<int>(b);
}

F4 pick(I4 mask, F4 yes, F4 no) {
    return reinterpret_cast<F4>((reinterpret_cast<I4>(yes) & mask) | (reinterpret_cast<I4>(no) & ~mask));
}

// The sums as the rules run them up, member after member in school order. A member is added under a
// mask: one left out adds minus zero, which leaves every float as it was, to the bit.
struct Running {
    F4 centre;  // its fourth float sums the speeds
    F4 avoid = {0.0f, 0.0f, 0.0f, 0.0f};
    int count = 0;

    explicit Running(Vec3 goal) : centre{goal.x, goal.y, goal.z, 0.0f} {}

    // `away` is (the fish's position - the member's).
    void add(F4 member, F4 away, I4 in, I4 near) {
        centre += pick(in, member, kMinusZero);
        avoid += pick(near, away, kMinusZero);
    }
    NeighbourSums result() const {
        return {Vec3(centre[0], centre[1], centre[2]), Vec3(avoid[0], avoid[1], avoid[2]), centre[3], count};
    }
};

// One member, `in` or not by what the caller knows of it (and, if `check`, its distance too).
template <bool kCheck>
void addOne(Running& sums, const Member& m, F4 p4, const Vec3& p, const Reach& within, const Reach& closer,
            bool in) {
    const F4 v = load(m);
    const F4 d = v - p4;
    const F4 sq = d * d;
    const float d2 = sq[0] + sq[1] + sq[2];  // as detail::squaredGap(p, m.position) adds them
    if constexpr (kCheck) in = in && within.holds(d2, p, m.position);
    sums.add(v, p4 - v, whether(in), whether(in && closer.holds(d2, p, m.position)));
    sums.count += in;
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

    // Four members at a time: their squared gaps side by side, from the same subtractions, products
    // and sums in the same order as one at a time, then each added under its own mask.
    const F4 px = splat(p.x), py = splat(p.y), pz = splat(p.z);
    const F4 inBelow = splat(within.sureIn()), inAbove = splat(within.sureOut());
    const F4 nearBelow = splat(closer.sureIn()), nearAbove = splat(closer.sureOut());
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const F4 v0 = load(list[j]), v1 = load(list[j + 1]), v2 = load(list[j + 2]), v3 = load(list[j + 3]);
        const F4 xy01 = __builtin_shufflevector(v0, v1, 0, 4, 1, 5);
        const F4 xy23 = __builtin_shufflevector(v2, v3, 0, 4, 1, 5);
        const F4 zs01 = __builtin_shufflevector(v0, v1, 2, 6, 3, 7);
        const F4 zs23 = __builtin_shufflevector(v2, v3, 2, 6, 3, 7);
        const F4 dx = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5) - px;
        const F4 dy = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7) - py;
        const F4 dz = __builtin_shufflevector(zs01, zs23, 0, 1, 4, 5) - pz;
        const F4 d2 = dx * dx + dy * dy + dz * dz;

        I4 ok = presentMask(present + j);
        if (static_cast<unsigned>(self - j) < 4u) [[unlikely]]
            ok[self - j] = 0;
        I4 in = (d2 < inBelow) & ok;
        I4 near = (d2 < nearBelow) & in;
        if (any(((d2 <= inAbove) & ~(d2 < inBelow)) | ((d2 <= nearAbove) & ~(d2 < nearBelow)))) [[unlikely]] {
            for (int k = 0; k < 4; ++k) {
                const Vec3& other = list[j + k].position;
                in[k] = -static_cast<int>(ok[k] != 0 && within.holds(d2[k], p, other));
                near[k] = -static_cast<int>(in[k] != 0 && closer.holds(d2[k], p, other));
            }
        }
        // Adding minus zero changes nothing, so whole blocks in or out skip the masks, to the same bits.
        const unsigned inBits = bitsOf(in);
        if (inBits == 0xFu) {
            sums.centre += v0;
            sums.centre += v1;
            sums.centre += v2;
            sums.centre += v3;
        } else if (inBits != 0u) {
            sums.centre += pick(lane<0>(in), v0, kMinusZero);
            sums.centre += pick(lane<1>(in), v1, kMinusZero);
            sums.centre += pick(lane<2>(in), v2, kMinusZero);
            sums.centre += pick(lane<3>(in), v3, kMinusZero);
        }
        if (any(near)) {
            sums.avoid += pick(lane<0>(near), p4 - v0, kMinusZero);
            sums.avoid += pick(lane<1>(near), p4 - v1, kMinusZero);
            sums.avoid += pick(lane<2>(near), p4 - v2, kMinusZero);
            sums.avoid += pick(lane<3>(near), p4 - v3, kMinusZero);
        }
        static constexpr int kLanesIn[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
        sums.count += kLanesIn[inBits];
    }
    for (; j < n; ++j)
        addOne<true>(sums, list[j], p4, p, within, closer, present[j] && j != self);
    return sums.result();
}

NeighbourSums sumNeighbours(NeighbourGrid& grid, const Members& members, int self, Vec3 p, Vec3 goal,
                            float radius, float avoidRadius) {
    const Reach within(radius), closer(avoidRadius, true);
    const F4 p4 = {p.x, p.y, p.z, 0.0f};
    Running sums(goal);
    const Member* list = members.list.data();
    grid.forEachNeighbour(members, self, p, radius,
                          [&](int j) { addOne<false>(sums, list[j], p4, p, within, closer, true); });
    return sums.result();
}

}  // namespace schools
