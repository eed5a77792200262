/*
 * Keeps the sea floor as a flat array of cells and plans ways through it. Search spreads out from
 * a starting cell through water, drillable cells and boulders, and leaves a parent link per
 * reached cell; FirstStep follows those links back to get the next move. Home spreads from cell
 * (0, 0) through open water only. The results are indexed like the grid they were made from, so
 * they must be computed again once the grid changes.
 */
#include "autopilot/cell_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "state/submarine_vitals.h"
#include "world/terrain_generator.h"

namespace sd::autopilot {

namespace {

// Marks a cell as not reached; any finite time beats it.
constexpr float kFar = std::numeric_limits<float>::infinity();

struct Step {
    Dir dir;
    int dx, dr;
};
// Down first: among equal ways the planner then prefers to go deep early.
constexpr Step kSteps[] = {
    {Dir::Down, 0, 1}, {Dir::Left, -1, 0}, {Dir::Right, 1, 0}, {Dir::Up, 0, -1}};

// Kept off the sea floor's far rows: the floor's rows are rock anyway, and an odd generator
// must not make the planner build a huge grid.
constexpr int kMaxRows = 4096;
// Counts columns on one side of x = 0, so 64 allows 129 columns, from -64 to 64.
constexpr int kMaxHalf = 64;

// A bomb takes its own cell and the eight around it; the treasure must not be among them.
bool NearTreasure(const CellGrid& g, CellPos at) {
    return g.hasTreasure && std::abs(g.treasure.x - at.x) <= 1 &&
           std::abs(g.treasure.r - at.r) <= 1;
}

}  // namespace

void CellGrid::Read(const TerrainGenerator& terrain, const SubmarineVitals& vitals) {
    const LevelGrid& level = terrain.grid;
    half = std::clamp(level.Half(), 0, kMaxHalf);
    rows = std::clamp(level.Rows(), 0, kMaxRows);
    this->level = terrain.level;
    // Must follow the new half and rows, which size the array; it also wipes what the previous
    // level left.
    cells_.assign(std::size_t(Count()), Cell{});
    hasTreasure = false;
    for (int r = 0; r < rows; ++r) {
        for (int x = -half; x <= half; ++x) {
            const LevelCell in = level.At(x, r);
            Cell& c = cells_[std::size_t(Index(x, r))];
            c.kind = in.kind;
            if (in.kind == CellKind::Treasure) {
                hasTreasure = true;
                // With several treasure cells the last one read, row by row, is remembered.
                treasure = {x, r};
            } else if (in.kind == CellKind::Ore && in.ore >= 0 && in.ore < kOreCount) {
                // An ore number outside the table keeps the kind Ore but gets no price, so it can
                // still be drilled and counted.
                c.ore = in.ore;
                c.value = vitals.CheckPriceOf(kOres[std::size_t(in.ore)].name);
            }
        }
    }
}

void CellGrid::Reset(int halfWidth, int rowCount, int levelNumber) {
    half = std::clamp(halfWidth, 0, kMaxHalf);
    rows = std::clamp(rowCount, 0, kMaxRows);
    level = levelNumber;
    hasTreasure = false;
    cells_.assign(std::size_t(Count()), Cell{});
}

void CellGrid::Put(int x, int r, Cell c) {
    if (!Inside(x, r)) return;
    cells_[std::size_t(Index(x, r))] = c;
    if (c.kind == CellKind::Treasure) {
        hasTreasure = true;
        treasure = {x, r};
    }
}

int CellGrid::OreLeft() const {
    int n = 0;
    for (const Cell& c : cells_)
        if (c.kind == CellKind::Ore) ++n;
    return n;
}

// Dijkstra's search by time, with a binary heap. Cells it can't reach keep an infinite time and
// parent -1; a start outside the grid leaves every cell that way.
void Planner::Search(const CellGrid& g, const Abilities& a, CellPos from, Reach& out) {
    const std::size_t n = std::size_t(g.Count());
    out.time.assign(n, kFar);
    out.hp.assign(n, 0);
    out.steps.assign(n, 0);
    out.backHp.assign(n, 0);
    out.parent.assign(n, -1);
    out.bombed.assign(n, 0);
    if (!g.Inside(from.x, from.r)) return;
    heap_.clear();
    const int start = g.Index(from.x, from.r);
    out.time[std::size_t(start)] = 0;
    heap_.push_back({0, start});
    // A bomb is slow and costs money: only worth it when there is no other way.
    constexpr float kBombPenalty = 25;
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
        Item it = heap_.back();
        heap_.pop_back();
        const std::size_t ai = std::size_t(it.i);
        // A cell is pushed again whenever a faster way turns up, and its older entries stay in the
        // heap. They are skipped here.
        if (it.t > out.time[ai]) continue;
        const CellPos p = g.PosOf(it.i);
        for (const Step& s : kSteps) {
            const int x = p.x + s.dx, r = p.r + s.dr;
            if (!g.Inside(x, r)) continue;
            const int bi = g.Index(x, r);
            const Cell& c = g.At(bi);
            float t = 0, hp = 0;
            bool bomb = false;
            switch (c.kind) {
                case CellKind::Open:
                    t = a.travel;
                    break;
                case CellKind::Dirt:
                case CellKind::Ore:
                case CellKind::Treasure:
                    // Solid cells can be drilled sideways or downwards, never upwards, and each
                    // costs one point of hull besides any pressure damage.
                    if (s.dir == Dir::Up || !a.canDrill) continue;
                    t = a.drill;
                    hp = 1;
                    break;
                case CellKind::Boulder:
                    // The blast is centred on the cell the submarine stands in, not on the
                    // boulder, so that is the cell checked against the treasure.
                    if (a.bombs < 1 || NearTreasure(g, p)) continue;
                    t = a.bombWait + a.travel + kBombPenalty;
                    bomb = true;
                    break;
                case CellKind::Rock:
                    continue;
            }
            const bool deep = float(r) > a.maxPress;
            // Below maxPress the hull loses one point per second: a drill of 2 seconds there costs
            // 1 + 2 = 3.
            if (deep) hp += t;
            const float nt = it.t + t;
            // An equal time doesn't replace the way found first, which is what lets the order of
            // kSteps settle ties.
            if (nt >= out.time[std::size_t(bi)]) continue;
            out.time[std::size_t(bi)] = nt;
            out.hp[std::size_t(bi)] = out.hp[ai] + hp;
            out.steps[std::size_t(bi)] = out.steps[ai] + 1;
            // Counts the return along the same way, when the cells are already open: only travel
            // time in deep rows hurts.
            out.backHp[std::size_t(bi)] = out.backHp[ai] + (deep ? a.travel : 0);
            out.parent[std::size_t(bi)] = it.i;
            out.bombed[std::size_t(bi)] = bomb ? 1 : 0;
            heap_.push_back({nt, bi});
            std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
        }
    }
}

// Breadth-first search from home, so each open cell gets its fewest steps back and, in next, the
// neighbour to go to. Cells not joined to home by water keep -1 in both.
void Planner::Home(const CellGrid& g, const Abilities& a, HomeWays& out) {
    const std::size_t n = std::size_t(g.Count());
    out.steps.assign(n, -1);
    out.hp.assign(n, 0);
    out.next.assign(n, -1);
    if (!g.Inside(0, 0)) return;
    queue_.clear();
    const int home = g.Index(0, 0);
    out.steps[std::size_t(home)] = 0;
    queue_.push_back(home);
    // Open water is symmetric: a way out from home is a way back.
    for (std::size_t q = 0; q < queue_.size(); ++q) {
        const int i = queue_[q];
        const CellPos p = g.PosOf(i);
        for (const Step& s : kSteps) {
            const int x = p.x + s.dx, r = p.r + s.dr;
            if (!g.Inside(x, r)) continue;
            const int j = g.Index(x, r);
            // A step count of 0 or more doubles as the visited mark.
            if (g.At(j).kind != CellKind::Open || out.steps[std::size_t(j)] >= 0) continue;
            out.steps[std::size_t(j)] = out.steps[std::size_t(i)] + 1;
            // With maxPress 10 and travel 0.5, a straight shaft to row 12 charges rows 11 and 12,
            // so 1.0 in all.
            out.hp[std::size_t(j)] =
                out.hp[std::size_t(i)] + (float(r) > a.maxPress ? a.travel : 0.0f);
            out.next[std::size_t(j)] = i;
            queue_.push_back(j);
        }
    }
}

// Meant for neighbouring cells; for others the sideways direction wins over the vertical one.
Dir Planner::Towards(CellPos from, CellPos to) {
    if (to.x < from.x) return Dir::Left;
    if (to.x > from.x) return Dir::Right;
    if (to.r < from.r) return Dir::Up;
    if (to.r > from.r) return Dir::Down;
    return Dir::None;
}

Dir Planner::FirstStep(const CellGrid& g, const Reach& reach, CellPos from, CellPos to,
                       bool& bomb) {
    bomb = false;
    if (!g.Inside(to.x, to.r) || !g.Inside(from.x, from.r)) return Dir::None;
    const int start = g.Index(from.x, from.r);
    int i = g.Index(to.x, to.r);
    // Nothing to do when already there, and no way when the search never reached the target.
    if (i == start || reach.parent[std::size_t(i)] < 0) return Dir::None;
    // Walk back to the cell right after the start; bounded by the number of cells.
    for (int guard = g.Count(); guard > 0 && reach.parent[std::size_t(i)] != start; --guard)
        i = reach.parent[std::size_t(i)];
    if (reach.parent[std::size_t(i)] != start) return Dir::None;
    // Tells whether this first move needs a bomb, not whether a later one on the way does.
    bomb = reach.bombed[std::size_t(i)] != 0;
    return Towards(from, g.PosOf(i));
}

}  // namespace sd::autopilot
