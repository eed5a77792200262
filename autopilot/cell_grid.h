// The autopilot's picture of a level: what it sees in every cell, and the searches that turn
// that into a next step. It reads the level's grid, which holds what a player sees on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/scene.h"
#include "world/level_grid.h"
#include "world/ores.h"

namespace sd {

class TerrainGenerator;
class SubmarineVitals;

namespace autopilot {

using sd::CellKind;  // the level grid's kinds (world/level_grid.h)

// A cell's `ore` indexes the ore table (world/ores.h; -1: none or unknown).
constexpr int kOreKinds = kOreCount;

struct Cell {
    CellKind kind = CellKind::Open;
    std::int8_t ore = -1;
    int value = 0;  // what the ore sells for
};

enum class Dir : std::uint8_t { Left, Right, Up, Down, None };

// Column x (-half … half) and grid row r (0 at the surface, r at world y = -r).
struct CellPos {
    int x = 0, r = 0;
    bool operator==(const CellPos&) const = default;
};

class CellGrid {
  public:
    int half = 5;
    int rows = 0;  // rows 0 … rows - 1 (the water row above is never entered)
    int level = 1;
    bool hasTreasure = false;
    CellPos treasure;

    int Width() const { return 2 * half + 1; }
    int Count() const { return Width() * rows; }
    bool Inside(int x, int r) const { return x >= -half && x <= half && r >= 0 && r < rows; }
    int Index(int x, int r) const { return r * Width() + (x + half); }
    CellPos PosOf(int i) const { return {i % Width() - half, i / Width()}; }
    const Cell& At(int x, int r) const { return cells_[std::size_t(Index(x, r))]; }
    const Cell& At(int i) const { return cells_[std::size_t(i)]; }

    // Copies the level's grid, with what each ore sells for.
    void Read(const TerrainGenerator& terrain, const SubmarineVitals& vitals);
    // A grid by hand, for tests: every cell open.
    void Reset(int halfWidth, int rowCount, int levelNumber);
    void Put(int x, int r, Cell c);

    // How many cells still hold ore.
    int OreLeft() const;

  private:
    std::vector<Cell> cells_;
};

// What the submarine can do now, as the planner needs it.
struct Abilities {
    float travel = 1;  // seconds per open step (a frame included)
    float drill = 3.4f;
    bool canDrill = true;  // the drill level reaches the level number
    float maxPress = 15;
    int bombs = 0;
    float bombWait = 2.5f;  // the fuse, and a little
    bool cargoRoom = true;
    float ox = 30;
    float hp = 20;
};

// One search from the submarine's cell: the time, the hull and the way back of every cell it
// can reach, drilling down and sideways, bombing boulders when it carries bombs.
struct Reach {
    std::vector<float> time;           // seconds to get there (infinity: out of reach)
    std::vector<float> hp;             // hull lost on the way
    std::vector<int> steps;            // cells on the way
    std::vector<float> backHp;         // hull the way back along the same cells costs (pressure)
    std::vector<int> parent;           // the cell before (-1 at the start)
    std::vector<std::uint8_t> bombed;  // the step into the cell needs a bomb
};

// Open-water distances from the mothership spot: how the submarine gets home.
struct HomeWays {
    std::vector<int> steps;  // -1: no open way
    std::vector<float> hp;   // pressure on the way
    std::vector<int> next;   // the neighbour one step nearer home
};

class Planner {
  public:
    void Search(const CellGrid& g, const Abilities& a, CellPos from, Reach& out);
    void Home(const CellGrid& g, const Abilities& a, HomeWays& out);
    // The first step of the way from `from` to `to` in `reach`.
    static Dir FirstStep(const CellGrid& g, const Reach& reach, CellPos from, CellPos to,
                         bool& bomb);
    static Dir Towards(CellPos from, CellPos to);

  private:
    struct Item {
        float t;
        int i;
        bool operator>(const Item& o) const { return t > o.t; }
    };
    std::vector<Item> heap_;
    std::vector<int> queue_;
};

}  // namespace autopilot
}  // namespace sd
