// Timer bombs: the 1.5 radius, which blocks go, the fuse, and when a bomb can be dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mining/ore_text_script.h"
#include "submarine/bomb_script.h"
#include "tests/support/dive_fixture.h"

namespace sd {
namespace {

using test::Dive;

// The scene's list can hold null entries and objects already destroyed, so both are skipped before
// the name is read.
int Live(Scene& s, const char* name) {
    int n = 0;
    for (GameObject* o : s.objects())
        n += o && !o->destroyed() && o->name == name;
    return n;
}

int Bombs(Scene& s) {
    int n = 0;
    for (GameObject* o : s.objects())
        n += o && !o->destroyed() && o->Get<BombScript>();
    return n;
}

// Drops a bomb on (0, -4) and lets it go off, with a 5 x 5 square of blocks around it.
struct Blast : Dive {
    // The cleared area, -4 to 4 by -8 to -1, is wider than the square that Fill uses, so only
    // blocks placed by the test are near the blast. Two bombs in stock leave one after a drop.
    explicit Blast(int level = 3) : Dive(level) {
        Refill();
        vitals->drillUpgrade = level;
        vitals->bomb = 2;
        ClearArea(-4, -8, 4, -1);
    }
    // The middle cell stays free for the submarine and its bomb, so 24 blocks are placed.
    void Fill(const Template& t) {
        for (int x = -2; x <= 2; ++x)
            for (int y = -6; y <= -2; ++y)
                if (x != 0 || y != -4) Put(t, x, y);
    }
    void DropAndWait() {
        Place(0, -4);
        movement->Bomb();
        // The fuse lasts two seconds, which is 120 frames, and three more let the blast and its
        // removals finish.
        Frames(2 * 60 + 3);
    }
};

TEST(BombTest, TheBlastTakesTheCellAndItsEightNeighbours) {
    for (const char* kind : {"Ground", "Boulder", "Gold"}) {
        SCOPED_TRACE(kind);
        Blast b;
        const Template* t = std::string(kind) == "Ground"    ? &b.terrain->ground
                            : std::string(kind) == "Boulder" ? &b.terrain->boulder
                                                             : &b.terrain->gold;
        b.Fill(*t);
        const float hp = b.vitals->hp;
        b.DropAndWait();
        for (int x = -2; x <= 2; ++x)
            for (int y = -6; y <= -2; ++y) {
                if (x == 0 && y == -4) continue;
                // A diagonal neighbour is about 1.41 away, inside the radius of 1.5, and the next
                // ring starts at 2. So eight blocks go and sixteen stay.
                const bool near = std::abs(x) <= 1 && std::abs(y + 4) <= 1;
                EXPECT_EQ(b.BlockAt(x, y) == nullptr, near) << x << "," << y;
            }
        // Caught ore is not collected, and the submarine on the bomb is unharmed.
        EXPECT_EQ(b.vitals->cap, 0);
        EXPECT_EQ(b.scene().FindComponent<OreTextScript>(), nullptr);
        EXPECT_EQ(b.vitals->hp, hp);
        EXPECT_FALSE(b.sub->destroyed());
        EXPECT_EQ(Bombs(b.scene()), 0);
    }
}

TEST(BombTest, TheFloorTheBackdropAndTheWaterSurvive) {
    Blast b;
    b.Fill(b.terrain->unkillable);
    // The tiles are counted before the blast and again after it, so the test does not depend on
    // how many the scene has.
    const std::size_t tiles = [&] {
        std::size_t n = 0;
        for (GameObject* o : b.scene().objects())
            n += o && !o->destroyed() && (o->name == "Backdrop" || o->name == "Water");
        return n;
    }();
    b.DropAndWait();
    for (int x = -1; x <= 1; ++x)
        for (int y = -5; y <= -3; ++y)
            if (x || y != -4) {
                EXPECT_NE(b.BlockAt(x, y), nullptr) << x << "," << y;
            }
    std::size_t after = 0;
    for (GameObject* o : b.scene().objects())
        after += o && !o->destroyed() && (o->name == "Backdrop" || o->name == "Water");
    EXPECT_EQ(after, tiles);
}

TEST(BombTest, TheRadiusIsStrict) {
    Blast b;
    Scene& s = b.scene();
    // These blocks lie off the grid, so they are found by name rather than by cell. 1.5 is exact
    // in a float, so the block at the edge tests the comparison itself and not a rounding error.
    s.Instantiate(b.terrain->ground, {1.49f, -4, 0}).name = "inside";
    s.Instantiate(b.terrain->ground, {-1.5f, -4, 0}).name = "edge";
    s.Instantiate(b.terrain->boulder, {-1, -5, 0}).name = "diagonal";
    s.Instantiate(b.terrain->ground, {0, -2, 0}).name = "two below";
    b.DropAndWait();
    EXPECT_EQ(Live(s, "inside"), 0);
    EXPECT_EQ(Live(s, "edge"), 1);
    EXPECT_EQ(Live(s, "diagonal"), 0);
    EXPECT_EQ(Live(s, "two below"), 1);
}

TEST(BombTest, TheFuseBurnsTwoSecondsOfGameTime) {
    Blast b;
    b.Put(b.terrain->ground, 1, -4);
    b.Place(0, -4);
    b.movement->Bomb();
    EXPECT_EQ(b.vitals->bomb, 1);
    ASSERT_EQ(Bombs(b.scene()), 1);
    b.Frames(60);
    b.g.engine.time.Pause(sd::PauseReason::Menu);  // paused, it waits
    b.Frames(600);
    b.g.engine.time.Resume(sd::PauseReason::Menu);
    // With the 60 frames before the pause this makes 117, just short of the fuse's 120. Had the
    // 600 paused frames counted, the bomb would be long gone. Five more frames bring it to 122.
    b.Frames(57);
    EXPECT_EQ(Bombs(b.scene()), 1);
    EXPECT_NE(b.BlockAt(1, -4), nullptr);
    b.Frames(5);
    EXPECT_EQ(Bombs(b.scene()), 0);
    EXPECT_EQ(b.BlockAt(1, -4), nullptr);
    EXPECT_EQ(Live(b.scene(), "Explosion"), 1);
}

TEST(BombTest, ItTicksOnceASecond) {
    Blast b;
    b.Place(0, -4);
    b.movement->Bomb();
    auto* bomb = b.scene().FindComponent<BombScript>();
    ASSERT_NE(bomb, nullptr);
    AudioSource* audio = bomb->audio;
    ASSERT_NE(audio, nullptr);
    // A hundred frames reach past the tick at one second but stop before the fuse ends at 120, so
    // exactly two plays are due.
    b.Frames(100);
    EXPECT_EQ(audio->lastClip, b.g.engine.clips.Find("bomb"));
    EXPECT_EQ(audio->playCount, 2);  // on landing and after a second
}

TEST(BombTest, NoBombBetweenCellsOrWithoutStock) {
    Blast b;
    b.Place(0, -4);
    b.Press(Key::Right);  // on the way to the next cell
    b.movement->Bomb();
    EXPECT_EQ(b.vitals->bomb, 2);
    EXPECT_EQ(Bombs(b.scene()), 0);

    // The submarine must be at rest again, or the next drop would be refused for its position and
    // not for the empty stock.
    b.FramesToRest();
    b.vitals->bomb = 0;
    b.movement->Bomb();
    EXPECT_EQ(b.vitals->bomb, 0);
    EXPECT_EQ(Bombs(b.scene()), 0);

    // The button calls the same thing.
    b.vitals->bomb = 1;
    UiButton* button = FindButton(b.scene(), "Bomb");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(b.vitals->bombButton, &button->gameObject());
    button->onClick();
    EXPECT_EQ(b.vitals->bomb, 0);
    EXPECT_EQ(Bombs(b.scene()), 1);
}

TEST(BombTest, TheBlockBeingDrilledGoesWithoutBreaking) {
    Blast b(1);  // the slowest drill: the fuse runs out halfway through the block
    b.Put(b.terrain->gold, 1, -4);
    b.Place(0, -4);
    b.movement->Bomb();
    // The bomb stays behind at (0, -4) while the drill works on the gold one cell away, well
    // inside the blast.
    b.Press(Key::Right);
    ASSERT_TRUE(b.movement->Drilling());
    const float hp = b.vitals->hp;
    b.Frames(2 * 60 + 3);
    EXPECT_FALSE(b.movement->Drilling());
    EXPECT_FALSE(b.sub->Get<Animator>()->GetBool("FrontDrill"));
    EXPECT_EQ(Live(b.scene(), "Drill"), 0);
    // With the block gone the submarine still completes its move and rests in the freed cell. The
    // unchanged hull and empty cargo show that the gold was neither drilled through nor collected.
    b.FramesToRest();
    EXPECT_EQ(b.At(), Vec2(1, -4));
    EXPECT_EQ(b.vitals->hp, hp);
    EXPECT_EQ(b.vitals->cap, 0);
}

}  // namespace
}  // namespace sd
