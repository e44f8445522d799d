#include "schools/Neighbours.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace schools {

using engine::Vec3;

namespace {

bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Cells per axis beyond which the grid coarsens instead of growing.
constexpr int kMaxCellsPerAxis = 512;

}  // namespace

bool Reach::atTheEdge(const Vec3& a, const Vec3& b) const {
    return strictly_ ? closerThan(a, b, radius_) : withinDistance(a, b, radius_);
}

int MemberRecord::add(Vec3 position, float speed, bool present) {
    const int j = count_++;
    const std::size_t padded =
        (static_cast<std::size_t>(count_) + Members::kBlock - 1) / Members::kBlock * Members::kBlock;
    for (auto* column : {&x_, &y_, &z_, &speed_})
        column->resize(padded, 0.0f);
    present_.resize(padded, 0);
    setPosition(j, position);
    speed_[j] = speed;
    setPresent(j, present);
    return j;
}

void MemberRecord::clear() {
    for (auto* column : {&x_, &y_, &z_, &speed_})
        column->clear();
    present_.clear();
    count_ = 0;
}

void allPairsNeighbours(const Members& members, int self, Vec3 p, float radius, std::vector<int>& out) {
    out.clear();
    forEachNeighbour(members, self, p, radius, [&out](int j) { out.push_back(j); });
}

void NeighbourGrid::rebuild(const Members& members, float cellSize) {
    const int n = static_cast<int>(members.count);
    filed_.resize(n);
    for (int j = 0; j < n; ++j)
        filed_[j] = members.position(j);
    state_.assign(n, Absent);
    cellOf_.assign(n, -1);
    strays_.clear();
    slack_ = 0.0f;
    marks_.assign((n + 63) / 64, 0);

    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (int j = 0; j < n; ++j) {
        if (!members.isPresent(j)) continue;
        const Vec3 p = filed_[j];
        if (!finite(p)) {
            state_[j] = Stray;
            strays_.push_back(j);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            lo[k] = any ? std::min(lo[k], static_cast<double>(p[k])) : p[k];
            hi[k] = any ? std::max(hi[k], static_cast<double>(p[k])) : p[k];
        }
        any = true;
    }
    if (!any) {
        dims_[0] = dims_[1] = dims_[2] = 0;
        cellStart_.assign(1, 0);
        entries_.clear();
        return;
    }

    // A school strewn far and wide would need cells by the million; bigger cells keep the grid in
    // proportion to the school. Four cells a fish measured best: a sparse school is searched in fewer,
    // fuller cells, and the cell table stays small enough to stay in the cache between the fish's
    // ticks.
    const double maxCells = std::max(2048.0, 4.0 * n);
    cell_ = cellSize > 0.0f ? cellSize : 1.0;
    for (;;) {
        inverse_ = 1.0 / cell_;
        double total = 1.0;
        bool fits = true;
        for (int k = 0; k < 3; ++k) {
            const double d = std::floor((hi[k] - lo[k]) * inverse_) + 1.0;
            fits = fits && d <= kMaxCellsPerAxis;
            total *= d;
        }
        if (fits && total <= maxCells) break;
        cell_ *= 1.5;
    }
    for (int k = 0; k < 3; ++k) {
        origin_[k] = lo[k];
        dims_[k] = static_cast<int>((hi[k] - lo[k]) * inverse_) + 1;
    }

    const int cells = dims_[0] * dims_[1] * dims_[2];
    cellStart_.assign(cells + 1, 0);
    for (int j = 0; j < n; ++j) {
        if (!members.isPresent(j) || !finite(filed_[j])) continue;
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = std::clamp(index(filed_[j][k], k), 0, dims_[k] - 1);
        cellOf_[j] = (c[2] * dims_[1] + c[1]) * dims_[0] + c[0];
        state_[j] = InCell;
        ++cellStart_[cellOf_[j] + 1];
    }
    for (int c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    // Filling in member order keeps each cell's list ascending.
    entries_.resize(cellStart_[cells]);
    cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (int j = 0; j < n; ++j) {
        if (cellOf_[j] >= 0) entries_[cursor_[cellOf_[j]]++] = j;
    }
}

void NeighbourGrid::moved(int member, Vec3 position) {
    if (member < 0 || member >= static_cast<int>(state_.size()) || state_[member] != InCell) return;
    const float d = engine::distance(filed_[member], position);
    if (d <= cell_) {
        slack_ = std::max(slack_, d);
        return;
    }
    // Farther than a cell, or not a number at all.
    state_[member] = Stray;
    strays_.push_back(member);
}

double NeighbourGrid::gap(double coordinate, int cell, int axis) const {
    const double lo = origin_[axis] + cell * cell_;
    if (coordinate < lo) return lo - coordinate;
    const double hi = lo + cell_;
    return coordinate > hi ? coordinate - hi : 0.0;
}

void NeighbourGrid::neighbours(const Members& members, int self, Vec3 p, float radius,
                               std::vector<int>& out) {
    out.clear();
    forEachNeighbour(members, self, p, radius, [&out](int j) { out.push_back(j); });
}

NeighbourGrid::Marked NeighbourGrid::mark(const Members& members, int self, Vec3 p, float radius) {
    const Reach within(radius);
    // Every candidate is written down and kept only when within reach, without a branch.
    buffer_.resize(members.count + strays_.size());
    int* next = buffer_.data();
    for (int j : strays_) {
        *next = j;
        next += within.holds(p, members.position(j));
    }
    if (dims_[0] != 0 && finite(p) && radius >= 0.0f) {
        // A filed member within `radius` of p now lies within radius + slack of p where it was filed;
        // the extra millionths cover the rounding of the distances involved.
        const double reach = (static_cast<double>(radius) + slack_) * (1.0 + 1e-5) + 1e-6;
        int lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};
        for (int k = 1; k < 3; ++k) {
            lo[k] = std::max(0, index(p[k] - reach, k));
            hi[k] = std::min(dims_[k] - 1, index(p[k] + reach, k));
        }
        for (int z = lo[2]; z <= hi[2]; ++z) {
            const double dz = gap(p.z, z, 2);
            for (int y = lo[1]; y <= hi[1]; ++y) {
                // Only the stretch of the row that the sphere of reach passes through.
                const double dy = gap(p.y, y, 1);
                const double chord2 = reach * reach - dy * dy - dz * dz;
                if (chord2 < 0.0) continue;
                const double half = std::sqrt(chord2);
                const int x0 = std::max(0, index(p.x - half, 0));
                const int x1 = std::min(dims_[0] - 1, index(p.x + half, 0));
                // The cells of one row are consecutive, and so are their entries.
                const int row = (z * dims_[1] + y) * dims_[0];
                const int end = x0 <= x1 ? cellStart_[row + x1 + 1] : 0;
                for (int e = x0 <= x1 ? cellStart_[row + x0] : 0; e < end; ++e) {
                    const int j = entries_[e];
                    *next = j;
                    next += state_[j] == InCell && within.holds(p, members.position(j));
                }
            }
        }
    }

    Marked words{static_cast<int>(marks_.size()), -1};
    for (const int* j = buffer_.data(); j != next; ++j) {
        if (*j == self || !members.isPresent(*j)) continue;
        marks_[*j >> 6] |= std::uint64_t{1} << (*j & 63);
        words.first = std::min(words.first, *j >> 6);
        words.last = std::max(words.last, *j >> 6);
    }
    return words;
}

}  // namespace schools
