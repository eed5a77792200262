// The autopilot: its planner on small hand-made sea floors, its shopping decisions in the real
// game scene, and whole runs from the main menu, in-process and through the real program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "autopilot/autoplay.h"
#include "autopilot/cell_grid.h"
#include "autopilot/shopping.h"
#include "platform/headless/json.h"
#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "tests/support/invariants.h"

namespace sd::autopilot {
namespace {

// ---------------------------------------------------------------------------------------------
// The planner

// A sea floor in the driver's grid letters, from row 0 down ('.' open, '#' ground, 'i' iron,
// '$' treasure, '@' boulder, 'X' rock). Every row has the same width, an odd number.
CellGrid GridOf(const std::vector<std::string>& rows, int level = 1) {
    CellGrid g;
    const int half = int(rows.front().size()) / 2;
    g.Reset(half, int(rows.size()), level);
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int i = 0; i < int(rows[std::size_t(r)].size()); ++i) {
            Cell c;
            switch (rows[std::size_t(r)][std::size_t(i)]) {
                case '#':
                    c.kind = CellKind::Dirt;
                    break;
                case 'i':
                    c.kind = CellKind::Ore;
                    c.ore = 0;
                    c.value = 100;
                    break;
                case '$':
                    c.kind = CellKind::Treasure;
                    break;
                case '@':
                    c.kind = CellKind::Boulder;
                    break;
                case 'X':
                    c.kind = CellKind::Rock;
                    break;
                default:
                    break;
            }
            g.Put(i - half, r, c);
        }
    }
    return g;
}

struct ReachCase {
    const char* name;
    std::vector<std::string> rows;
    CellPos from, to;
    int bombs;
    bool canDrill;
    bool reachable;
    Dir first;  // the first step, when reachable
    bool bomb;  // the first step needs a bomb
};

class PlannerReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(PlannerReach, FindsTheWayAPlayerCouldTake) {
    const ReachCase& c = GetParam();
    CellGrid g = GridOf(c.rows);
    Abilities a;
    a.bombs = c.bombs;
    a.canDrill = c.canDrill;
    Planner p;
    Reach reach;
    p.Search(g, a, c.from, reach);
    const float t = reach.time[std::size_t(g.Index(c.to.x, c.to.r))];
    EXPECT_EQ(std::isfinite(t), c.reachable);
    if (!c.reachable) return;
    bool bomb = false;
    EXPECT_EQ(Planner::FirstStep(g, reach, c.from, c.to, bomb), c.first);
    EXPECT_EQ(bomb, c.bomb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlannerReach,
    ::testing::Values(
        // Ore straight above in a dead end: the drill never cuts upwards, so the way goes round
        // through open water.
        ReachCase{"NoDrillingUp",
                  {".....", "..i..", "#.###", "#...#"},
                  {0, 3},
                  {0, 1},
                  0,
                  true,
                  true,
                  Dir::Left,
                  false},
        ReachCase{"UpIntoOreWithoutWater",
                  {".....", "##i##", "##.##", "#####"},
                  {0, 2},
                  {0, 1},
                  0,
                  true,
                  false,
                  Dir::None,
                  false},
        ReachCase{"DownThroughGround",
                  {".....", ".....", "##i##", "#####"},
                  {0, 0},
                  {0, 2},
                  0,
                  true,
                  true,
                  Dir::Down,
                  false},
        // Rock yields to nothing.
        ReachCase{"RockWall",
                  {".....", "XXXXX", "##i##"},
                  {0, 0},
                  {0, 2},
                  3,
                  true,
                  false,
                  Dir::None,
                  false},
        // A row of boulders: closed without bombs, open with one.
        ReachCase{"BouldersWithoutBombs",
                  {".....", "@@@@@", "##i##"},
                  {0, 0},
                  {0, 2},
                  0,
                  true,
                  false,
                  Dir::None,
                  false},
        ReachCase{"BouldersWithABomb",
                  {".....", "@@@@@", "##i##"},
                  {0, 0},
                  {0, 2},
                  1,
                  true,
                  true,
                  Dir::Down,
                  true},
        // The only boulder in the way lies beside the treasure: the blast would take it too.
        ReachCase{"NoBombBesideTheTreasure",
                  {".....", "XX.XX", "XX@$X", "XX#XX"},
                  {0, 0},
                  {0, 3},
                  1,
                  true,
                  false,
                  Dir::None,
                  false},
        // A drill below the level number: open water only.
        ReachCase{"DrillTooWeak",
                  {".....", "#####", "##i##"},
                  {0, 0},
                  {0, 2},
                  0,
                  false,
                  false,
                  Dir::None,
                  false},
        ReachCase{"DrillTooWeakOpenCave",
                  {".....", "#.###", "#.i##", "#..##"},
                  {0, 0},
                  {-1, 3},
                  0,
                  false,
                  true,
                  Dir::Left,
                  false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// The way home uses open water only, and a cell sealed off by blocks has none.
TEST(PlannerHome, GoesThroughOpenWaterOnly) {
    CellGrid g = GridOf({".....", "###.#", "#...#", "#.###"});
    Abilities a;
    Planner p;
    HomeWays home;
    p.Home(g, a, home);
    EXPECT_EQ(home.steps[std::size_t(g.Index(-1, 3))], 6);
    EXPECT_EQ(home.steps[std::size_t(g.Index(-2, 3))], -1);  // a block
    // From the bottom of the cave the next cell is one step nearer home.
    EXPECT_EQ(home.next[std::size_t(g.Index(-1, 3))], g.Index(-1, 2));
}

// Below the depth the hull bears every second costs hull, on the way down and back up.
TEST(PlannerPressure, CountsHullBelowTheSafeDepth) {
    CellGrid g = GridOf({".", ".", ".", "#", "#"});
    Abilities a;
    a.maxPress = 2;
    a.travel = 1;
    a.drill = 3;
    Planner p;
    Reach reach;
    p.Search(g, a, {0, 0}, reach);
    const std::size_t bottom = std::size_t(g.Index(0, 4));
    // Two blocks drilled (a hull point each) and three seconds of drilling in each of rows 3
    // and 4, below the safe depth of 2.
    EXPECT_FLOAT_EQ(reach.hp[bottom], 2 + 3 + 3);
    // Back up through rows 4 and 3 at a second each.
    EXPECT_FLOAT_EQ(reach.backHp[bottom], 2);
}

// ---------------------------------------------------------------------------------------------
// Shopping, on the record of a real game scene

class Shopping : public ::testing::Test {
  protected:
    void SetUp() override {
        game.prefs.SetString("Mode", "story");
        game.prefs.SetInt("SawTutorial", 1);
        game.prefs.Commit();
        game.Load("Game");
        game.Frames(2);
        v = game.FindOnTag<SubmarineVitals>("Player");
        ASSERT_NE(v, nullptr);
    }
    test::TestGame game{3};
    SubmarineVitals* v = nullptr;
};

TEST_F(Shopping, BuysTheDrillFirstAndSavesUpForIt) {
    v->money = 300;
    EXPECT_STREQ(NextOrder(*v, 1, false), "drill");
    v->money = 200;
    EXPECT_EQ(NextOrder(*v, 1, false), nullptr);
    EXPECT_STREQ(NextWant(*v, 1, false), "drill");
}

TEST_F(Shopping, TheCopterComesBeforeAGatedUpgrade) {
    for (int SubmarineVitals::*f :
         {&SubmarineVitals::drillUpgrade, &SubmarineVitals::hullUpgrade,
          &SubmarineVitals::oxygenUpgrade, &SubmarineVitals::cargoUpgrade,
          &SubmarineVitals::engineUpgrade, &SubmarineVitals::foodUpgrade,
          &SubmarineVitals::capacityUpgrade, &SubmarineVitals::vehicleUpgrade})
        v->*f = 2;
    v->money = 100000;
    // Hull 3 is next on level 2, but copter level 1 holds the submarine at level 2.
    EXPECT_STREQ(NextOrder(*v, 2, false), "copter");
    v->buylist = {"copter"};
    EXPECT_EQ(NextWant(*v, 2, false), nullptr) << "nothing else passes the gate yet";
}

TEST_F(Shopping, FoodComesFirstOnlyWhenItRunsLow) {
    v->money = 600;
    v->motherFood = 0.5f * v->motherMaxFood;
    // Low: the drill is still bought while the supply's price stays in hand.
    EXPECT_STREQ(NextOrder(*v, 1, false), "supply");
    v->money = 800;
    EXPECT_STREQ(NextOrder(*v, 1, false), "drill");
    v->motherFood = 0.2f * v->motherMaxFood;
    EXPECT_STREQ(NextOrder(*v, 1, false), "supply");
    v->buylist = {"supply"};
    EXPECT_STREQ(NextOrder(*v, 1, false), "drill");
}

TEST_F(Shopping, BombsOnlyForTheBoulderRows) {
    for (int SubmarineVitals::*f : {&SubmarineVitals::drillUpgrade, &SubmarineVitals::hullUpgrade,
                                    &SubmarineVitals::oxygenUpgrade, &SubmarineVitals::cargoUpgrade,
                                    &SubmarineVitals::engineUpgrade})
        v->*f = 3;
    for (int SubmarineVitals::*f :
         {&SubmarineVitals::foodUpgrade, &SubmarineVitals::capacityUpgrade,
          &SubmarineVitals::vehicleUpgrade, &SubmarineVitals::copterUpgrade})
        v->*f = 2;
    v->money = 5000;
    EXPECT_STREQ(NextOrder(*v, 2, true), "bomb");
    EXPECT_EQ(NextOrder(*v, 2, false), nullptr);
    v->bomb = 1;
    v->buylist = {"bomb"};
    EXPECT_EQ(NextWant(*v, 2, true), nullptr) << "two are enough for a level";
}

// ---------------------------------------------------------------------------------------------
// Whole runs, in-process

struct PlayedRun {
    test::TestGame game;
    std::string summary;
    JsonValue json;
    int exitCode = -1;
    std::vector<std::string> broken;  // the record's rules broken on the way, first frame only
    explicit PlayedRun(std::uint64_t seed) : game(seed) {}
    // As PlayHeadless plays, with the record's rules checked after every frame.
    void Play(Goal goal, Until until) {
        Options o;
        o.goal = goal;
        o.until = until;
        Autopilot pilot(game.engine, o);
        game.engine.LoadSceneNow("MainMenu");
        test::VitalsInvariants rules;
        while (!pilot.Done()) {
            pilot.BeforeFrame(1.0f / 60.0f);
            if (pilot.Done()) break;
            game.engine.Frame(1.0f / 60.0f);
            if (broken.empty()) rules.CheckScene(game.scene(), broken);
        }
        exitCode = pilot.outcome() == Outcome::GaveUp ? 1 : 0;
        summary = pilot.SummaryJson();
        std::string why;
        ASSERT_TRUE(ParseJson(summary, json, why)) << why << ": " << summary;
        EXPECT_EQ(broken, std::vector<std::string>{}) << summary;
    }
    std::string Text(const char* key) const {
        const JsonValue* v = json.Find(key);
        return v ? v->text : "";
    }
    double Number(const char* key) const {
        const JsonValue* v = json.Find(key);
        return v ? v->number : -1;
    }
};

class WholeRun : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(WholeRun, FindsTheMapFromAFreshStore) {
    PlayedRun r(GetParam());
    r.Play(Goal::Story, Until::Map);
    EXPECT_EQ(r.Text("outcome"), "map-found") << r.summary;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.game.prefs.GetInt("FoundMap"), 1);
    EXPECT_FALSE(r.game.engine.developerKeys);
}

TEST_P(WholeRun, BeatsTheStory) {
    PlayedRun r(GetParam());
    r.Play(Goal::Story, Until::Story);
    EXPECT_EQ(r.Text("outcome"), "story-beaten") << r.summary;
    EXPECT_EQ(r.game.prefs.GetInt("BeatGame"), 1);
    EXPECT_EQ(r.game.prefs.GetInt("FoundAll"), 1);
    EXPECT_EQ(r.Number("treasuresFound"), 6);
    EXPECT_EQ(r.game.engine.ActiveSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeRun, ::testing::Values(3u, 11u));

// A fresh store asked for a time attack beats the story first, then runs against the clock.
TEST(TimeAttackRun, AfterTheStoryOnAFreshStore) {
    PlayedRun r(5);
    r.Play(Goal::TimeAttack, Until::Story);
    EXPECT_EQ(r.Text("outcome"), "time-attack-done") << r.summary;
    EXPECT_EQ(r.game.prefs.GetInt("BeatGame"), 1);
    EXPECT_GT(r.game.prefs.GetFloat("TimeRecord"), 0.0f);
    EXPECT_FLOAT_EQ(r.game.prefs.GetFloat("TimeRecord"), float(r.Number("timeAttackSeconds")));
    EXPECT_EQ(r.game.prefs.GetInt("TIMELevelToLoad"), 0) << "the run's slot is cleared";
    EXPECT_EQ(r.Number("treasuresFound"), 12);
}

// With the story already beaten, the time attack starts straight from the menu.
TEST(TimeAttackRun, StraightAwayOnceTheStoryIsBeaten) {
    PlayedRun r(8);
    r.game.prefs.SetInt("BeatGame", 1);
    r.game.prefs.Commit();
    r.Play(Goal::TimeAttack, Until::Map);
    EXPECT_EQ(r.Text("outcome"), "map-found") << r.summary;
    EXPECT_EQ(r.game.prefs.GetInt("TIMEFoundMap"), 1);
    EXPECT_EQ(r.game.prefs.GetInt("FoundMap"), 0) << "the story was never played";
}

TEST(GiveUp, WithAReasonWhenTheTimeRunsOut) {
    PlayedRun r(2);
    Options o;
    o.maxGameHours = 0.05;  // three minutes
    r.summary = PlayHeadless(r.game.engine, o, r.exitCode);
    std::string why;
    ASSERT_TRUE(ParseJson(r.summary, r.json, why)) << why;
    EXPECT_EQ(r.Text("outcome"), "gave-up");
    EXPECT_FALSE(r.Text("reason").empty());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_LE(r.Number("gameSeconds"), 0.05 * 3600 + 1);
}

TEST(Options, ReadsTheFlagValues) {
    Options o;
    std::string err;
    EXPECT_TRUE(ReadOptions("time", "map", "2.5", o, err));
    EXPECT_EQ(o.goal, Goal::TimeAttack);
    EXPECT_EQ(o.until, Until::Map);
    EXPECT_DOUBLE_EQ(o.maxGameHours, 2.5);
    for (auto [mode, until, hours] : {std::tuple{"fast", "", ""}, std::tuple{"", "end", ""},
                                      std::tuple{"", "", "0"}, std::tuple{"", "", "x"}}) {
        Options bad;
        EXPECT_FALSE(ReadOptions(mode, until, hours, bad, err)) << mode << until << hours;
    }
}

// ---------------------------------------------------------------------------------------------
// The real program

struct Output {
    int status = -1;
    std::string out;
};

Output RunBinary(const std::string& args) {
    Output r;
    const char* bin = std::getenv("SEADIG_BIN");
    std::string cmd = std::string("'") + (bin ? bin : "") + "' " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
    return r;
}

class Binary : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("SEADIG_BIN");
        if (!bin || !*bin) GTEST_SKIP() << "SEADIG_BIN is not set (run through ctest)";
    }
};

TEST_F(Binary, OneLineOfJsonAndASeedReproducesTheRun) {
    Output a = RunBinary("--headless --autoplay --seed 4 --until map");
    Output b = RunBinary("--headless --autoplay --seed 4 --until map");
    Output c = RunBinary("--headless --autoplay --seed 9 --until map");
    ASSERT_EQ(a.status, 0) << a.out;
    ASSERT_FALSE(a.out.empty());
    EXPECT_EQ(a.out.find('\n'), a.out.size() - 1) << "one line: " << a.out;
    JsonValue v;
    std::string why;
    ASSERT_TRUE(ParseJson(a.out, v, why)) << why << ": " << a.out;
    for (const char* key : {"outcome", "gameSeconds", "frames", "dives", "ore", "moneyEarned",
                            "upgradesBought", "deaths", "treasuresFound"})
        EXPECT_NE(v.Find(key), nullptr) << key;
    EXPECT_EQ(v.Find("outcome")->text, "map-found");
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST_F(Binary, RefusesBadAutoplayFlags) {
    EXPECT_EQ(RunBinary("--headless --autoplay --mode fast").status, 2);
    EXPECT_EQ(RunBinary("--headless --autoplay --until never").status, 2);
    EXPECT_EQ(RunBinary("--headless --autoplay --max-game-hours -1").status, 2);
}

TEST(Summary, TheLargestSeedPrintsAsItWasGiven) {
    test::TestGame game;
    Options o;
    o.seed = 18446744073709551615ULL;  // 2^64 - 1, as --seed takes it
    Autopilot pilot(game.engine, o);
    EXPECT_NE(pilot.SummaryJson().find("\"seed\":18446744073709551615,"), std::string::npos)
        << pilot.SummaryJson();
}

}  // namespace
}  // namespace sd::autopilot
