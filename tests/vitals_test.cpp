// The record's per-frame vitals: maxima, air and tanks, depth, food, warnings, the game over and
// its restart, the treasure flags and the time-attack clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vitals_scene.h"
#include "vitals/alert_script.h"
#include "vitals/vitals_step.h"

namespace sd {
namespace {

constexpr float kDt = 0.1f;

// The constructor registers the scene, since Load can only open it by name afterwards. The record
// pointer belongs to the scene loaded last; a restart builds a new record, so a test has to look
// it up again before reading on.
struct VitalsTest : ::testing::Test {
    test::TestGame g;
    SubmarineVitals* v = nullptr;
    VitalsTest() { test::RegisterVitalsScene(g.engine); }
    // The mode is stored before the scene loads, so the record starts in that mode. A failed
    // ASSERT_NE returns from this helper alone, not from the test that called it.
    void Load(const char* mode = "story") {
        g.prefs.SetString("Mode", mode);
        g.Load(test::kVitalsScene);
        v = g.FindOnTag<SubmarineVitals>("Player");
        ASSERT_NE(v, nullptr);
    }
    void Frame(float dt = kDt) { g.engine.Frame(dt); }
    // One column off the mothership spot, so the dock stays out of the way.
    void Place(float depth) { Sub().localPosition = {1, -depth, 0}; }
    // Dereferences the lookup without a check, so Load must have run first.
    GameObject& Sub() { return *g.scene().FindWithTag("Player"); }
    AlertScript& Alert() { return *g.FindOnTag<AlertScript>("Alert"); }
    bool AlertShown() { return Alert().alert->activeSelf(); }
    std::string Warnings() { return v->warningMessage->text(); }
    bool WarningShown() { return v->warningPanel->activeSelf(); }
};

// Levels are changed on the live record, and a single frame must recompute all seven maxima
// without a reload. Each grows in proportion to its level: level 3 gives a hull of 3 * 20 = 60 and
// air of 3 * 30 = 90.
TEST_F(VitalsTest, MaximaFollowTheLevels) {
    Load();
    struct Row {
        int level;
        float hp, press, ox;
        int cap, vehicle, storage;
        float food;
    };
    const Row rows[] = {
        {1, 20, 15, 30, 5, 10, 20, 100},     {2, 40, 30, 60, 10, 20, 40, 200},
        {3, 60, 45, 90, 15, 30, 60, 300},    {4, 80, 60, 120, 20, 40, 80, 400},
        {5, 100, 75, 150, 25, 50, 100, 500}, {6, 120, 90, 180, 30, 60, 120, 600},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        v->hullUpgrade = v->oxygenUpgrade = v->cargoUpgrade = r.level;
        v->vehicleUpgrade = v->capacityUpgrade = v->foodUpgrade = r.level;
        Frame();
        EXPECT_EQ(v->maxHp, r.hp);
        EXPECT_EQ(v->maxPress, r.press);
        EXPECT_EQ(v->maxOx, r.ox);
        EXPECT_EQ(v->maxCap, r.cap);
        EXPECT_EQ(v->vehicleMaxCap, r.vehicle);
        EXPECT_EQ(v->motherMaxCap, r.storage);
        EXPECT_EQ(v->motherMaxFood, r.food);
    }
}

TEST_F(VitalsTest, SpareTanksCutInBeforeTheHullSuffocates) {
    Load();
    v->oTank = 2;
    for (int tank = 2; tank >= 1; --tank) {
        // Less than one frame's drain of 0.1, so this frame takes the air to about -0.05. The tank
        // is not touched until the next frame finds the air gone.
        v->ox = 0.05f;
        Frame();  // the last of the air
        EXPECT_LE(v->ox, 0);
        EXPECT_EQ(v->oTank, tank);
        Frame();
        EXPECT_EQ(v->oTank, tank - 1);
        // A tank refills 65 percent of the maximum, 0.65 * 30 = 19.5, and the frame that opens it
        // drains nothing from the new air.
        EXPECT_FLOAT_EQ(v->ox, 19.5f);
        EXPECT_EQ(v->hp, 20) << "no damage while tanks last";
    }
    // Both tanks are used up by now, so the hull pays instead: 20 - 0.15 = 19.85. The air stays at
    // 0 and does not sink further while the hull suffocates.
    v->ox = 0;
    Frame();
    EXPECT_FLOAT_EQ(v->hp, 20 - 1.5f * kDt);
    EXPECT_EQ(v->ox, 0);
}

// Pins the boundary: air of exactly 0 already counts as empty, so the tank goes in this very
// frame. A strict below-zero comparison would fail here.
TEST_F(VitalsTest, AirAtExactlyZeroIsOut) {
    Load();
    v->ox = 0;
    v->oTank = 1;
    Frame();
    EXPECT_EQ(v->oTank, 0);
    EXPECT_FLOAT_EQ(v->ox, 0.65f * 30);
}

// A level-1 hull bears 15 rows. Depth 15 costs nothing and gives no warning, while 16 takes 0.1 in
// the frame and raises the warning, so damage and warning must share the same strict comparison.
TEST_F(VitalsTest, HullBearsItsDepthAndNotOneRowMore) {
    Load();
    Place(15);
    Frame();
    EXPECT_EQ(v->press, 15);
    EXPECT_EQ(v->hp, 20);
    EXPECT_EQ(Warnings().find("High Pressure"), std::string::npos);
    Place(16);
    Frame();
    EXPECT_FLOAT_EQ(v->hp, 20 - kDt);
    EXPECT_EQ(Warnings(), "High Pressure");
    EXPECT_TRUE(WarningShown());
}

TEST_F(VitalsTest, PressureDamageToZeroEndsTheGameOnTheNextFrame) {
    Load();
    Place(20);
    // Less than the pressure takes in one frame at five rows over the limit. The first frame's
    // hull check still sees 0.05 and passes, the pressure then empties the hull, and only the
    // second frame's check ends the game.
    v->hp = 0.05f;
    Frame();
    EXPECT_LE(v->hp, 0);
    EXPECT_FALSE(v->dead) << "the hull check comes before the pressure step";
    Frame();
    EXPECT_TRUE(v->dead);
}

// The step's rules on a plain record, with no scene: the same drains and thresholds, and the
// game over reported rather than started.
TEST(VitalsRules, DrainsAndTheGameOverOnThePlainRecord) {
    // Maxima come from the levels inside the calls: UpdateOx alone raises maxOx to 2 * 30 = 60
    // before it works out the refill of 39.
    VitalsRecord v;
    v.oxygenUpgrade = 2;
    v.oTank = 1;
    v.ox = 0;
    v.hp = 5;
    vitals::UpdateOx(v, kDt);
    EXPECT_EQ(v.maxOx, 60);
    EXPECT_EQ(v.oTank, 0);
    EXPECT_FLOAT_EQ(v.ox, 0.65f * 60) << "a spare tank cuts in";
    v.ox = 0;
    vitals::UpdateOx(v, kDt);
    EXPECT_FLOAT_EQ(v.hp, 5 - 1.5f * kDt) << "without one the hull suffocates";

    // The second argument is a height, negative under water, and press is its positive depth. The
    // expected hull carries over the suffocation from above: 5 - 0.15 - 0.1 = 4.75.
    vitals::UpdatePress(v, -16, kDt);  // one row below what a level-1 hull bears
    EXPECT_EQ(v.press, 16);
    EXPECT_FLOAT_EQ(v.hp, 5 - 1.5f * kDt - kDt);
    vitals::UpdatePress(v, 0, kDt);
    // Negating a height of 0 would give -0, which compares equal to 0, so only the sign bit can
    // tell the two apart.
    EXPECT_FALSE(std::signbit(v.press)) << "+0 at the surface";

    // UpdateHp returns true only for a hull that is gone on a record not yet dead. The test sets
    // dead by hand between the calls, and that flag is what keeps a game over from being reported
    // twice.
    EXPECT_FALSE(vitals::UpdateHp(v));
    EXPECT_EQ(v.maxHp, 20);
    v.hp = 0;
    EXPECT_TRUE(vitals::UpdateHp(v)) << "the hull is gone";
    v.dead = true;
    EXPECT_FALSE(vitals::UpdateHp(v)) << "and a game over already runs";

    VitalsRecord crew;
    crew.foodUpgrade = 2;
    crew.motherFood = 0;
    // Food of exactly 0 already starves. UpdateFood does not stop at zero: one second at 0.2
    // leaves -0.2.
    EXPECT_TRUE(vitals::Starving(crew));
    vitals::UpdateFood(crew, 1);
    EXPECT_EQ(crew.motherMaxFood, 200);
    EXPECT_FLOAT_EQ(crew.motherFood, -0.2f);
    EXPECT_EQ(vitals::FullFood(crew), 200);

    std::string text;
    // The maxima are set by hand because neither UpdateOx nor UpdateHp has run on this record. Air
    // of 7 out of 30 and food below zero give the two lines, with a newline between them and none
    // at the end.
    crew.maxOx = 30;
    crew.ox = 7;
    crew.maxHp = 20;
    crew.hp = 20;
    EXPECT_EQ(vitals::WarningLines(crew, text), 2);
    EXPECT_EQ(text, "Low Oxygen\nLow Mothership Food Supply");
}

// One way to lose and what must be seen of it. When hull and food fail together the two effects
// split: the explosion follows the hull, the message follows the food.
struct GameOverRow {
    const char* what;
    float hp, food;
    bool explodes;
    const char* message;
};

TEST_F(VitalsTest, GameOverShowsTheCauseAndFreezes) {
    const GameOverRow rows[] = {
        {"hull", 0, 50, true, "You died because your HP reached 0"},
        {"hull and food", -1, -1, true, "The mothership's workers starved to death"},
        {"food", 20, 0, false, "The mothership's workers starved to death"},
    };
    for (const GameOverRow& r : rows) {
        SCOPED_TRACE(r.what);
        g.prefs.DeleteAll();
        // The row before left the time scale at 0 and the record dead. Loading has to undo both,
        // or the explosion checks below would fail on the second row.
        Load();
        v->hp = r.hp;
        v->motherFood = r.food;
        Frame(1.0f / 60);
        EXPECT_TRUE(v->dead);
        EXPECT_EQ(g.scene().FindByName("Explosion") != nullptr, r.explodes);
        EXPECT_EQ(!v->rend->enabled, r.explodes) << "the sprite goes with the explosion";
        if (r.explodes) {
            EXPECT_FALSE(AlertShown()) << "a second of the explosion first";
            EXPECT_EQ(g.engine.time.timeScale(), 1);
            // Frames of a sixtieth by default, so 62 of them run just past the one-second wait
            // before the alert.
            g.Frames(62);
        }
        EXPECT_TRUE(AlertShown());
        EXPECT_EQ(Alert().titleText->text(), "Game Over");
        EXPECT_EQ(Alert().messageText->text(), r.message);
        EXPECT_EQ(Alert().lastSize, 1);
        EXPECT_EQ(g.engine.time.timeScale(), 0);
        // MakeAlert plays its sound on every call, so an unchanged play count over 30 frames
        // proves that no second alert was made.
        int alerts = Alert().audio->playCount;
        g.Frames(30);
        EXPECT_EQ(Alert().audio->playCount, alerts) << "the sequence runs once";
        EXPECT_EQ(g.engine.ActiveSceneName(), test::kVitalsScene);
    }
}

TEST_F(VitalsTest, TapRestartsFromTheLastSave) {
    Load();
    v->money = 500;
    v->Save();
    v->money = 900;  // not saved: lost with the game over
    v->motherFood = 0;
    Frame();
    g.Frames(20);
    EXPECT_TRUE(v->dead) << "waits for a tap";
    // The game-over frame and the 20 after it: the scene goes on counting frames although the time
    // scale is 0, which is how it can still notice a tap.
    EXPECT_EQ(g.scene().frame, 21);
    g.engine.input.PointerEvent(true, {360, 700});
    Frame();
    g.engine.input.PointerEvent(false, {360, 700});
    EXPECT_EQ(g.scene().frame, 0) << "a fresh scene";
    // The restart replaced the scene, so the old pointer must not be used any more.
    v = g.FindOnTag<SubmarineVitals>("Player");
    EXPECT_FALSE(v->dead);
    EXPECT_EQ(v->money, 500);
    EXPECT_EQ(v->hp, v->maxHp);
    EXPECT_EQ(g.engine.time.timeScale(), 1);
}

// The restart looks at whether the pointer is down, not for a new press. With a finger already on
// the screen, the game over and the restart both fall within one frame.
TEST_F(VitalsTest, PointerAlreadyHeldRestartsAtOnce) {
    Load();
    g.engine.input.PointerEvent(true, {360, 700});
    v->motherFood = -1;
    Frame();
    EXPECT_EQ(g.scene().frame, 0) << "a fresh scene";
    EXPECT_FALSE(g.FindOnTag<SubmarineVitals>("Player")->dead);
    EXPECT_EQ(g.engine.time.timeScale(), 1);
}

// The time-attack clock runs on unscaled time, so 60 paused frames of a sixtieth still add one
// second. After Resume the same 60 frames take 1 of air and 0.2 of food; the tolerance covers the
// rounding of 60 float steps.
TEST_F(VitalsTest, PausedWorldStopsDrainsButNotTheClock) {
    Load("time");
    float ox = v->ox, food = v->motherFood, clock = v->timeAttackSeconds;
    g.engine.time.Pause(sd::PauseReason::Menu);
    g.Frames(60, 1.0f / 60);
    EXPECT_EQ(v->ox, ox);
    EXPECT_EQ(v->motherFood, food);
    EXPECT_NEAR(v->timeAttackSeconds, clock + 1, 1e-3);
    g.engine.time.Resume(sd::PauseReason::Menu);
    g.Frames(60, 1.0f / 60);
    EXPECT_NEAR(v->ox, ox - 1, 1e-3);
    EXPECT_NEAR(v->motherFood, food - 0.2f, 1e-3);
}

TEST_F(VitalsTest, WarningsStackInTheirOrder) {
    Load();
    struct Row {
        float ox, hp, depth, food;
        const char* text;
    };
    // The last row sits close to the limits: 7.4 of 30 air and 4.9 of 20 hull are both just under
    // a quarter, as is 24 of 100 food two rows earlier. It also follows the row without warnings,
    // so the panel must come back after being hidden.
    const Row rows[] = {
        {1, 1, 30, 1, "Low Oxygen\nLow HP\nHigh Pressure\nLow Mothership Food Supply"},
        {1, 20, 0, 1, "Low Oxygen\nLow Mothership Food Supply"},
        {30, 4, 0, 100, "Low HP"},
        {30, 20, 0, 24, "Low Mothership Food Supply"},
        {30, 20, 0, 100, nullptr},
        {7.4f, 4.9f, 16, 100, "Low Oxygen\nLow HP\nHigh Pressure"},
    };
    for (const Row& r : rows) {
        v->ox = r.ox;
        v->hp = r.hp;
        v->motherFood = r.food;
        Place(r.depth);
        g.engine.Frame(0);  // no drain, so the values stand as set
        if (r.text) {
            EXPECT_TRUE(WarningShown());
            EXPECT_EQ(Warnings(), r.text);
        } else {
            EXPECT_FALSE(WarningShown());
        }
    }
}

TEST_F(VitalsTest, ClockReadsWholeMinutesAndSeconds) {
    struct Row {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 125.7 is 2 minutes and 5.7 seconds, shown as 5, and 59.99
    // stays at 59. Minutes never roll over into hours, so 3725.5 reads 62m 5s.
    const Row rows[] = {{125.7f, "Time: 2m 5s"},
                        {0, "Time: 0m 0s"},
                        {59.99f, "Time: 0m 59s"},
                        {3600, "Time: 60m 0s"},
                        {3725.5f, "Time: 62m 5s"}};
    Load("time");
    for (const Row& r : rows) {
        v->timeAttackSeconds = r.seconds;
        g.engine.Frame(0);
        EXPECT_EQ(v->timeAttackText->text(), r.text);
    }
    // The mode is read again while the scene runs. Without a reload, the next frame must clear the
    // text and leave the clock alone, even with a whole second passing.
    g.prefs.SetString("Mode", "story");
    g.engine.Frame(1);
    EXPECT_EQ(v->timeAttackText->text(), "");
    EXPECT_EQ(v->timeAttackSeconds, 3725.5f) << "the clock runs only in time attack";
}

// A flag counts only when it is exactly 1, and each mode reads and writes its own keys. The flags
// are set after loading, so the check has to read the prefs during the frame.
TEST_F(VitalsTest, AllFoundIsStoredOnceEverySixFlagsAreSet) {
    const char* const story[] = {"FoundMap",      "FoundMoon", "FoundStar",
                                 "FoundTriangle", "FoundBow",  "FoundBox"};
    struct Row {
        const char* what;
        const char* mode;
        const char* prefix;  // of the flags set
        int value;           // of the six flags
        int allBefore;
        int storyAll, timeAll;
    };
    const Row rows[] = {
        {"story: all six", "story", "", 1, 0, 1, 0},
        {"story: a flag of 2 is not set", "story", "", 2, 0, 0, 0},
        {"time: all six", "time", "TIME", 1, 0, 0, 1},
        {"time: story flags do not count", "time", "", 1, 0, 0, 0},
        {"story: already set is left alone", "story", "", 0, 1, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g.prefs.DeleteAll();
        Load(r.mode);
        for (const char* f : story)
            g.prefs.SetInt(r.prefix + std::string(f), r.value);
        // An empty prefix has the terminator as its first character, which selects the story key.
        if (r.allBefore) g.prefs.SetInt(r.prefix[0] ? "TIMEFoundAll" : "FoundAll", r.allBefore);
        Frame();
        EXPECT_EQ(g.prefs.GetInt("FoundAll"), r.storyAll);
        EXPECT_EQ(g.prefs.GetInt("TIMEFoundAll"), r.timeAll);
    }
}

TEST_F(VitalsTest, WorldMapButtonFollowsTheMapFlagOfTheMode) {
    Load();
    ASSERT_NE(v->worldMapButton, nullptr);
    struct Row {
        const char* mode;
        int storyMap, timeMap;
        bool usable;
    };
    // All rows run in one loaded scene and their order matters: an unknown mode leaves the button
    // as it was, so the two "other" rows expect false and true only because of the rows before
    // them.
    const Row rows[] = {
        {"story", 1, 0, true}, {"story", 0, 1, false}, {"story", 2, 0, false}, {"time", 0, 1, true},
        {"time", 1, 0, false}, {"other", 0, 0, false},  // unchanged from the row before
        {"time", 0, 1, true},  {"other", 0, 0, true},
    };
    for (const Row& r : rows) {
        g.prefs.SetString("Mode", r.mode);
        g.prefs.SetInt("FoundMap", r.storyMap);
        g.prefs.SetInt("TIMEFoundMap", r.timeMap);
        Frame();
        EXPECT_EQ(v->worldMapButton->interactable, r.usable) << r.mode << r.storyMap << r.timeMap;
    }
}

}  // namespace
}  // namespace sd

namespace sd {
namespace {

// The same record in the real "Game" scene, with its terrain, submarine and controls.
struct InTheGameScene : ::testing::Test {
    test::TestGame g;
    SubmarineVitals* v = nullptr;
    AlertScript& Alert() { return *g.FindOnTag<AlertScript>("Alert"); }
    void Load() {
        g.prefs.SetString("Mode", "story");
        g.prefs.SetInt("SawTutorial", 1);
        g.Load("Game");
        v = g.FindOnTag<SubmarineVitals>("Player");
        ASSERT_NE(v, nullptr);
    }
};

// Sixty default frames make one second, so a level-1 record loses 1 of its 30 air and 0.2 of its
// 100 food, the same rates as in the small test scene.
TEST_F(InTheGameScene, StartsWholeAndFindsItsCompanions) {
    Load();
    GameObject& sub = v->gameObject();
    EXPECT_EQ(v->rend, sub.Get<SpriteRenderer>());
    EXPECT_EQ(v->alert, g.FindOnTag<AlertScript>("Alert"));
    EXPECT_EQ(v->hp, 20);
    EXPECT_EQ(v->ox, 30);
    EXPECT_EQ(g.engine.time.timeScale(), 1);
    g.Frames(60);
    EXPECT_NEAR(v->ox, 29, 1e-3);
    EXPECT_NEAR(v->motherFood, 99.8f, 1e-3);
    EXPECT_FALSE(v->warningPanel->activeSelf());
}

TEST_F(InTheGameScene, HullGameOverExplodesAndATapRestartsTheLevel) {
    Load();
    std::size_t before = g.scene().LiveObjectCount();
    v->hp = 0;
    g.Frames(1);
    EXPECT_TRUE(v->dead);
    EXPECT_FALSE(v->rend->enabled);
    EXPECT_GT(g.scene().LiveObjectCount(), before) << "the explosion";
    // Seventy frames outlast the one-second explosion, after which the alert appears and time
    // stops.
    g.Frames(70);
    EXPECT_EQ(Alert().messageText->text(), "You died because your HP reached 0");
    EXPECT_EQ(g.engine.time.timeScale(), 0);
    g.engine.input.PointerEvent(true, {360, 640});
    g.Frames(1);
    g.engine.input.PointerEvent(false, {360, 640});
    EXPECT_EQ(g.engine.ActiveSceneName(), "Game");
    EXPECT_EQ(g.scene().frame, 0);
    v = g.FindOnTag<SubmarineVitals>("Player");
    EXPECT_FALSE(v->dead);
    EXPECT_EQ(v->hp, 20);
    EXPECT_EQ(g.engine.time.timeScale(), 1);
    // A few more frames show that the new record does not run straight into another game over.
    g.Frames(10);
    EXPECT_FALSE(v->dead);
}

// A slot saved with the food nearly gone would starve again seconds after every restart; the
// restart after a starvation brings a full store, in the mode's own slot only.
TEST_F(InTheGameScene, RestartAfterStarvingIsPlayable) {
    struct Case {
        const char* mode;
        const char* key;
        const char* otherKey;
    };
    for (const Case& c : {Case{"story", "motherFood", "TIMEmotherFood"},
                          Case{"time", "TIMEmotherFood", "motherFood"}}) {
        g.prefs.DeleteAll();
        g.prefs.SetString("Mode", c.mode);
        g.prefs.SetInt("SawTutorial", 1);
        // At 0.2 a second this food lasts half a second, about 30 frames, so the 40 below are
        // enough to starve. The 7 in the other mode's slot is a marker that must survive the
        // restart.
        g.prefs.SetFloat(c.key, 0.1f);
        g.prefs.SetFloat(c.otherKey, 7);
        g.Load("Game");
        v = g.FindOnTag<SubmarineVitals>("Player");
        g.Frames(40);
        ASSERT_TRUE(v->dead) << c.mode;
        EXPECT_EQ(Alert().messageText->text(), "The mothership's workers starved to death");
        g.engine.input.PointerEvent(true, {360, 640});
        g.Frames(1);
        g.engine.input.PointerEvent(false, {360, 640});
        v = g.FindOnTag<SubmarineVitals>("Player");
        EXPECT_FALSE(v->dead);
        EXPECT_FLOAT_EQ(v->motherFood, 100) << c.mode;
        EXPECT_FLOAT_EQ(g.prefs.GetFloat(c.otherKey), 7);
        // Ten seconds of play use 2 of the 100 food and 10 of the 30 air, so a properly restarted
        // record is far from any game over.
        g.Frames(600);
        EXPECT_FALSE(v->dead) << c.mode;
    }
}

}  // namespace
}  // namespace sd
