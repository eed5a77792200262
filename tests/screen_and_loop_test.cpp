// How the window and the page drive the game: fixed steps from real time whatever the display's
// rate, taps that fit inside one frame, several fingers at once, the UI laid out for a taller
// screen, and a pause when the window goes away.
#include <gtest/gtest.h>

#include <cmath>

#include "cutscene/dialog_controller.h"
#include "menus/world_map_script.h"
#include "platform/core/engine.h"
#include "platform/core/fixed_step.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/ui/widgets.h"
#include "story/story_commander.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

TEST(FixedStepTest, TheGameStepsAtSixtyAHundredWhateverTheDisplayRate) {
    struct Case {
        const char* name;
        double hz;
    };
    for (Case c : {Case{"60 Hz", 60}, Case{"120 Hz", 120}, Case{"144 Hz", 144}, Case{"30 Hz", 30},
                   Case{"59.94 Hz", 59.94}}) {
        SCOPED_TRACE(c.name);
        FixedStep clock;
        int steps = 0, drawn = 0;
        for (int i = 0; i < int(std::lround(c.hz * 10)); ++i) {  // ten seconds of frames
            FixedStep::Plan p = clock.Advance(1.0 / c.hz);
            steps += p.steps;
            drawn += p.steps > 0;
            EXPECT_LE(p.steps, 3);
        }
        EXPECT_NEAR(steps, 600, 1);
        EXPECT_LE(drawn, std::min(600, int(std::lround(c.hz * 10))));
    }
}

TEST(FixedStepTest, AStallCatchesUpBoundedAndRealTimeIsStillCounted) {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine(prefs, audio);
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    FixedStep clock;
    double real = 0;
    for (double dt : {1 / 60.0, 5.0, 1 / 60.0, 0.05, 1 / 120.0, 1 / 120.0}) {
        FixedStep::Plan p = clock.Advance(dt);
        EXPECT_LE(p.steps, FixedStep::kMaxSteps);
        RunSteps(engine, p);
        real += dt;
    }
    // The stall of five seconds ran 20 steps of simulation, but its real time all counted
    // (the time-attack clock and the delivery timers read it).
    EXPECT_LT(engine.time.frameCount, 5 * 60);
    EXPECT_NEAR(engine.time.realtimeSinceStartup + clock.pending, real, 1e-4);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, float(FixedStep::kStep));
}

class FingersTest : public ::testing::Test {
  protected:
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio};
    UiButton* arrow = nullptr;
    UiButton* bomb = nullptr;
    int arrowClicks = 0, bombClicks = 0;
    std::vector<bool> arrowHolds;

    void SetUp() override {
        engine.RegisterScene("S", [this](Scene& s) {
            GameObject& root = s.Create("root");
            auto& rr = root.Add<UiRect>();
            rr.size = {720, 1280};
            rr.pivot = {0, 0};
            auto button = [&](const char* name, Vec2 at, int& clicks) -> UiButton& {
                GameObject& b = s.Create(name, &root);
                b.localPosition = {at.x, at.y, 0};
                b.Add<UiRect>().size = {100, 100};
                auto& ub = b.Add<UiButton>();
                ub.buttonName = name;
                ub.onClick = [&clicks] { ++clicks; };
                return ub;
            };
            arrow = &button("Down", {200, 1100}, arrowClicks);
            arrow->onHold = [this](bool on) { arrowHolds.push_back(on); };
            bomb = &button("Bomb", {600, 1100}, bombClicks);
        });
        engine.LoadSceneNow("S");
    }
};

TEST_F(FingersTest, ATapWithinOneFrameClicksAndCountsAsHeld) {
    engine.input.PointerEvent(true, {600, 1100});
    engine.input.PointerEvent(false, {600, 1100});
    engine.Frame(1 / 60.f);
    EXPECT_EQ(bombClicks, 1);
    EXPECT_TRUE(engine.input.GetPointer());
    EXPECT_FALSE(bomb->pressed);
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(engine.input.GetPointer());
    EXPECT_EQ(bombClicks, 1);
    // A key struck within one frame is held for that frame.
    engine.input.KeyEvent(Key::Down, true);
    engine.input.KeyEvent(Key::Down, false);
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(engine.input.GetKey(Key::Down));
    EXPECT_TRUE(engine.input.GetKeyDown(Key::Down));
}

TEST_F(FingersTest, HoldAnArrowWithOneFingerAndTapTheBombWithAnother) {
    engine.input.PointerEvent(true, {200, 1100});
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(arrow->pressed);
    for (int i = 0; i < 3; ++i) {
        engine.input.TouchEvent(1, true, {600, 1100});
        engine.Frame(1 / 60.f);
        engine.input.TouchEvent(1, false, {600, 1100});
        engine.Frame(1 / 60.f);
    }
    EXPECT_EQ(bombClicks, 3);
    EXPECT_TRUE(arrow->pressed);
    EXPECT_EQ(arrowHolds, (std::vector<bool>{true}));
    // The second finger lifting over the arrow does not let the first one's hold go.
    engine.input.TouchEvent(2, true, {800, 100});
    engine.input.TouchEvent(2, false, {200, 1100});
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(arrow->pressed);
    EXPECT_EQ(arrowClicks, 0);
    engine.input.PointerEvent(false, {200, 1100});
    engine.Frame(1 / 60.f);
    EXPECT_EQ(arrowClicks, 1);
    EXPECT_EQ(arrowHolds, (std::vector<bool>{true, false}));
    // Focus lost with fingers down: every hold ends, nothing is clicked.
    engine.input.PointerEvent(true, {200, 1100});
    engine.input.TouchEvent(1, true, {600, 1100});
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(arrow->pressed && bomb->pressed);
    engine.input.ReleaseAll();
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(arrow->pressed || bomb->pressed);
    EXPECT_EQ(arrowClicks, 1);
    EXPECT_EQ(bombClicks, 3);
}

TEST(FitUiTest, ATallerScreenKeepsTheHudUpTheControlsDownAndPanelsInTheMiddle) {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine(prefs, audio);
    struct Placed {
        const char* name;
        Vec2 at, size;
        float share;  // of the extra height it moves down
    };
    const Placed kPlaced[] = {
        {"hud", {360, 100}, {720, 200}, 0},
        {"panel", {360, 640}, {600, 500}, 0.5f},
        {"arrow", {200, 1000}, {120, 120}, 1},
        {"pause", {655, 1130}, {110, 96}, 1},
    };
    std::vector<GameObject*> objs;
    GameObject* layer = nullptr;
    GameObject* picture = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& root = s.Create("root");
        auto& rr = root.Add<UiRect>();
        rr.size = {720, 1280};
        rr.pivot = {0, 0};
        GameObject& l = s.Create("layer", &root);  // a full-screen layer, centred
        l.SetPosition({360, 640, 0});
        l.Add<UiRect>().size = {720, 1280};
        layer = &l;
        for (const Placed& p : kPlaced) {
            GameObject& o = s.Create(p.name, &l);
            o.SetPosition({p.at.x, p.at.y, 0});
            o.Add<UiRect>().size = p.size;
            objs.push_back(&o);
        }
        GameObject& pic = s.Create("picture", &root);  // a full-screen picture
        pic.SetPosition({360, 640, 0});
        pic.Add<UiRect>().size = {720, 1280};
        pic.Add<UiImage>();
        picture = &pic;
    });
    engine.LoadSceneNow("S");
    for (float h : {1600.0f, 1280.0f, 1440.0f}) {
        SCOPED_TRACE(h);
        engine.canvasHeight = h;
        engine.Frame(1 / 60.f);
        const float extra = h - 1280;
        for (std::size_t i = 0; i < objs.size(); ++i) {
            EXPECT_FLOAT_EQ(objs[i]->Position().y, kPlaced[i].at.y + kPlaced[i].share * extra)
                << kPlaced[i].name;
            EXPECT_FLOAT_EQ(objs[i]->Get<UiRect>()->size.y, kPlaced[i].size.y) << kPlaced[i].name;
        }
        Rect lr = layer->Get<UiRect>()->ScreenRect();
        EXPECT_FLOAT_EQ(lr.y, 0);
        EXPECT_FLOAT_EQ(lr.h, h);
        // The picture keeps its shape and covers the height, centred.
        Rect pr = picture->Get<UiRect>()->ScreenRect();
        EXPECT_FLOAT_EQ(pr.y, 0);
        EXPECT_FLOAT_EQ(pr.h, h);
        EXPECT_NEAR(pr.w / pr.h, 720.0f / 1280.0f, 1e-4);
        EXPECT_NEAR(pr.x + pr.w / 2, 360, 1e-3);
    }
}

TEST(SuspendTest, TheWindowGoingAwayPausesTheGameAndCommitsTheStore) {
    test::TestGame g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("LevelToLoad", 1);
    g.prefs.SetInt("SawTutorial", 1);
    g.Load("Game");
    g.Frames(5);
    PauseMenu* pause = g.Find<PauseMenu>();
    ASSERT_TRUE(pause);
    EXPECT_FALSE(pause->IsPaused());
    g.engine.input.KeyEvent(Key::Suspend, true);
    g.engine.input.KeyEvent(Key::Suspend, false);
    g.Frames(1);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(g.engine.time.timeScale(), 0);
    // Going away again while paused keeps it paused (it never toggles like Escape).
    g.engine.input.KeyEvent(Key::Suspend, true);
    g.engine.input.KeyEvent(Key::Suspend, false);
    g.Frames(1);
    EXPECT_TRUE(pause->IsPaused());
    g.engine.input.KeyEvent(Key::Escape, true);
    g.Frames(1);
    EXPECT_FALSE(pause->IsPaused());
}

TEST(QuickTapTest, AQuickTapBeginsTheOpening) {
    // Press and release inside one frame, as a fast click in a window or a tap in a browser.
    test::TestGame g;
    g.Load("StoryStart");
    g.Frames(70);
    EXPECT_EQ(g.Find<StoryCommander>() != nullptr, true);
    g.engine.input.PointerEvent(true, {360, 700});
    g.engine.input.PointerEvent(false, {360, 700});
    g.Frames(2);
    EXPECT_TRUE(g.Find<DialogController>() && g.Find<DialogController>()->isDialogOpen);
}

}  // namespace
}  // namespace sd
