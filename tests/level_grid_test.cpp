// The level's grid says what the blocks say: right after building, and after the drill, a bomb
// and the driver's `place` took blocks away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameview/driver_hooks.h"
#include "mining/ore_script.h"
#include "tests/support/dive_fixture.h"
#include "world/level_grid.h"
#include "world/ores.h"

namespace sd {
namespace {

// What the live blocks of the scene put in a cell, read the slow way.
LevelCell FromBlocks(Scene& s, const TerrainGenerator& t, int x, int r) {
    LevelCell c;
    for (GameObject* o : s.objects()) {
        if (!o || o->destroyed() || !o->Get<Collider2D>()) continue;
        const Vec3 p = o->Position();
        if (std::lround(p.x) != x || std::lround(-p.y) != r) continue;
        if (o->tag() == "Ground") {
            c = {CellKind::Boulder, -1};
        } else if (o->tag() == "Drillable") {
            const OreScript* ore = o->Get<OreScript>();
            if (!ore || ore->ore.empty())
                c = {CellKind::Dirt, -1};
            else if (ore->ore == kTreasureName)
                c = {CellKind::Treasure, -1};
            else
                c = {CellKind::Ore, std::int8_t(OreIndex(ore->ore))};
        } else if (o->parent() == &t.gameObject()) {
            c = {CellKind::Rock, -1};
        }
    }
    return c;
}

// Checks every cell and returns how many are solid.
int ExpectGridMatchesBlocks(test::Dive& d, const std::string& when) {
    const LevelGrid& g = d.terrain->grid;
    EXPECT_EQ(g.Half(), d.terrain->halfWidth) << when;
    EXPECT_EQ(g.Rows(), d.terrain->height - 1) << when;
    int solid = 0;
    for (int r = 0; r < g.Rows(); ++r)
        for (int x = -g.Half(); x <= g.Half(); ++x) {
            const LevelCell want = FromBlocks(d.scene(), *d.terrain, x, r);
            const LevelCell got = g.At(x, r);
            EXPECT_EQ(int(got.kind), int(want.kind)) << when << " cell " << x << "," << r;
            EXPECT_EQ(got.ore, want.ore) << when << " cell " << x << "," << r;
            solid += got.kind != CellKind::Open;
        }
    EXPECT_GT(solid, 0) << when;
    return solid;
}

TEST(LevelGridTest, EveryLevelsGridMatchesItsBlocks) {
    for (int level = 1; level <= 6; ++level)
        for (std::uint64_t seed : {1u, 7u}) {
            test::Dive d(level, seed);
            ExpectGridMatchesBlocks(
                d, "level " + std::to_string(level) + " seed " + std::to_string(seed));
        }
}

TEST(LevelGridTest, TheDrillTheBombAndPlaceClearTheirCells) {
    test::Dive d(3, 5);
    d.Refill();
    d.vitals->drillUpgrade = 6;
    d.vitals->bomb = 3;
    const int built = ExpectGridMatchesBlocks(d, "built");
    // Down through whatever lies under the surface, then sideways.
    d.Place(0, -1);
    for (Key k : {Key::Down, Key::Down, Key::Down, Key::Down, Key::Left, Key::Left}) {
        d.Press(k);
        ASSERT_GT(d.FramesToRest(), 0);
    }
    const int drilled = ExpectGridMatchesBlocks(d, "after drilling");
    EXPECT_LT(drilled, built);
    // A bomb in the middle of the ground.
    d.Place(2, -8);
    d.movement->Bomb();
    d.Frames(2 * 60 + 3);
    EXPECT_LT(ExpectGridMatchesBlocks(d, "after a bomb"), drilled);
    for (int x = 1; x <= 3; ++x)
        for (int r = 7; r <= 9; ++r) {
            const CellKind k = d.terrain->grid.At(x, r).kind;
            EXPECT_TRUE(k == CellKind::Open || k == CellKind::Rock) << x << "," << r;
        }
    // The driver's place clears the cell it puts the submarine on.
    DriverHooks hooks = MakeDriverHooks();
    std::string err;
    ASSERT_TRUE(hooks.place(d.scene(), -3, -12, err)) << err;
    d.Frames(1);
    EXPECT_EQ(int(d.terrain->grid.At(-3, 12).kind), int(CellKind::Open));
    ExpectGridMatchesBlocks(d, "after place");
}

}  // namespace
}  // namespace sd
