// The level grid: rows, chunks, the boulder row, the floor, the treasure and its found flags,
// the main menu backdrop, odd stored levels, and the block shares of each chunk.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mining/ore_script.h"
#include "platform/render/render.h"
#include "scenes/game_world.h"
#include "tests/support/game_fixture.h"
#include "world/block_randomizer.h"
#include "world/terrain_generator.h"

namespace sd {
namespace {

// What the table promises per level (rows are grid rows r; world y = -r).
struct LevelExpect {
    // Rows run from -1 to height - 2, so level 1 with height 30 ends at row 28. The other bounds
    // follow lineChunk: a chunk ends at each multiple of it, the floor starts at 5 * lineChunk + 1
    // (26 for level 1), and the treasure lies from 4 * lineChunk to 5 * lineChunk (20 to 25).
    int level, height, lineChunk;
    int chunkEnd[5];  // last row of chunks 1..5
    int floorFirst, floorLast;
    int treasureFirst, treasureLast;
    // Where there is a boulder row it lies from 2 * lineChunk to 4 * lineChunk - 1, one row above
    // the first treasure row: 16 to 31 for level 3, whose treasure starts at 32.
    int boulderLo, boulderHi;  // 0, 0: no boulder row
    const char* slots[5];      // common, uncommon, rare, super-rare, ultra-rare
};

// Ordered by level, so level n is kExpect[n - 1]; the tests index it that way. An ore may fill two
// slots, as Gold does in level 1, and then its shares add up.
const LevelExpect kExpect[6] = {
    {1,
     30,
     5,
     {5, 10, 15, 20, 25},
     26,
     28,
     20,
     25,
     0,
     0,
     {"Iron", "Copper", "Silver", "Gold", "Gold"}},
    {2,
     42,
     7,
     {7, 14, 21, 28, 35},
     36,
     40,
     28,
     35,
     0,
     0,
     {"Iron", "Gold", "Silver", "Jade", "Jade"}},
    {3,
     48,
     8,
     {8, 16, 24, 32, 40},
     41,
     46,
     32,
     40,
     16,
     31,
     {"Gold", "Silver", "Jade", "Platinum", "Platinum"}},
    {4,
     60,
     10,
     {10, 20, 30, 40, 50},
     51,
     58,
     40,
     50,
     20,
     39,
     {"Gold", "Silver", "Jade", "Diamond", "Platinum"}},
    {5,
     72,
     12,
     {12, 24, 36, 48, 60},
     61,
     70,
     48,
     60,
     24,
     47,
     {"Gold", "Jade", "Platinum", "Diamond", "Platinum"}},
    {6,
     90,
     15,
     {15, 30, 45, 60, 75},
     76,
     88,
     60,
     75,
     30,
     59,
     {"Platinum", "Jade", "Gold", "Diamond", "Titanium"}},
};

// Which rarity slots each chunk may draw from.
const std::vector<int> kChunkSlots[5] = {{0}, {0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3, 4}};

// Takes the first chunk whose last row is not above r. In level 1, row 5 is chunk 1 and row 6 is
// chunk 2; rows -1 and 0 count as chunk 1, and the floor from row 26 on falls through to 6.
int ChunkOfRow(const LevelExpect& e, int r) {
    for (int c = 0; c < 5; ++c)
        if (r <= e.chunkEnd[c]) return c + 1;
    return 6;
}

// The built grid, read back from the scene.
struct Grid {
    // A cell with no solid block has no entry here.
    std::map<std::pair<int, int>, std::string> solid;  // (x, r) -> block name
    // Holds a list per cell so that a second tile laid on the same cell shows up instead of
    // replacing the first.
    std::map<std::pair<int, int>, std::vector<std::string>> tiles;
    // Gives an entry for every column, "" where the cell is empty. Callers rely on that: a gap
    // must break a full boulder row, and empty cells must count towards the shares.
    std::map<int, std::string> rowKinds(int halfWidth, int r) const {
        std::map<int, std::string> m;
        for (int x = -halfWidth; x <= halfWidth; ++x) {
            auto it = solid.find({x, r});
            m[x] = it == solid.end() ? "" : it->second;
        }
        return m;
    }
};

// Tiles are told by name and solid blocks by having a collider; whatever is neither, such as the
// generator's own object, is left out.
Grid Read(Scene& s) {
    Grid g;
    for (GameObject* o : s.objects()) {
        if (!o || o->destroyed()) continue;
        Vec3 p = o->Position();
        // Rounds to the nearest cell, because a plain cast would turn 4.9999 into 4. The y is
        // negated since rows count downwards.
        const std::pair<int, int> cell{int(std::lround(p.x)), int(std::lround(-p.y))};
        if (o->name == "Backdrop" || o->name == "Water") {
            g.tiles[cell].push_back(o->name);
        } else if (o->Get<Collider2D>()) {
            // This does not stop the test, so the later block overwrites the earlier one in the
            // map.
            EXPECT_EQ(g.solid.count(cell), 0u) << "two blocks in one cell";
            g.solid[cell] = o->name;
        }
    }
    return g;
}

class TerrainTest : public ::testing::Test {
  protected:
    test::TestGame g;
    TerrainTest() {
        // The generator alone, under the names whose behaviour differs.
        for (const char* name : {"Game", "MainMenu"})
            g.engine.RegisterScene(name, [](Scene& s) { BuildTerrainGenerator(s); });
    }
    // The seed is set before the load because the grid is drawn while the scene comes up. The
    // preferences must be in place by then too, so tests call Story or set them first.
    TerrainGenerator& Build(std::uint64_t seed, const char* scene = "Game") {
        g.engine.random.Seed(seed);
        g.Load(scene);
        return *g.FindOnTag<TerrainGenerator>("Generator");
    }
    void Story(int level) {
        g.prefs.SetString("Mode", "story");
        g.prefs.SetInt("LevelToLoad", level);
    }
};

TEST_F(TerrainTest, EveryLevelFollowsItsTable) {
    for (const LevelExpect& e : kExpect) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("level " + std::to_string(e.level) + " seed " + std::to_string(seed));
            g.prefs.DeleteAll();
            Story(e.level);
            // The per-block debug lines tell the chunk each row was built in.
            std::FILE* logFile = std::tmpfile();
            // Logging is on only around this one build, so the file holds a single grid's lines.
            g.engine.log.enabled = true;
            g.engine.log.out = logFile;
            TerrainGenerator& t = Build(seed);
            // The log goes back to stderr before the file is closed below, or later log lines
            // would be written to a closed file.
            g.engine.log.enabled = false;
            g.engine.log.out = stderr;

            EXPECT_EQ(t.level, e.level);
            EXPECT_EQ(t.height, e.height);
            EXPECT_EQ(t.lineChunk, e.lineChunk);
            // The row counter stops one past the last row built: for level 1 that is 29, after row
            // 28.
            EXPECT_EQ(t.currentLine, e.height - 1);
            const int last = e.height - 2;
            EXPECT_EQ(e.floorLast, last);

            // The same stream was just written to, so it has to be repositioned before it can be
            // read.
            std::rewind(logFile);
            // Blocks log their look too; only the generator's lines have a chunk.
            char line[64];
            int x, r, c, lines = 0;
            // The first line that mentions a chunk is compared as a whole, which pins its exact
            // format; the sscanf below would accept extra text after the third number.
            while (std::fgets(line, sizeof line, logFile)) {
                if (lines == 0 && std::string(line).find("chunk") != std::string::npos) {
                    EXPECT_STREQ(line, "-5,-1 chunk 1\n");
                }
                if (std::sscanf(line, "%d,%d chunk %d", &x, &r, &c) != 3) continue;
                EXPECT_EQ(c, ChunkOfRow(e, r)) << "row " << r;
                EXPECT_EQ(x, lines % 11 - 5);
                EXPECT_EQ(r, lines / 11 - 1);
                ++lines;
            }
            std::fclose(logFile);
            EXPECT_EQ(lines, 11 * e.height);

            const Grid grid = Read(g.scene());
            for (int row = -1; row <= last; ++row)
                for (int col = -5; col <= 5; ++col) {
                    // An assert, because the iterator is dereferenced next and must not be the
                    // end.
                    auto it = grid.tiles.find({col, row});
                    ASSERT_NE(it, grid.tiles.end()) << col << "," << row;
                    EXPECT_EQ(it->second,
                              std::vector<std::string>{row == -1 ? "Water" : "Backdrop"});
                }
            // Every expected cell was found above, so an equal count proves there is no tile
            // outside the grid.
            EXPECT_EQ(grid.tiles.size(), std::size_t(11 * e.height));

            int treasures = 0;
            std::set<int> boulderRows;
            for (const auto& [cell, name] : grid.solid) {
                const int row = cell.second;
                const int chunk = ChunkOfRow(e, row);
                EXPECT_GE(row, 2) << "no solid block in the top three rows";
                EXPECT_LE(row, last);
                if (row >= e.floorFirst) {
                    EXPECT_EQ(name, "Unkillable") << "row " << row;
                    continue;
                }
                EXPECT_NE(name, "Unkillable") << "row " << row;
                if (name == "Treasure") {
                    ++treasures;
                    EXPECT_GE(row, e.treasureFirst);
                    EXPECT_LE(row, e.treasureLast);
                } else if (name == "Boulder") {
                    EXPECT_GE(e.level, 2) << "level 1 has no boulders";
                    boulderRows.insert(row);
                } else if (name != "Ground") {
                    std::set<std::string> allowed;
                    for (int slot : kChunkSlots[chunk - 1])
                        allowed.insert(e.slots[slot]);
                    EXPECT_TRUE(allowed.count(name)) << name << " in chunk " << chunk;
                }
            }
            // The loop above saw only the blocks that exist; this one finds holes in the floor.
            for (int row = e.floorFirst; row <= last; ++row)
                for (int col = -5; col <= 5; ++col)
                    EXPECT_EQ(grid.solid.count({col, row}), 1u) << "floor " << col << "," << row;
            EXPECT_EQ(treasures, 1);

            // Single boulders also turn up at random from level 2 on, so only a row with boulders
            // in all eleven columns counts as the boulder row.
            int fullRows = 0;
            for (int row : boulderRows) {
                bool full = true;
                for (const auto& [col, name] : grid.rowKinds(5, row))
                    full = full && name == "Boulder";
                if (!full) continue;
                ++fullRows;
                EXPECT_EQ(row, t.boulderLine);
                EXPECT_GE(row, e.boulderLo);
                EXPECT_LE(row, e.boulderHi);
                EXPECT_LT(row, e.treasureFirst);
            }
            EXPECT_EQ(fullRows, e.boulderLo ? 1 : 0);
            // Without a boulder row boulderLine stays at -5, which is above the grid's first row
            // and so matches no row.
            if (!e.boulderLo) {
                EXPECT_EQ(t.boulderLine, -5);
            }
        }
    }
}

TEST_F(TerrainTest, TreasureOnlyWhileNotFoundInTheCurrentMode) {
    struct Case {
        const char* mode;
        const char* flag;
        int value;
        bool treasure;
    };
    // Level 3 goes with FoundStar in story mode and TIMEFoundStar in time mode. Another mode's
    // flag, another level's flag or a value other than 1 leaves the treasure in place.
    const Case cases[] = {
        {"story", "FoundStar", 1, false},    {"story", "TIMEFoundStar", 1, true},
        {"time", "TIMEFoundStar", 1, false}, {"time", "FoundStar", 1, true},
        {"story", "FoundStar", 2, true},     {"story", "FoundMoon", 1, true},
        {"", "FoundStar", 1, true},  // no mode: flags are not read
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + " " + k.flag + "=" + std::to_string(k.value));
        g.prefs.DeleteAll();
        g.prefs.SetString("Mode", k.mode);
        // Both modes get the same level, so the cases differ only in which flag is read.
        g.prefs.SetInt("LevelToLoad", 3);
        g.prefs.SetInt("TIMELevelToLoad", 3);
        g.prefs.SetInt(k.flag, k.value);
        TerrainGenerator& t = Build(5);
        if (*k.mode) {
            EXPECT_EQ(t.level, 3);
        }
        EXPECT_EQ(t.CanGenerateTreasure(), k.treasure);
        // The grid is counted as well, so the answer of CanGenerateTreasure and the blocks really
        // placed must agree.
        int treasures = 0;
        for (const auto& [cell, name] : Read(g.scene()).solid)
            treasures += name == "Treasure";
        EXPECT_EQ(treasures, k.treasure ? 1 : 0);
    }
}

TEST_F(TerrainTest, MainMenuBackdropHasFifteenRowsOfTheStoredLevelAndNoTreasure) {
    g.prefs.SetString("Mode", "time");
    g.prefs.SetInt("TIMELevelToLoad", 4);
    // The story level differs from the time level on purpose: building level 1 here would mean the
    // wrong key was read.
    g.prefs.SetInt("LevelToLoad", 1);
    TerrainGenerator& t = Build(9, "MainMenu");
    EXPECT_EQ(t.level, 4);
    EXPECT_EQ(t.height, 15);
    // The height is cut to 15 but the chunks keep level 4's size, so rows up to 10 are chunk 1 and
    // rows 11 to 13 are chunk 2.
    EXPECT_EQ(t.lineChunk, 10);
    EXPECT_FALSE(t.CanGenerateTreasure());
    const Grid grid = Read(g.scene());
    EXPECT_EQ(grid.tiles.size(), 15u * 11u);
    EXPECT_EQ(grid.tiles.count({0, 13}), 1u);
    EXPECT_EQ(grid.tiles.count({0, 14}), 0u);
    // The backdrop and the blocks wear level 4's look.
    const ImageBank& images = g.engine.images;
    for (GameObject* o : g.scene().objects()) {
        if (!o || o->destroyed()) continue;
        if (o->name == "Backdrop") {
            EXPECT_EQ(o->Get<SpriteRenderer>()->sprite.image, images.Find("backdrop/4"));
        }
        if (o->name == "Ground") {
            EXPECT_EQ(o->Get<BlockRandomizer>()->rendMiddle->sprite.image,
                      images.Find("block/ground/4"));
        }
    }
    std::set<std::string> level4Ores = {"Gold", "Silver"};  // chunks 1 and 2 of level 4
    for (const auto& [cell, name] : grid.solid) {
        EXPECT_NE(name, "Treasure");
        if (name != "Ground" && name != "Boulder") {
            EXPECT_TRUE(level4Ores.count(name)) << name;
        }
    }
}

// A bad save may hold any level: the nearest level of the table is built, and a level that
// no find belongs to gets no treasure.
TEST_F(TerrainTest, StoredLevelsOutsideTheTableBuildTheNearestLevel) {
    struct Case {
        int stored, built;
        bool treasure;
    };
    // A stored 0 counts as level 1 and has its treasure, while -3 builds the same grid without
    // one: the grid goes by the nearest level, the treasure by the stored value. The two integer
    // limits would expose arithmetic that overflows before the level is clamped.
    const Case cases[] = {{0, 1, true},           {-3, 1, false},      {7, 6, false},
                          {2000000000, 6, false}, {INT_MIN, 1, false}, {INT_MAX, 6, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        g.prefs.DeleteAll();
        Story(k.stored);
        TerrainGenerator& t = Build(3);
        EXPECT_EQ(t.level, k.built);
        EXPECT_EQ(t.height, kExpect[k.built - 1].height);
        EXPECT_EQ(t.CanGenerateTreasure(), k.treasure);
    }
}

// Only "story" and "time" choose a stored level, so the 5 stored here must have no effect.
TEST_F(TerrainTest, OtherModesKeepTheConfiguredLevel) {
    g.prefs.SetString("Mode", "neither");
    g.prefs.SetInt("LevelToLoad", 5);
    EXPECT_EQ(Build(1).level, 1);  // configured 0 reads as level 1
}

TEST_F(TerrainTest, BlocksStandOnTheirCellsWhereverTheGeneratorIs) {
    // Takes the place of the fixture's "Game" scene. If blocks were laid relative to the
    // generator, the cell (-5, -1) would be read back as (-2, -8) and the checks below would fail.
    g.engine.RegisterScene("Game", [](Scene& s) {
        BuildTerrainGenerator(s).SetPosition({3.25f, 7, 0});
    });
    Story(1);
    Build(4);
    const Grid grid = Read(g.scene());
    EXPECT_EQ(grid.tiles.count({-5, -1}), 1u);
    EXPECT_EQ(grid.tiles.count({5, 28}), 1u);
    EXPECT_EQ(grid.tiles.size(), 30u * 11u);
}

// What the rest of the game relies on: tags, colliders no larger than a cell, ore names, and
// tiles that rays pass through.
TEST_F(TerrainTest, BlockTemplatesCarryTheirTagsColliderAndOre) {
    struct Case {
        Template TerrainGenerator::*kind;
        const char* tag;
        bool collider;
        const char* ore;
    };
    const Case cases[] = {
        {&TerrainGenerator::ground, "Drillable", true, nullptr},
        {&TerrainGenerator::iron, "Drillable", true, "Iron"},
        {&TerrainGenerator::copper, "Drillable", true, "Copper"},
        {&TerrainGenerator::silver, "Drillable", true, "Silver"},
        {&TerrainGenerator::gold, "Drillable", true, "Gold"},
        {&TerrainGenerator::jade, "Drillable", true, "Jade"},
        {&TerrainGenerator::platinum, "Drillable", true, "Platinum"},
        {&TerrainGenerator::diamond, "Drillable", true, "Diamond"},
        {&TerrainGenerator::titanium, "Drillable", true, "Titanium"},
        {&TerrainGenerator::treasure, "Drillable", true, "Treasure"},
        {&TerrainGenerator::boulder, "Ground", true, nullptr},
        {&TerrainGenerator::unkillable, "", true, nullptr},
        {&TerrainGenerator::background, "", false, nullptr},
        {&TerrainGenerator::water, "", false, nullptr},
    };
    Story(2);
    TerrainGenerator& t = Build(1);
    Scene& s = g.scene();
    for (const Case& c : cases) {
        // x = 20 is well outside the columns -5 to 5, so the copy does not overlap the grid.
        GameObject& o = s.Instantiate(t.*c.kind, {20, 0, 0});
        SCOPED_TRACE(o.name);
        EXPECT_EQ(o.tag(), c.tag);
        auto* col = o.Get<Collider2D>();
        EXPECT_EQ(col != nullptr, c.collider);
        if (col) {
            EXPECT_LE(col->size.x, 1.0f);
            EXPECT_LE(col->size.y, 1.0f);
            EXPECT_NE(col->layer, Collider2D::kIgnoreRaycastLayer);
        }
        auto* ore = o.Get<OreScript>();
        // A null ore name is compared as empty text, since a string cannot be built from a null
        // pointer.
        EXPECT_EQ(ore ? ore->ore : "", c.ore ? c.ore : "");
        if (ore) {
            EXPECT_TRUE(ore->oreText);
        }
        // The copy is removed and a frame run before the next case puts its block on the same
        // spot.
        s.Destroy(&o);
        g.Frames(1);
    }
    // Straight down through the water tile and two backdrop rows: nothing in the way.
    EXPECT_FALSE(s.Raycast({0, 1.4f}, {0, -1}, 2.8f));
}

// Shares per diggable chunk 1..5, from the thresholds.
const double kNothing[5] = {0.40, 0.10, 0.11, 0.11, 0.11};
const double kGround[5] = {0.50, 0.60, 0.60, 0.60, 0.60};
const double kBoulder[5] = {0, 0.10, 0.10, 0.10, 0.10};
// Rows are slots and columns are chunks. With nothing, ground and boulder added, each column comes
// to 1; chunk 3 is 0.11 + 0.60 + 0.10 + 0.025 + 0.125 + 0.04. A changed share needs another one
// changed to match.
const double kSlotShare[5][5] = {
    {0.10, 0.05, 0.025, 0, 0},  // common
    {0, 0.15, 0.125, 0.10, 0},  // uncommon
    {0, 0, 0.04, 0.05, 0.05},   // rare
    {0, 0, 0, 0.04, 0.10},      // super-rare
    {0, 0, 0, 0, 0.04},         // ultra-rare
};

TEST_F(TerrainTest, BlockSharesPerChunkMatchTheThresholds) {
    // Level 6 has a different ore in every slot; level 1 has no boulders and gold in two.
    for (int level : {6, 1}) {
        SCOPED_TRACE(level);
        const LevelExpect& e = kExpect[level - 1];
        std::map<std::string, double> expected[5];
        for (int c = 0; c < 5; ++c) {
            expected[c][""] += kNothing[c];
            // In level 1 the boulder share falls to the ground, so chunk 2 expects 0.60 + 0.10 =
            // 0.70 ground.
            expected[c]["Ground"] += kGround[c] + (level == 1 ? kBoulder[c] : 0);
            expected[c]["Boulder"] += level == 1 ? 0 : kBoulder[c];
            // Shares are added, not assigned, because one ore may hold two slots: Gold in chunk 5
            // of level 1 expects 0.10 + 0.04 = 0.14. Slots with share 0 still get an entry, so
            // their ores are checked to be absent but for a stray few.
            for (int slot = 0; slot < 5; ++slot)
                expected[c][e.slots[slot]] += kSlotShare[slot][c];
        }
        std::map<std::string, double> counts[5];
        double cells[5] = {};
        // Level 1 has chunks of 5 rows against 15 in level 6, so it needs more grids for a similar
        // sample: its chunk 1 gives 4 rows * 11 * 120 = 5280 cells, level 6's gives 14 * 11 * 60 =
        // 9240.
        const int seeds = level == 6 ? 60 : 120;
        for (int seed = 1; seed <= seeds; ++seed) {
            g.prefs.DeleteAll();
            Story(level);
            g.prefs.SetInt(level == 6 ? "FoundBox" : "FoundMap", 1);  // no treasure to skew
            TerrainGenerator& t = Build(std::uint64_t(seed) * 7919);
            const Grid grid = Read(g.scene());
            // Starts at row 2 because the rows above hold no solid blocks and would inflate the
            // empty share of chunk 1.
            for (int row = 2; row < e.floorFirst; ++row) {
                // The boulder row is not drawn from the shares, so counting it would push the
                // boulder share up.
                if (row == t.boulderLine) continue;
                const int c = ChunkOfRow(e, row) - 1;
                for (const auto& [col, name] : grid.rowKinds(5, row)) {
                    cells[c] += 1;
                    counts[c][name] += 1;
                }
            }
        }
        for (int c = 0; c < 5; ++c) {
            for (const auto& [name, n] : counts[c])
                EXPECT_TRUE(expected[c].count(name)) << name << " in chunk " << c + 1;
            for (const auto& [name, p] : expected[c]) {
                // Indexing adds a zero for a name that was never seen, which is wanted here: a
                // missing ore must fail against its share. The check for unexpected names has to
                // run before this.
                const double seen = counts[c][name] / cells[c];
                // Standard deviation of a share over that many cells. For p = 0.10 over 9240 cells
                // it is about 0.0031, so the seen share may be off by about 0.016. The floor of
                // 1e-4 keeps some tolerance for a share of 0, about 0.0005 or four blocks in 9240
                // cells.
                const double sigma = std::sqrt(std::max(p * (1 - p), 1e-4) / cells[c]);
                EXPECT_NEAR(seen, p, 5 * sigma)
                    << "'" << name << "' in chunk " << c + 1 << " over " << cells[c] << " cells";
            }
        }
    }
}

}  // namespace
}  // namespace sd
