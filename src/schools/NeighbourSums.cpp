#include "schools/NeighbourSums.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace schools {

using engine::Vec3;

namespace {

constexpr int kLanes = Members::kBlock;
static_assert(kLanes == 8, "sumLanes adds eight lanes");

// The sums lane by lane, as both searches run them up.
struct Lanes {
    float x[kLanes] = {}, y[kLanes] = {}, z[kLanes] = {}, speed[kLanes] = {};
    float avoidX[kLanes] = {}, avoidY[kLanes] = {}, avoidZ[kLanes] = {};  // (neighbour - p)
    int count = 0;

    NeighbourSums result(Vec3 goal) const {
        NeighbourSums r;
        r.count = count;
        r.centre = goal;
        if (count == 0) return r;
        r.centre += Vec3(sumLanes(x), sumLanes(y), sumLanes(z));
        r.speed = sumLanes(speed);
        // 0 - t is -t exactly, and a plain zero where nothing pushed.
        r.avoid = Vec3(0.0f - sumLanes(avoidX), 0.0f - sumLanes(avoidY), 0.0f - sumLanes(avoidZ));
        return r;
    }
};

// Four floats, or four lane masks (all ones or zero), in one register; with AVX2, eight. A block of
// eight members is two registers or one, with the same lanes and the same adds either way.
using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

// One bit a lane.
inline unsigned bitsOf(I4 mask) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<F4>(mask)));
#else
    return (mask[0] & 1u) | (mask[1] & 2u) | (mask[2] & 4u) | (mask[3] & 8u);
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
#define APNEA_SCHOOLS_AVX2 1
using F8 = float __attribute__((vector_size(32)));
using I8 = std::int32_t __attribute__((vector_size(32)));

// Eight lanes' bits in one instruction, inlined into the AVX2 copies only.
[[gnu::target("avx2")]] inline unsigned bitsOf(I8 mask) {
    return static_cast<unsigned>(__builtin_ia32_movmskps256(reinterpret_cast<F8>(mask)));
}
#endif

// One bit a lane of a mask of W lanes, in the templates below.
#define LANE_BITS(mask) bitsOf(mask)

// Checking every pair, W members to a register (F and I of W floats and masks).
template <class F, class I, int W>
[[gnu::always_inline]] inline void sumEveryPair(const Members& members, int self, Vec3 p, float radius,
                                                float avoidRadius, Lanes& lanes) {
    constexpr int kParts = kLanes / W;
    const Reach within(radius), closer(avoidRadius, true);
    const int n = members.count;
    const F px = F{} + p.x, py = F{} + p.y, pz = F{} + p.z;
    const F inBelow = F{} + within.sureIn(), inAbove = F{} + within.sureOut();
    const F nearBelow = F{} + closer.sureIn(), nearAbove = F{} + closer.sureOut();
    F cx[kParts] = {}, cy[kParts] = {}, cz[kParts] = {}, cs[kParts] = {};
    F ax[kParts] = {}, ay[kParts] = {}, az[kParts] = {};
    I counted[kParts] = {};
    // Eight members a pass, no branch for the clear cases: the squared gaps from the same subtractions,
    // products and sums in the same order as detail::squaredGap; those out of reach add a zero.
    const float *xs = members.x, *ys = members.y, *zs = members.z, *speeds = members.speed;
    const std::int32_t* presents = members.present;
    I laneBit;
    for (int k = 0; k < W; ++k)
        laneBit[k] = 1 << k;
    for (int base = 0; base < n; base += kLanes) {
        for (int h = 0; h < kParts; ++h) {
            const int at = base + W * h;
            F x, y, z, s;
            I present;
            std::memcpy(&x, xs + at, sizeof x);
            std::memcpy(&y, ys + at, sizeof y);
            std::memcpy(&z, zs + at, sizeof z);
            std::memcpy(&s, speeds + at, sizeof s);
            std::memcpy(&present, presents + at, sizeof present);
            const F dx = x - px, dy = y - py, dz = z - pz;
            const F d2 = dx * dx + dy * dy + dz * dz;
            const I sureIn = d2 < inBelow, sureNear = d2 < nearBelow;
            I in = sureIn & present;
            I near = sureNear;
            const unsigned edge = LANE_BITS(((d2 <= inAbove) & ~sureIn) | ((d2 <= nearAbove) & ~sureNear));
            const unsigned mine = self >= at && self < at + W ? 1u << (self - at) : 0u;
            if ((edge | mine) != 0) [[unlikely]] {
                // Within a hair of either radius the distance itself decides; the asking fish is no
                // neighbour of itself. The lanes are set through bits, which keeps the masks in registers.
                unsigned inBits = LANE_BITS(in), nearBits = LANE_BITS(near);
                for (unsigned b = edge | mine; b != 0; b &= b - 1) {
                    const int k = std::countr_zero(b);
                    const int j = at + k;
                    const Vec3 other = members.position(j);
                    float gap2;
                    std::memcpy(&gap2, reinterpret_cast<const float*>(&d2) + k, sizeof gap2);
                    const bool isIn = j != self && presents[j] != 0 && within.holds(gap2, p, other);
                    const bool isNear = isIn && closer.holds(gap2, p, other);
                    inBits = isIn ? inBits | (1u << k) : inBits & ~(1u << k);
                    nearBits = isNear ? nearBits | (1u << k) : nearBits & ~(1u << k);
                }
                in = (laneBit & static_cast<std::int32_t>(inBits)) != 0;
                near = (laneBit & static_cast<std::int32_t>(nearBits)) != 0;
            }
            counted[h] -= in;
            cx[h] += (F)((I)x & in);
            cy[h] += (F)((I)y & in);
            cz[h] += (F)((I)z & in);
            cs[h] += (F)((I)s & in);
            near &= in;
            // Pushes are rare: a block with none skips them.
            if (LANE_BITS(near) != 0) {
                ax[h] += (F)((I)dx & near);
                ay[h] += (F)((I)dy & near);
                az[h] += (F)((I)dz & near);
            }
        }
    }
    std::memcpy(lanes.x, cx, sizeof cx);
    std::memcpy(lanes.y, cy, sizeof cy);
    std::memcpy(lanes.z, cz, sizeof cz);
    std::memcpy(lanes.speed, cs, sizeof cs);
    std::memcpy(lanes.avoidX, ax, sizeof ax);
    std::memcpy(lanes.avoidY, ay, sizeof ay);
    std::memcpy(lanes.avoidZ, az, sizeof az);
    for (int h = 0; h < kParts; ++h)
        for (int k = 0; k < W; ++k)
            lanes.count += counted[h][k];
}

// Every member's sums at once, W members to a register. Row j meets the members after it, k > j: what
// each k adds to j goes into j's lanes (k % 8), as sumEveryPair adds it, and what j adds to each k into
// k's lane j % 8, kept lane by lane in `columns` (seven quantities, eight lanes, a column a member)
// until row k starts from them. So each member's lanes take the members before it, then those after,
// in school order.
template <class F, class I, int W>
[[gnu::always_inline]] inline void sumEveryRow(const Members& members, float radius, float avoidRadius,
                                               float* columns, std::int32_t* counts, Lanes* rows) {
    constexpr int kParts = kLanes / W;
    const Reach within(radius), closer(avoidRadius, true);
    const int n = members.count;
    const int stride = (n + kLanes - 1) / kLanes * kLanes;
    float* column[7][kLanes];
    for (int q = 0; q < 7; ++q)
        for (int l = 0; l < kLanes; ++l)
            column[q][l] = columns + (q * kLanes + l) * stride;
    const float *xs = members.x, *ys = members.y, *zs = members.z, *speeds = members.speed;
    const std::int32_t* presents = members.present;
    I laneIndex;
    for (int k = 0; k < W; ++k)
        laneIndex[k] = k;
    for (int j = 0; j < n; ++j) {
        if (presents[j] == 0) continue;
        const Vec3 p(xs[j], ys[j], zs[j]);
        const F px = F{} + p.x, py = F{} + p.y, pz = F{} + p.z, ps = F{} + speeds[j];
        const F inBelow = F{} + within.sureIn(), inAbove = F{} + within.sureOut();
        const F nearBelow = F{} + closer.sureIn(), nearAbove = F{} + closer.sureOut();
        // Row j's lanes start from what the members before it gave.
        F cx[kParts], cy[kParts], cz[kParts], cs[kParts], ax[kParts], ay[kParts], az[kParts];
        F* const sums[7] = {cx, cy, cz, cs, ax, ay, az};
        for (int q = 0; q < 7; ++q)
            for (int h = 0; h < kParts; ++h)
                for (int k = 0; k < W; ++k)
                    sums[q][h][k] = column[q][h * W + k][j];
        I counted[kParts] = {};
        const int lane = j % kLanes;
        float *colX = column[0][lane], *colY = column[1][lane], *colZ = column[2][lane],
              *colS = column[3][lane], *colAX = column[4][lane], *colAY = column[5][lane],
              *colAZ = column[6][lane];
        for (int base = (j + 1) / kLanes * kLanes; base < n; base += kLanes) {
            for (int h = 0; h < kParts; ++h) {
                const int at = base + W * h;
                if (at + W <= j + 1) continue;  // members up to j were met in their own rows
                F x, y, z, s;
                I present;
                std::memcpy(&x, xs + at, sizeof x);
                std::memcpy(&y, ys + at, sizeof y);
                std::memcpy(&z, zs + at, sizeof z);
                std::memcpy(&s, speeds + at, sizeof s);
                std::memcpy(&present, presents + at, sizeof present);
                const F dx = x - px, dy = y - py, dz = z - pz;
                const F d2 = dx * dx + dy * dy + dz * dz;
                const I after = (laneIndex + at) > j;
                const I sureIn = d2 < inBelow, sureNear = d2 < nearBelow;
                I in = sureIn & present & after;
                I near = sureNear;
                const unsigned edge = LANE_BITS(
                    (((d2 <= inAbove) & ~sureIn) | ((d2 <= nearAbove) & ~sureNear)) & present & after);
                if (edge != 0) [[unlikely]] {
                    unsigned inBits = LANE_BITS(in), nearBits = LANE_BITS(near);
                    for (unsigned b = edge; b != 0; b &= b - 1) {
                        const int k = std::countr_zero(b);
                        const Vec3 other = members.position(at + k);
                        float gap2;
                        std::memcpy(&gap2, reinterpret_cast<const float*>(&d2) + k, sizeof gap2);
                        const bool isIn = within.holds(gap2, p, other);
                        const bool isNear = isIn && closer.holds(gap2, p, other);
                        inBits = isIn ? inBits | (1u << k) : inBits & ~(1u << k);
                        nearBits = isNear ? nearBits | (1u << k) : nearBits & ~(1u << k);
                    }
                    const I bit = (I{} + 1) << laneIndex;
                    in = (bit & static_cast<std::int32_t>(inBits)) != 0;
                    near = (bit & static_cast<std::int32_t>(nearBits)) != 0;
                }
                if (LANE_BITS(in) == 0) continue;
                counted[h] -= in;
                cx[h] += (F)((I)x & in);
                cy[h] += (F)((I)y & in);
                cz[h] += (F)((I)z & in);
                cs[h] += (F)((I)s & in);
                // And j into each k's lane j % 8.
                I count;
                std::memcpy(&count, counts + at, sizeof count);
                count -= in;
                std::memcpy(counts + at, &count, sizeof count);
                // `v` into the columns of the block's members, where `mask` holds.
                const auto add = [&](float* to, const F& v, const I& mask) {
                    F t;
                    std::memcpy(&t, to + at, sizeof t);
                    t += (F)((I)v & mask);
                    std::memcpy(to + at, &t, sizeof t);
                };
                add(colX, px, in);
                add(colY, py, in);
                add(colZ, pz, in);
                add(colS, ps, in);
                near &= in;
                if (LANE_BITS(near) != 0) {
                    ax[h] += (F)((I)dx & near);
                    ay[h] += (F)((I)dy & near);
                    az[h] += (F)((I)dz & near);
                    // For k, j - k: the same gap the other way, exactly.
                    const F ux = -dx, uy = -dy, uz = -dz;
                    add(colAX, ux, near);
                    add(colAY, uy, near);
                    add(colAZ, uz, near);
                }
            }
        }
        Lanes& row = rows[j];
        std::memcpy(row.x, cx, sizeof cx);
        std::memcpy(row.y, cy, sizeof cy);
        std::memcpy(row.z, cz, sizeof cz);
        std::memcpy(row.speed, cs, sizeof cs);
        std::memcpy(row.avoidX, ax, sizeof ax);
        std::memcpy(row.avoidY, ay, sizeof ay);
        std::memcpy(row.avoidZ, az, sizeof az);
        row.count = counts[j];
        for (int h = 0; h < kParts; ++h)
            for (int k = 0; k < W; ++k)
                row.count += counted[h][k];
    }
}

#if defined(APNEA_SCHOOLS_AVX2)
[[gnu::target("avx2")]] void sumEveryPairAvx2(const Members& members, int self, Vec3 p, float radius,
                                              float avoidRadius, Lanes& lanes) {
    sumEveryPair<F8, I8, 8>(members, self, p, radius, avoidRadius, lanes);
    // Back to the plain SSE the rest of the program runs: with the registers' upper halves left in use,
    // every SSE instruction after would wait on them.
    __builtin_ia32_vzeroupper();
}

[[gnu::target("avx2")]] void sumEveryRowAvx2(const Members& members, float radius, float avoidRadius,
                                             float* columns, std::int32_t* counts, Lanes* rows) {
    sumEveryRow<F8, I8, 8>(members, radius, avoidRadius, columns, counts, rows);
    __builtin_ia32_vzeroupper();
}

// Before main: the processor's features are read first, whichever static initialiser runs first.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
bool wideLanes = kHasAvx2;
#endif

}  // namespace

bool detail::useWideLanes(bool on) {
#if defined(APNEA_SCHOOLS_AVX2)
    const bool was = wideLanes;
    wideLanes = on && kHasAvx2;
    return was;
#else
    (void)on;
    return false;
#endif
}

NeighbourSums sumNeighbours(const Members& members, int self, Vec3 p, Vec3 goal, float radius,
                            float avoidRadius) {
    Lanes lanes;
#if defined(APNEA_SCHOOLS_AVX2)
    if (wideLanes) {
        sumEveryPairAvx2(members, self, p, radius, avoidRadius, lanes);
        return lanes.result(goal);
    }
#endif
    sumEveryPair<F4, I4, 4>(members, self, p, radius, avoidRadius, lanes);
    return lanes.result(goal);
}

void sumEveryMembersNeighbours(const Members& members, Vec3 goal, float radius, float avoidRadius,
                               std::vector<NeighbourSums>& out) {
    const int n = members.count;
    const int stride = (n + kLanes - 1) / kLanes * kLanes;
    // Scratch kept between calls: a school asks every frame.
    thread_local std::vector<float> columns;
    thread_local std::vector<std::int32_t> counts;
    thread_local std::vector<Lanes> rows;
    columns.assign(static_cast<std::size_t>(7 * kLanes * stride), 0.0f);
    counts.assign(static_cast<std::size_t>(stride), 0);
    rows.assign(static_cast<std::size_t>(n), Lanes{});
#if defined(APNEA_SCHOOLS_AVX2)
    if (wideLanes)
        sumEveryRowAvx2(members, radius, avoidRadius, columns.data(), counts.data(), rows.data());
    else
#endif
        sumEveryRow<F4, I4, 4>(members, radius, avoidRadius, columns.data(), counts.data(), rows.data());
    out.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        out[j] = members.present[j] != 0 ? rows[j].result(goal) : NeighbourSums{goal, Vec3(0.0f), 0.0f, 0};
}

NeighbourSums sumNeighbours(NeighbourGrid& grid, const Members& members, int self, Vec3 p, Vec3 goal,
                            float radius, float avoidRadius) {
    const Reach closer(avoidRadius, true);
    Lanes lanes;
    grid.forEachNeighbour(members, self, p, radius, [&](int j) {
        const int k = j % kLanes;
        const Vec3 other = members.position(j);
        lanes.x[k] += other.x;
        lanes.y[k] += other.y;
        lanes.z[k] += other.z;
        lanes.speed[k] += members.speed[j];
        if (closer.holds(detail::squaredGap(p, other), p, other)) {
            lanes.avoidX[k] += other.x - p.x;
            lanes.avoidY[k] += other.y - p.y;
            lanes.avoidZ[k] += other.z - p.z;
        }
        ++lanes.count;
    });
    return lanes.result(goal);
}

}  // namespace schools
