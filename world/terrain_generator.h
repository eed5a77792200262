// Builds the block grid of a level once, when its object is created: rows from the top, one
// random draw per cell against thresholds that depend on the chunk, a boulder row on the deeper
// levels and the level's treasure while it is still to be found.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "world/level_grid.h"

namespace sd {

class TerrainGenerator : public Behaviour {
  public:
    // Block templates, set by the scene.
    Template background;
    Template water;
    Template unkillable;
    Template ground;
    Template iron, copper, silver, gold, jade, platinum, diamond, titanium;
    Template treasure;
    Template boulder;

    // The level's five rarity slots (point at the ore templates above).
    const Template* commonOre = nullptr;
    const Template* uncommonOre = nullptr;
    const Template* rareOre = nullptr;
    const Template* superRareOre = nullptr;
    const Template* ultraRareOre = nullptr;

    int halfWidth = 5;
    int height = 5;
    int lineChunk = 5;
    int level = 0;  // the level built, 1 to 6, once created
    int currentLine = -1;
    int currentChunk = 1;
    int boulderLine = -5;

    // What each cell holds, filled as the blocks are built; whatever takes a block away
    // clears its cell.
    LevelGrid grid;

    TerrainGenerator() {
        stepsEachFrame = false;
        hasStartHook = false;
    }

    void OnCreate() override;
    void MakeLine();
    void MakeBlock(int x, int y);
    bool CanGenerateTreasure() const;
    // What a block of this template puts in its cell (open for the backdrop and the water).
    LevelCell CellFor(const Template* t) const;

  private:
    void PlaceTreasure();
    void Place(const Template* t, int x, int r);
    // A stored level outside the table is built as its nearest table level, without a treasure
    // (no find belongs to it).
    bool levelOutOfTable_ = false;
    std::vector<GameObject*> scratch_;
};
static_assert(kKeepsEmptyStart<TerrainGenerator>, "it says it has no start hook");

}  // namespace sd
