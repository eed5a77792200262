// Grid movement: step times per engine and drill level, input priority, the refusals and the
// rock-too-hard alert, and what happens when a drilled block is reached.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mining/ore_script.h"
#include "submarine/joystick_script.h"
#include "tests/support/dive_fixture.h"

namespace sd {
namespace {

using test::Dive;

// Compared whole with the alert's message text, so a change to a single character of the wording
// makes the refusal test fail.
constexpr const char* kTooHard = "The rock is too hard. Needs better drill to continue";

// Seconds per step, as the game promises them (distance 1 at the level's speed).
struct StepTime {
    int level;
    float travel, drill;
};
// Both columns shrink in proportion to the level: travel is 1 s divided by the level and drill is
// 3.33 s divided by it, so level 4 gives 0.25 and 3.33 / 4 = 0.83. The values are rounded to two
// decimals, which the drill check has to allow for.
const StepTime kStepTimes[] = {
    {1, 1.0f, 3.33f},  {2, 0.5f, 1.67f}, {3, 0.33f, 1.11f},
    {4, 0.25f, 0.83f}, {5, 0.2f, 0.67f}, {6, 0.17f, 0.56f},
};

// One dive serves all six levels. The level's required drill is 1, so no upgrade in the table is
// refused, and each pass sets its own row, start cell and block because the pass before ended one
// cell down at (-1, -2).
TEST(SubmarineMovementTest, StepTimesFollowEngineAndDrillLevels) {
    Dive d(1);
    d.Refill();
    for (const StepTime& s : kStepTimes) {
        SCOPED_TRACE(s.level);
        d.vitals->engineUpgrade = s.level;
        d.vitals->drillUpgrade = s.level;
        // A travel step along the open row under the surface.
        d.ClearArea(-5, -1, 5, -1);
        d.Place(-2, -1);
        d.Press(Key::Right);
        // Press already runs the frame in which the step begins, so that frame is added to the
        // ones counted until rest. At engine level 1 the sum should be 60, give or take one and a
        // half frames.
        const int travel = 1 + d.FramesToRest();
        EXPECT_NEAR(travel / 60.0f, s.travel, 1.5f / 60) << travel << " frames";
        EXPECT_EQ(d.At(), Vec2(-1, -1));

        // A drill step into the ground below.
        d.Put(d.terrain->ground, -1, -2);
        d.Press(Key::Down);
        EXPECT_TRUE(d.movement->Drilling());
        const int drill = 1 + d.FramesToRest();
        // The extra 0.005 covers the rounding in the table: level 2 really takes 3.33 / 2 = 1.665
        // s but is listed as 1.67.
        EXPECT_NEAR(drill / 60.0f, s.drill, 1.5f / 60 + 0.005f) << drill << " frames";
        EXPECT_EQ(d.At(), Vec2(-1, -2));
    }
}

TEST(SubmarineMovementTest, HorizontalBeatsVerticalAndLeftBeatsRight) {
    struct Case {
        std::vector<Key> keys;
        const char* buttons;  // on-screen buttons held: l r u d
        Vec2 step;
    };
    // Keys and on-screen buttons are mixed on purpose: the Down key with the right button still
    // goes right, so the horizontal direction wins across both sources, and the Left key beats the
    // right button in the same way.
    const Case cases[] = {
        {{Key::Left, Key::Right}, "", Vec2::Left()},
        {{Key::Up, Key::Down}, "", Vec2::Up()},
        {{Key::Down, Key::Right}, "", Vec2::Right()},
        {{Key::Up, Key::Left, Key::Down}, "", Vec2::Left()},
        {{Key::Left}, "r", Vec2::Left()},
        {{Key::Down}, "r", Vec2::Right()},
        {{}, "ud", Vec2::Up()},
        {{}, "d", Vec2::Down()},
    };
    for (const Case& c : cases) {
        Dive d(1);
        // All four neighbours of (0, -3) are open, so the direction taken depends on the input
        // priority alone and not on a blocked way.
        d.ClearArea(-4, -5, 4, -1);
        d.Place(0, -3);
        for (Key k : c.keys)
            d.Hold(k);
        JoystickScript& js = *d.movement->joystick;
        for (const char* b = c.buttons; *b; ++b) {
            if (*b == 'l') js.SetLeft(true);
            if (*b == 'r') js.SetRight(true);
            if (*b == 'u') js.SetUp(true);
            if (*b == 'd') js.SetDown(true);
        }
        // A single frame is enough, since positionToBe is set when the step starts and not on
        // arrival. For Down with the right button it becomes (0, -3) + (1, 0) = (1, -3).
        d.Frames(1);
        EXPECT_EQ(d.movement->positionToBe, Vec2(0, -3) + c.step)
            << c.keys.size() << " keys, buttons '" << c.buttons << "'";
    }
}

TEST(SubmarineMovementTest, OnScreenButtonsHoldTheJoystick) {
    Dive d(1);
    for (const char* name : {"Left", "Right", "Up", "Down"}) {
        UiButton* b = FindButton(d.scene(), name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->onHold);
        b->onHold(true);
    }
    JoystickScript* js = d.movement->joystick;
    EXPECT_TRUE(js->left && js->right && js->up && js->down);
    // Letting go of one button must clear its own flag and leave the others held.
    FindButton(d.scene(), "Up")->onHold(false);
    EXPECT_FALSE(js->up);
    EXPECT_TRUE(js->left);
}

// Where the way is shut, whether the alert speaks.
TEST(SubmarineMovementTest, RefusalsAndTheRockTooHardAlert) {
    // The order matters: the values index the kinds array below, where Open maps to a null entry.
    enum What { Open, GroundBlock, Boulder, Floor };
    struct Case {
        const char* name;
        int level, drill;
        Vec2 from;
        Key key;
        What ahead;
        bool moves, drills, alert;
    };
    // The alert needs both a block ahead and a drill below the level. Open water and the surface
    // row therefore stay silent with a weak drill, while a boulder or a block overhead, which no
    // drill opens here, still raises it when the drill is too weak.
    const Case cases[] = {
        {"drill equal to the level", 1, 1, {0, -3}, Key::Down, GroundBlock, true, true, false},
        {"drill below the level", 3, 2, {0, -3}, Key::Down, GroundBlock, false, false, true},
        {"open water with a weak drill", 3, 2, {0, -3}, Key::Down, Open, true, false, false},
        {"up never drills", 1, 1, {0, -3}, Key::Up, GroundBlock, false, false, false},
        {"up with a weak drill", 2, 1, {0, -3}, Key::Up, GroundBlock, false, false, true},
        {"boulder", 2, 2, {0, -3}, Key::Right, Boulder, false, false, false},
        {"boulder, weak drill", 3, 1, {0, -3}, Key::Right, Boulder, false, false, true},
        {"floor", 1, 6, {0, -3}, Key::Left, Floor, false, false, false},
        {"surface row", 1, 1, {2, 0}, Key::Up, Open, false, false, false},
        {"surface row, weak drill", 4, 1, {2, 0}, Key::Up, Open, false, false, false},
        {"right border", 1, 1, {5, -1}, Key::Right, Open, false, false, false},
        {"left border", 1, 1, {-5, -1}, Key::Left, Open, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dive d(c.level);
        d.Refill();
        d.vitals->drillUpgrade = c.drill;
        d.ClearArea(-5, -5, 5, -1);
        d.Place(int(c.from.x), int(c.from.y));
        const Vec2 dir = c.key == Key::Down   ? Vec2::Down()
                         : c.key == Key::Up   ? Vec2::Up()
                         : c.key == Key::Left ? Vec2::Left()
                                              : Vec2::Right();
        const Vec2 cell = c.from + dir;
        const Template* kinds[] = {nullptr, &d.terrain->ground, &d.terrain->boulder,
                                   &d.terrain->unkillable};
        // Open has no template to dereference. Skipping it also leaves the cells past the surface
        // and the borders, such as (2, 1) or (6, -1), without a block, so there the refusal comes
        // from the limit of the grid.
        if (c.ahead != Open) d.Put(*kinds[c.ahead], int(cell.x), int(cell.y));
        d.Press(c.key);
        // A refused step leaves the target on the cell the submarine stands in.
        EXPECT_EQ(d.movement->positionToBe, c.moves ? cell : c.from);
        EXPECT_EQ(d.movement->Drilling(), c.drills);
        EXPECT_EQ(d.alert->alert->activeSelf(), c.alert);
        if (c.alert) {
            EXPECT_EQ(d.alert->titleText->text(), "Drill");
            EXPECT_EQ(d.alert->messageText->text(), kTooHard);
            EXPECT_EQ(d.alert->lastSize, 1);
        }
    }
}

TEST(SubmarineMovementTest, HeldAgainstHardRockTheAlertIsRaisedEveryFrame) {
    Dive d(3);
    d.vitals->drillUpgrade = 2;
    d.Place(0, -1);
    d.Put(d.terrain->ground, 0, -2);
    AudioSource* sound = d.alert->audio;
    ASSERT_NE(sound, nullptr);
    // Only the difference is checked, so sounds played during the setup do not count.
    const int before = sound->playCount;
    d.Hold(Key::Down);
    d.Frames(5);
    EXPECT_EQ(sound->playCount - before, 5);
}

TEST(SubmarineMovementTest, ADeadSubmarineStaysPut) {
    Dive d(1);
    // The way left is open, which leaves the dead flag as the only reason to refuse the step.
    d.ClearArea(-1, -2, 1, -1);
    d.Place(0, -1);
    d.vitals->dead = true;
    d.Press(Key::Left);
    EXPECT_EQ(d.movement->positionToBe, Vec2(0, -1));
}

TEST(SubmarineMovementTest, TheDrilledBlockBreaksOnlyAtTheCellCentre) {
    Dive d(1);
    d.Refill();
    d.vitals->drillUpgrade = 2;
    d.ClearArea(-3, -3, 3, -1);
    d.Place(0, -2);
    GameObject& block = d.Put(d.terrain->ground, 1, -2);
    const float hp = d.vitals->hp;
    Animator* anim = d.sub->Get<Animator>();
    AudioSource* audio = d.sub->Get<AudioSource>();
    const ClipId breakClip = d.g.engine.clips.Find("break");

    d.Press(Key::Right);
    ASSERT_TRUE(d.movement->Drilling());
    EXPECT_TRUE(anim->GetBool("FrontDrill"));
    EXPECT_FALSE(anim->GetBool("DownDrill"));
    ASSERT_NE(d.movement->drillInstance, nullptr);
    // The drill stands on the target cell from the start, while the submarine is still on its way
    // there.
    EXPECT_EQ(d.movement->drillInstance->Position(), Vec3(1, -2, 0));

    // Most of the way there: the block still stands.
    d.Frames(90);
    EXPECT_FALSE(block.destroyed());
    EXPECT_EQ(d.vitals->hp, hp);
    EXPECT_GT(d.At().x, 0.5f);

    // A count above zero proves that the step was still running after the 90 frames, so the checks
    // before it were made ahead of arrival.
    ASSERT_GT(d.FramesToRest(), 0);
    EXPECT_EQ(d.At(), Vec2(1, -2));
    EXPECT_EQ(d.BlockAt(1, -2), nullptr);
    EXPECT_EQ(d.vitals->hp, hp - 1);
    EXPECT_EQ(audio->lastClip, breakClip);
    EXPECT_FALSE(d.movement->Drilling());
    EXPECT_EQ(d.movement->drillInstance, nullptr);
    EXPECT_FALSE(anim->GetBool("FrontDrill"));

    // Down sets the other boolean; a second block costs a second point.
    d.Put(d.terrain->ground, 1, -3);
    d.Press(Key::Down);
    EXPECT_TRUE(anim->GetBool("DownDrill"));
    EXPECT_FALSE(anim->GetBool("FrontDrill"));
    d.FramesToRest();
    EXPECT_EQ(d.vitals->hp, hp - 2);
    EXPECT_FALSE(anim->GetBool("DownDrill"));
}

TEST(SubmarineMovementTest, ABlockTakenBeforeArrivalBreaksNothing) {
    Dive d(1);
    d.Refill();
    d.ClearArea(-3, -4, 3, -1);
    d.Place(0, -2);
    d.Put(d.terrain->gold, 0, -3);
    const float hp = d.vitals->hp;
    Animator* anim = d.sub->Get<Animator>();
    d.Press(Key::Down);
    ASSERT_TRUE(d.movement->Drilling());
    d.Frames(30);

    d.scene().Destroy(d.BlockAt(0, -3));  // whatever took it: a bomb, a script
    // One frame is enough to end the drilling state, but the step itself goes on: the submarine
    // still reaches (0, -3), with hp and cap unchanged.
    d.Frames(1);
    EXPECT_FALSE(d.movement->Drilling());
    EXPECT_FALSE(anim->GetBool("DownDrill"));
    EXPECT_EQ(d.movement->drillInstance, nullptr);
    EXPECT_EQ(d.scene().FindByName("Drill"), nullptr);

    d.FramesToRest();
    EXPECT_EQ(d.At(), Vec2(0, -3));
    EXPECT_EQ(d.vitals->hp, hp);
    EXPECT_EQ(d.vitals->cap, 0);
}

TEST(SubmarineMovementTest, FacingFollowsTheLastSidewaysStep) {
    Dive d(1);
    d.ClearArea(-3, -3, 3, -1);
    d.Place(0, -2);
    auto* rend = d.sub->Get<SpriteRenderer>();
    // The order carries the test: each vertical step must keep the flip left by the sideways step
    // before it. The path goes round a square of cleared cells and ends back at (0, -2).
    const struct {
        Key key;
        bool flipped;
    } steps[] = {{Key::Left, true}, {Key::Down, true}, {Key::Right, false}, {Key::Up, false}};
    for (const auto& s : steps) {
        d.Press(s.key);
        d.FramesToRest();
        EXPECT_EQ(rend->flipX, s.flipped);
    }
}

TEST(SubmarineMovementTest, HeldOverOpenWaterItStepsOnWithoutPause) {
    Dive d(1);
    d.Refill();
    d.vitals->engineUpgrade = 2;
    d.ClearArea(-5, -1, 5, -1);
    d.Place(-5, -1);
    d.Hold(Key::Right);
    int frames = 0;
    // The limit of 500 frames keeps a submarine that never gets there from hanging the test; the
    // frame check below then fails instead.
    while (!(d.movement->AtRest() && d.At() == Vec2(-1, -1)) && frames < 500) {
        d.Frames(1);
        ++frames;
    }
    // Four steps of half a second each, give or take a frame per step.
    EXPECT_NEAR(frames, 4 * 30, 4);
}

TEST(SubmarineMovementTest, TimeScaleZeroFreezesAStepThatInputStarted) {
    Dive d(1);
    d.ClearArea(-2, -2, 2, -1);
    d.Place(0, -1);
    d.g.engine.time.Pause(sd::PauseReason::Menu);
    // Input is still read while time stands still, so the target moves to (1, -1) at once, but 60
    // frames add no distance. After Resume the step finishes without a new press.
    d.Press(Key::Right);
    d.Frames(60);
    EXPECT_EQ(d.movement->positionToBe, Vec2(1, -1));
    EXPECT_EQ(d.At(), Vec2(0, -1));
    d.g.engine.time.Resume(sd::PauseReason::Menu);
    EXPECT_GT(d.FramesToRest(), 0);
    EXPECT_EQ(d.At(), Vec2(1, -1));
}

}  // namespace
}  // namespace sd
