// The level as cells: what each cell of the sea floor holds. The generator fills it as it builds
// the blocks, and whatever takes a block away (the drill, a bomb, the driver's `place`) clears
// its cell, so the driver's `grid` and the autopilot read the level here, never from the scene.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace sd {

enum class CellKind : std::uint8_t { Open, Dirt, Ore, Treasure, Boulder, Rock };

struct LevelCell {
    CellKind kind = CellKind::Open;
    std::int8_t ore = -1;  // the ore table's index (world/ores.h) when kind is Ore
};

// Column x (-half … half) and row r (0 at the surface, at world y = -r), rows 0 … rows - 1.
class LevelGrid {
  public:
    // Every cell open. Held to sizes a level can have, so an odd number cannot ask for a huge
    // grid.
    void Reset(int halfWidth, int rowCount) {
        half_ = halfWidth < 0 ? 0 : halfWidth > kMaxHalf ? kMaxHalf : halfWidth;
        rows_ = rowCount < 0 ? 0 : rowCount > kMaxRows ? kMaxRows : rowCount;
        cells_.assign(std::size_t(Width()) * std::size_t(rows_), LevelCell{});
    }

    int Half() const { return half_; }
    int Rows() const { return rows_; }
    int Width() const { return 2 * half_ + 1; }
    bool Inside(int x, int r) const { return x >= -half_ && x <= half_ && r >= 0 && r < rows_; }

    // A cell outside the grid reads as open.
    LevelCell At(int x, int r) const { return Inside(x, r) ? cells_[Index(x, r)] : LevelCell{}; }
    void Set(int x, int r, LevelCell c) {
        if (Inside(x, r)) cells_[Index(x, r)] = c;
    }
    void Clear(int x, int r) { Set(x, r, LevelCell{}); }

    // The cell a block at world (x, y) sits on.
    static void CellOf(float x, float y, int& cx, int& cr) {
        cx = int(std::lround(Held(x)));
        cr = int(std::lround(Held(-y)));
    }
    // A block at world (x, y) is gone.
    void ClearAt(float x, float y) {
        int cx, cr;
        CellOf(x, y, cx, cr);
        Clear(cx, cr);
    }

  private:
    static constexpr int kMaxHalf = 64;
    static constexpr int kMaxRows = 4096;
    static float Held(float v) { return v < -1e6f ? -1e6f : v > 1e6f ? 1e6f : v; }
    std::size_t Index(int x, int r) const {
        return std::size_t(r) * std::size_t(Width()) + std::size_t(x + half_);
    }
    int half_ = 0, rows_ = 0;
    std::vector<LevelCell> cells_;
};

}  // namespace sd
