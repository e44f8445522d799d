#include "schools/Neighbours.h"

#include <algorithm>
#include <cmath>

namespace schools {

using engine::Vec3;

namespace {

bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The cell along one axis, computed in double so that filing and searching agree at every boundary:
// the index only grows with the coordinate. Outside [0, dim) it comes back as -1 or dim.
int cellIndex(double coordinate, double origin, double cell, int dim) {
    const double f = std::floor((coordinate - origin) / cell);
    if (!(f >= 0.0)) return -1;
    if (f >= dim) return dim;
    return static_cast<int>(f);
}

// Cells per axis, and in all, beyond which the grid coarsens instead of growing.
constexpr int kMaxCellsPerAxis = 512;

}  // namespace

void allPairsNeighbours(const Members& members, int self, Vec3 p, float radius, std::vector<int>& out) {
    out.clear();
    const int n = static_cast<int>(members.positions.size());
    for (int j = 0; j < n; ++j) {
        if (j == self || !members.present[j]) continue;
        if (withinDistance(p, members.positions[j], radius)) out.push_back(j);
    }
}

void NeighbourGrid::rebuild(const Members& members, float cellSize) {
    const int n = static_cast<int>(members.positions.size());
    filed_.assign(members.positions.begin(), members.positions.end());
    state_.assign(n, Absent);
    cellOf_.assign(n, -1);
    strays_.clear();
    slack_ = 0.0f;

    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (int j = 0; j < n; ++j) {
        if (!members.present[j]) continue;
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

    // A school spread far and wide would need more cells than fish; bigger cells keep the grid's size
    // in proportion to the school's.
    const double maxCells = std::max(64.0, 4.0 * n);
    cell_ = cellSize > 0.0f ? cellSize : 1.0;
    for (;;) {
        double total = 1.0;
        bool fits = true;
        for (int k = 0; k < 3; ++k) {
            const double d = std::floor((hi[k] - lo[k]) / cell_) + 1.0;
            fits = fits && d <= kMaxCellsPerAxis;
            total *= d;
        }
        if (fits && total <= maxCells) break;
        cell_ *= 1.5;
    }
    for (int k = 0; k < 3; ++k) {
        origin_[k] = lo[k];
        dims_[k] = static_cast<int>(std::floor((hi[k] - lo[k]) / cell_)) + 1;
    }

    const int cells = dims_[0] * dims_[1] * dims_[2];
    cellStart_.assign(cells + 1, 0);
    for (int j = 0; j < n; ++j) {
        if (!members.present[j] || !finite(filed_[j])) continue;
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = std::clamp(cellIndex(filed_[j][k], origin_[k], cell_, dims_[k]), 0, dims_[k] - 1);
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

void NeighbourGrid::addCandidate(const Members& members, int j, int self, Vec3 p, float radius,
                                 std::vector<int>& out) const {
    if (j == self || !members.present[j]) return;
    if (withinDistance(p, members.positions[j], radius)) out.push_back(j);
}

void NeighbourGrid::neighbours(const Members& members, int self, Vec3 p, float radius,
                               std::vector<int>& out) const {
    out.clear();
    for (int j : strays_)
        addCandidate(members, j, self, p, radius, out);

    if (dims_[0] > 0 && finite(p) && radius >= 0.0f) {
        // A filed member within `radius` of p now lies within radius + slack of p where it was filed;
        // the extra millionths cover the rounding of the distances involved.
        const double reach = (static_cast<double>(radius) + slack_) * (1.0 + 1e-5) + 1e-6;
        int lo[3], hi[3];
        bool empty = false;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::max(0, cellIndex(p[k] - reach, origin_[k], cell_, dims_[k]));
            hi[k] = std::min(dims_[k] - 1, cellIndex(p[k] + reach, origin_[k], cell_, dims_[k]));
            empty = empty || lo[k] > hi[k];
        }
        if (!empty) {
            for (int z = lo[2]; z <= hi[2]; ++z) {
                for (int y = lo[1]; y <= hi[1]; ++y) {
                    // The cells of one row are consecutive, and so are their entries.
                    const int row = (z * dims_[1] + y) * dims_[0];
                    const int end = cellStart_[row + hi[0] + 1];
                    for (int e = cellStart_[row + lo[0]]; e < end; ++e) {
                        const int j = entries_[e];
                        if (state_[j] == InCell) addCandidate(members, j, self, p, radius, out);
                    }
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}

}  // namespace schools
