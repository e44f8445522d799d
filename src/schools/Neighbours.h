#pragma once
// Finding a school fish's neighbours. The flocking rules sum over every other fish of the school within
// a distance, in school order; whatever finds those fish must hand the rules exactly that list in that
// order, or the floating-point sums, and from them the whole school, come out different. Checking every
// pair is the reference. The grid files the fish by cell once a frame and looks only at the cells
// around the asking fish, widened by how far any fish has moved since it was filed, so it finds the
// same list for a fraction of the cost.

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace schools {

enum class NeighbourSearch {
    BySchoolSize,  // every pair for a small school, where filing it costs more than it saves; else the grid
    Grid,
    AllPairs,
};

namespace detail {
inline float squaredGap(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = b - a;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
// Squared distances this far either side of radius² are decided without the square root.
inline constexpr float kSureBelow = 0.9999f;
inline constexpr float kSureAbove = 1.0001f;
}  // namespace detail

// engine::distance(a, b) <= radius, and < radius, decided exactly as those comparisons would be; the
// square root is taken only for pairs within a hair of the radius.
inline bool withinDistance(engine::Vec3 a, engine::Vec3 b, float radius) {
    const float d2 = detail::squaredGap(a, b);
    const float r2 = radius * radius;
    if (d2 > r2 * detail::kSureAbove) return false;
    if (d2 < r2 * detail::kSureBelow) return radius >= 0.0f;
    return engine::distance(a, b) <= radius;
}

inline bool closerThan(engine::Vec3 a, engine::Vec3 b, float radius) {
    const float d2 = detail::squaredGap(a, b);
    const float r2 = radius * radius;
    if (d2 > r2 * detail::kSureAbove) return false;
    if (d2 < r2 * detail::kSureBelow) return radius > 0.0f;
    return engine::distance(a, b) < radius;
}

// withinDistance (or closerThan, `strictly`) for one radius and many pairs, written so that the clear
// cases (nearly all of them) take no branch.
class Reach {
public:
    explicit Reach(float radius, bool strictly = false)
        : radius_(radius),
          strictly_(strictly),
          sureIn_(radius >= 0.0f ? radius * radius * detail::kSureBelow : -1.0f),
          sureOut_(radius >= 0.0f ? radius * radius * detail::kSureAbove : -1.0f) {}
    bool holds(engine::Vec3 a, engine::Vec3 b) const { return holds(detail::squaredGap(a, b), a, b); }
    // With `d2` the squared gap from a to b, worked out as detail::squaredGap does.
    bool holds(float d2, const engine::Vec3& a, const engine::Vec3& b) const {
        if (!(d2 < sureIn_) && d2 <= sureOut_) [[unlikely]]
            return atTheEdge(a, b);
        return d2 < sureIn_;
    }
    // A squared gap below sureIn() holds; one above sureOut() does not; between, atTheEdge decides.
    float sureIn() const { return sureIn_; }
    float sureOut() const { return sureOut_; }
    // Out of line and by reference, so that the clear cases keep their registers to themselves.
    [[gnu::noinline, gnu::cold]] bool atTheEdge(const engine::Vec3& a, const engine::Vec3& b) const;

private:
    float radius_;
    bool strictly_;
    float sureIn_, sureOut_;
};

// What a search reads of a school, one column a quantity (x, y, z, speed, present) so that the rules
// run over eight members at a time in a register's lanes: each member's position and speed as it last
// left them, and whether it is still there (a destroyed fish is not; present is all ones, else zero).
// The columns run on past `count` to a whole block of kBlock with absent members at the origin.
struct Members {
    static constexpr int kBlock = 8;
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    const float* speed = nullptr;
    const std::int32_t* present = nullptr;
    int count = 0;

    engine::Vec3 position(int j) const { return {x[j], y[j], z[j]}; }
    bool isPresent(int j) const { return present[j] != 0; }
};

// The columns Members reads, owned.
class MemberRecord {
public:
    // Appends a member; returns its index.
    int add(engine::Vec3 position, float speed, bool present);
    void clear();
    int size() const { return count_; }
    void setPosition(int j, engine::Vec3 p) {
        x_[j] = p.x;
        y_[j] = p.y;
        z_[j] = p.z;
    }
    void setSpeed(int j, float value) { speed_[j] = value; }
    void setPresent(int j, bool value) { present_[j] = value ? -1 : 0; }
    engine::Vec3 position(int j) const { return {x_[j], y_[j], z_[j]}; }
    float speed(int j) const { return speed_[j]; }
    bool isPresent(int j) const { return present_[j] != 0; }
    Members view() const { return {x_.data(), y_.data(), z_.data(), speed_.data(), present_.data(), count_}; }

private:
    std::vector<float> x_, y_, z_, speed_;
    std::vector<std::int32_t> present_;
    int count_ = 0;
};

// Calls visit(j) for every present member j but `self` within `radius` of `p`, in ascending order: the
// reference. One pass over the members, sixty-four at a time, the ones found as bits of a word, so
// that the clear cases take no branch.
template <class Visit>
void forEachNeighbour(const Members& members, int self, engine::Vec3 p, float radius, Visit&& visit) {
    const int n = members.count;
    const Reach reach(radius);
    for (int base = 0; base < n; base += 64) {
        const int count = n - base < 64 ? n - base : 64;
        std::uint64_t found = 0;
        for (int k = 0; k < count; ++k) {
            const int j = base + k;
            found |= static_cast<std::uint64_t>(static_cast<unsigned>(reach.holds(p, members.position(j))) &
                                                static_cast<unsigned>(members.isPresent(j)))
                     << k;
        }
        if (self >= base && self - base < 64) found &= ~(std::uint64_t{1} << (self - base));
        for (; found != 0; found &= found - 1)
            visit(base + std::countr_zero(found));
    }
}

// The same as a list.
void allPairsNeighbours(const Members& members, int self, engine::Vec3 p, float radius,
                        std::vector<int>& out);

class NeighbourGrid {
public:
    // Files every present member by the cell its position falls in. Cells are cubes of `cellSize`
    // metres over the members' bounds, made larger where the school is too spread out for them.
    void rebuild(const Members& members, float cellSize);
    // A member has moved since the rebuild; every move must be reported before the next search. Searches
    // widen by the farthest any member has gone; one that jumps farther than a cell is checked by every
    // search instead, until the next rebuild. A member absent at the rebuild is not looked for.
    void moved(int member, engine::Vec3 position);
    // Exactly what forEachNeighbour gives for the members as they are now, and in the same order.
    template <class Visit>
    void forEachNeighbour(const Members& members, int self, engine::Vec3 p, float radius, Visit&& visit) {
        const Marked words = mark(members, self, p, radius);
        for (int w = words.first; w <= words.last; ++w) {
            std::uint64_t bits = marks_[w];
            marks_[w] = 0;
            for (; bits != 0; bits &= bits - 1)
                visit(w * 64 + std::countr_zero(bits));
        }
    }
    // The same as a list.
    void neighbours(const Members& members, int self, engine::Vec3 p, float radius, std::vector<int>& out);

    float cellSize() const { return static_cast<float>(cell_); }
    float slack() const { return slack_; }

private:
    // The cell along one axis. Filing and searching both go through here, and the index only grows
    // with the coordinate, so they agree at every border. Outside the grid it is -1 or the axis's size.
    int index(double coordinate, int axis) const {
        const double t = (coordinate - origin_[axis]) * inverse_;
        if (!(t >= 0.0)) return -1;
        return t >= dims_[axis] ? dims_[axis] : static_cast<int>(t);
    }
    // How far `coordinate` lies outside the slab of cells with index `cell` along `axis`.
    double gap(double coordinate, int cell, int axis) const;
    // The words of marks_ that hold the search's finds, one bit a member, from first to last.
    struct Marked {
        int first, last;
    };
    // Finds the neighbours and marks them: the cells list their members in school order, but a search
    // crosses many cells, so the bits put the finds back in order without sorting them.
    Marked mark(const Members& members, int self, engine::Vec3 p, float radius);

    double origin_[3] = {0.0, 0.0, 0.0};
    double cell_ = 1.0;
    double inverse_ = 1.0;
    int dims_[3] = {0, 0, 0};
    std::vector<int> cellStart_;        // members of cell c are entries_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<int> entries_;          // member indices, ascending within each cell
    std::vector<int> cellOf_, cursor_;  // scratch of the rebuild
    std::vector<engine::Vec3> filed_;   // where each member was when filed
    enum State : std::uint8_t { Absent, InCell, Stray };
    std::vector<State> state_;
    std::vector<int> strays_;           // members every search checks
    float slack_ = 0.0f;                // farthest any filed member has moved since the rebuild
    std::vector<int> buffer_;           // what a search finds, in the order of the cells
    std::vector<std::uint64_t> marks_;  // one bit a member, all clear between searches
};

}  // namespace schools
