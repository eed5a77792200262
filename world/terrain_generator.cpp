#include "world/terrain_generator.h"

#include <string>

#include "state/store_keys.h"
#include "world/ores.h"

namespace sd {

namespace {

using Slot = Template TerrainGenerator::*;

// Rows per level. The boulder row is drawn from [boulderLo, boulderHi], both ends included;
// levels 1 and 2 have none (-5 lies above the grid).
struct LevelRow {
    int height, lineChunk, boulderLo, boulderHi;
    Slot common, uncommon, rare, superRare, ultraRare;
};

constexpr LevelRow kLevels[6] = {
    {30, 5, -5, -5, &TerrainGenerator::iron, &TerrainGenerator::copper, &TerrainGenerator::silver,
     &TerrainGenerator::gold, &TerrainGenerator::gold},
    {42, 7, -5, -5, &TerrainGenerator::iron, &TerrainGenerator::gold, &TerrainGenerator::silver,
     &TerrainGenerator::jade, &TerrainGenerator::jade},
    {48, 8, 16, 31, &TerrainGenerator::gold, &TerrainGenerator::silver, &TerrainGenerator::jade,
     &TerrainGenerator::platinum, &TerrainGenerator::platinum},
    {60, 10, 20, 39, &TerrainGenerator::gold, &TerrainGenerator::silver, &TerrainGenerator::jade,
     &TerrainGenerator::diamond, &TerrainGenerator::platinum},
    {72, 12, 24, 47, &TerrainGenerator::gold, &TerrainGenerator::jade, &TerrainGenerator::platinum,
     &TerrainGenerator::diamond, &TerrainGenerator::platinum},
    {90, 15, 30, 59, &TerrainGenerator::platinum, &TerrainGenerator::jade, &TerrainGenerator::gold,
     &TerrainGenerator::diamond, &TerrainGenerator::titanium},
};

constexpr int kMainMenuRows = 15;

// What each block template puts in its cell; the backdrop and the water leave it as it is.
struct SlotCell {
    Slot slot;
    LevelCell cell;
};
constexpr SlotCell kSlotCells[] = {
    {&TerrainGenerator::ground, {CellKind::Dirt, -1}},
    {&TerrainGenerator::iron, {CellKind::Ore, OreIndex("Iron")}},
    {&TerrainGenerator::copper, {CellKind::Ore, OreIndex("Copper")}},
    {&TerrainGenerator::silver, {CellKind::Ore, OreIndex("Silver")}},
    {&TerrainGenerator::gold, {CellKind::Ore, OreIndex("Gold")}},
    {&TerrainGenerator::jade, {CellKind::Ore, OreIndex("Jade")}},
    {&TerrainGenerator::platinum, {CellKind::Ore, OreIndex("Platinum")}},
    {&TerrainGenerator::diamond, {CellKind::Ore, OreIndex("Diamond")}},
    {&TerrainGenerator::titanium, {CellKind::Ore, OreIndex("Titanium")}},
    {&TerrainGenerator::treasure, {CellKind::Treasure, -1}},
    {&TerrainGenerator::boulder, {CellKind::Boulder, -1}},
    {&TerrainGenerator::unkillable, {CellKind::Rock, -1}},
};

// What a cell of a diggable chunk becomes.
enum class Pick { Nothing, Ground, Filler, Common, Uncommon, Rare, SuperRare, UltraRare };

// The first threshold that u does not exceed decides; `otherwise` when u exceeds them all.
struct Choice {
    float upTo;
    Pick pick;
};
struct ChunkRule {
    Choice choices[5];
    int count;
    Pick otherwise;
};

constexpr ChunkRule kChunks[5] = {
    {{{0.4f, Pick::Nothing}, {0.9f, Pick::Ground}}, 2, Pick::Common},
    {{{0.1f, Pick::Nothing}, {0.8f, Pick::Filler}, {0.85f, Pick::Common}}, 3, Pick::Uncommon},
    {{{0.1f, Pick::Nothing},
      {0.8f, Pick::Filler},
      {0.825f, Pick::Common},
      {0.95f, Pick::Uncommon},
      {0.99f, Pick::Rare}},
     5,
     Pick::Nothing},
    {{{0.1f, Pick::Nothing},
      {0.8f, Pick::Filler},
      {0.9f, Pick::Uncommon},
      {0.95f, Pick::Rare},
      {0.99f, Pick::SuperRare}},
     5,
     Pick::Nothing},
    {{{0.1f, Pick::Nothing},
      {0.8f, Pick::Filler},
      {0.85f, Pick::Rare},
      {0.95f, Pick::SuperRare},
      {0.99f, Pick::UltraRare}},
     5,
     Pick::Nothing},
};
constexpr int kDiggableChunks = 5;
constexpr float kBoulderFiller = 0.2f;

Pick Decide(const ChunkRule& rule, float u) {
    for (int i = 0; i < rule.count; ++i)
        if (u <= rule.choices[i].upTo) return rule.choices[i].pick;
    return rule.otherwise;
}

}  // namespace

void TerrainGenerator::OnCreate() {
    Prefs& prefs = Eng().prefs;
    if (keys::Mode mode = keys::StoredMode(prefs); mode != keys::Mode::None)
        level = prefs.GetInt(keys::InSlot(mode, keys::kLevelToLoad));
    if (level == 0) level = 1;

    // A bad save may hold any level; the game only stores 1 to 6. Build the nearest level of
    // the table, so `level` always names what was built and nothing indexes past the table.
    levelOutOfTable_ = level < 1 || level > 6;
    if (level < 1) level = 1;
    if (level > 6) level = 6;

    currentLine = -1;
    currentChunk = 1;

    const LevelRow& row = kLevels[level - 1];
    height = row.height;
    lineChunk = row.lineChunk;
    boulderLine = row.boulderLo == row.boulderHi
                      ? row.boulderLo
                      : Eng().random.Range(row.boulderLo, row.boulderHi + 1);
    commonOre = &(this->*row.common);
    uncommonOre = &(this->*row.uncommon);
    rareOre = &(this->*row.rare);
    superRareOre = &(this->*row.superRare);
    ultraRareOre = &(this->*row.ultraRare);

    const int rows = scene().name() == "MainMenu" ? kMainMenuRows : height;
    if (scene().name() == "MainMenu") height = kMainMenuRows;
    grid.Reset(halfWidth, rows - 1);  // the water row above the surface is no cell
    // A tile and at most a block of nine parts per cell: the terrain's sprites are listed
    // without copying the list as it grows.
    const std::size_t cells = std::size_t(grid.Rows() + 1) * std::size_t(grid.Width());
    scene().ReserveRegistered(Reg::TerrainSprite,
                              scene().Registered(Reg::TerrainSprite).size() + cells * 10);
    for (int i = 0; i < rows; ++i)
        MakeLine();

    if (CanGenerateTreasure()) PlaceTreasure();
}

void TerrainGenerator::MakeLine() {
    for (int x = -halfWidth; x <= halfWidth; ++x)
        MakeBlock(x, currentLine);
    ++currentLine;
    if (currentLine > currentChunk * lineChunk) ++currentChunk;
}

void TerrainGenerator::MakeBlock(int x, int r) {
    Log& log = Eng().log;
    if (log.enabled) {
        std::string line = std::to_string(x);
        line += ',';
        line += std::to_string(r);
        line += " chunk ";
        line += std::to_string(currentChunk);
        log.Debug(line);
    }
    const float u = Eng().random.Value();  // drawn for every cell, used or not

    Place(r == -1 ? &water : &background, x, r);
    if (r < 2) return;  // open water under the surface
    if (r == boulderLine) {
        Place(&boulder, x, r);
        return;
    }
    if (currentChunk > kDiggableChunks) {
        Place(&unkillable, x, r);
        return;
    }
    switch (Decide(kChunks[currentChunk - 1], u)) {
        case Pick::Nothing:
            break;
        case Pick::Ground:
            Place(&ground, x, r);
            break;
        case Pick::Filler:
            Place(u <= kBoulderFiller && level >= 2 ? &boulder : &ground, x, r);
            break;
        case Pick::Common:
            Place(commonOre, x, r);
            break;
        case Pick::Uncommon:
            Place(uncommonOre, x, r);
            break;
        case Pick::Rare:
            Place(rareOre, x, r);
            break;
        case Pick::SuperRare:
            Place(superRareOre, x, r);
            break;
        case Pick::UltraRare:
            Place(ultraRareOre, x, r);
            break;
    }
}

void TerrainGenerator::Place(const Template* t, int x, int r) {
    if (!t || !*t) return;  // a scene may leave a kind out
    // A child keeps the generator's turn; its world position is the cell whatever the
    // generator's own position.
    scene().Instantiate(*t, Vec3(float(x), float(-r), 0), 0, &gameObject());
    if (t == &background || t == &water) return;  // a tile leaves its cell open
    if (LevelCell c = CellFor(t); c.kind != CellKind::Open) grid.Set(x, r, c);
}

LevelCell TerrainGenerator::CellFor(const Template* t) const {
    for (const SlotCell& s : kSlotCells)
        if (t == &(this->*s.slot)) return s.cell;
    return {};
}

bool TerrainGenerator::CanGenerateTreasure() const {
    if (scene().name() == "MainMenu") return false;
    if (levelOutOfTable_) return false;
    const char* found = keys::kFoundFlags[level - 1].In(keys::StoredMode(Eng().prefs));
    return !keys::FlagSet(Eng().prefs, found);
}

void TerrainGenerator::PlaceTreasure() {
    if (!treasure) return;
    scene().FindAllWithTag("Drillable", scratch_);
    const float deepest = float(-4 * lineChunk);
    std::size_t kept = 0;
    for (GameObject* o : scratch_)
        if (o->Position().y <= deepest) scratch_[kept++] = o;
    scratch_.resize(kept);
    if (scratch_.empty()) return;
    GameObject* picked = scratch_[std::size_t(Eng().random.Range(0, int(scratch_.size())))];
    const Vec3 at = picked->Position();
    scene().Instantiate(treasure, at, gameObject().rotationY, nullptr);
    scene().Destroy(picked);
    int x, r;
    LevelGrid::CellOf(at.x, at.y, x, r);
    grid.Set(x, r, {CellKind::Treasure, -1});
    scratch_.clear();
    scratch_.shrink_to_fit();
}

}  // namespace sd
