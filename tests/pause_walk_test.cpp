// Every short sequence of a player's inputs in "Game": the world may stop, but never with
// nothing on screen that starts it again. Each pause reason must show its screen, and a player
// who only presses what is shown (Resume, Close, a tap) always gets the world running.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cutscene/dialog_controller.h"
#include "menus/world_map_script.h"
#include "platform/core/random.h"
#include "platform/ui/widgets.h"
#include "state/submarine_vitals.h"
#include "story/story_commander.h"
#include "support/game_fixture.h"

namespace sd::test {
namespace {

enum class Act {
    Pause,
    Resume,
    Map,
    CloseMap,
    Level1,
    Escape,
    Start,
    Tap,
    Up,
    Down,
    CloseMenu,
    Die,
    Wait
};
constexpr Act kActs[] = {Act::Pause,     Act::Resume, Act::Map, Act::CloseMap, Act::Level1,
                         Act::Escape,    Act::Start,  Act::Tap, Act::Up,       Act::Down,
                         Act::CloseMenu, Act::Die,    Act::Wait};
constexpr const char* kActNames[] = {"Pause",     "Resume", "WorldMap", "CloseMap", "Level1",
                                     "Escape",    "Start",  "tap",      "Up",       "Down",
                                     "CloseMenu", "die",    "wait"};
constexpr int kActCount = int(std::size(kActs));

struct Walk {
    TestGame& g;
    // One game for every walk (painting the art is the slow part): each walk starts afresh
    // from the store, the scene, the input and the seed.
    Walk(TestGame& game, bool sawTutorial) : g(game) {
        g.engine.drawer = nullptr;  // pausing is all that is watched
        g.engine.input.ReleaseAll();
        g.engine.random.Seed(1);
        g.prefs.DeleteAll();
        g.prefs.SetString("Mode", "story");
        g.prefs.SetInt("LevelToLoad", 1);
        g.prefs.SetInt("FoundMap", 1);
        if (sawTutorial) g.prefs.SetInt("SawTutorial", 1);
        g.Load("Game");
        g.Frames(2);
    }
    bool InGame() { return g.engine.ActiveSceneName() == "Game"; }

    // A press where a finger would land: only a shown, uncovered button takes it.
    bool Click(const char* name) {
        UiButton* b = FindButton(g.scene(), name);
        if (!b || !Reachable(g.scene(), *b)) return false;
        if (b->onHold) b->onHold(true);
        if (b->onHold) b->onHold(false);
        if (b->onClick) b->onClick();
        return true;
    }
    void Tap() {
        Vec2 p = SpotWithoutButton(g.scene());
        g.engine.input.PointerEvent(true, p);
        g.Frames(1);
        g.engine.input.PointerEvent(false, p);
    }
    void Hold(Key k, int frames) {
        g.engine.input.KeyEvent(k, true);
        g.Frames(frames);
        g.engine.input.KeyEvent(k, false);
    }

    void Do(Act a) {
        if (!InGame()) return;
        switch (a) {
            case Act::Pause:
            case Act::Resume:
            case Act::Map:
            case Act::CloseMap:
            case Act::Level1:
            case Act::CloseMenu:
                Click(kActNames[int(a)]);
                break;
            case Act::Escape:
                Hold(Key::Escape, 1);
                break;
            case Act::Start:  // a gamepad's Start
                Hold(Key::Start, 1);
                break;
            case Act::Tap:
                Tap();
                break;
            case Act::Up:
                Hold(Key::Up, 30);
                break;
            case Act::Down:
                Hold(Key::Down, 30);
                break;
            case Act::Die:  // the hull gives out, whatever is open
                if (auto* v = g.FindOnTag<SubmarineVitals>("Player")) v->hp = 0;
                break;
            case Act::Wait:
                g.Frames(70);
                break;
        }
        g.Frames(6);
    }

    // Each reason that holds the world must show the screen that releases it.
    std::string Unexplained() {
        if (!InGame()) return {};
        const Time& t = g.engine.time;
        auto* v = g.FindOnTag<SubmarineVitals>("Player");
        auto* pause = g.Find<PauseMenu>();
        auto* map = g.Find<WorldMapScript>();
        auto* dialog = g.Find<DialogController>();
        auto* commander = g.FindOnTag<StoryCommander>("Commander");
        std::string out;
        auto need = [&](PauseReason r, bool shown, const char* what) {
            if (t.PausedFor(r) && !shown) out += std::string(" ") + what;
        };
        need(PauseReason::Menu, pause && pause->IsPaused(), "menu");
        need(PauseReason::WorldMap, map && map->IsOpen(), "map");
        need(PauseReason::Dock, v && v->mothershipMenu && v->mothershipMenu->activeSelf(), "dock");
        need(PauseReason::GameOver, v && v->dead, "game-over");
        const bool storyRuns =
            (dialog && dialog->isDialogOpen) ||
            (commander && commander->commands &&
             std::size_t(commander->commandIndex) + 1 < commander->commands->size());
        need(PauseReason::Cutscene, storyRuns, "cutscene");
        need(PauseReason::Loader, g.engine.SceneLoadPending(), "loader");
        need(PauseReason::FocusLost, false, "focus");
        return out;
    }

    // Presses only what the screen offers until the world runs again.
    bool Rescue() {
        for (int i = 0; i < 60; ++i) {
            if (!InGame() || !g.engine.time.Paused()) return true;
            if (!Click("Resume") && !Click("CloseMap") && !Click("CloseMenu") &&
                !Click("AlertClose"))
                Tap();
            g.Frames(8);
        }
        return !InGame() || !g.engine.time.Paused();
    }
};

std::string Describe(const std::vector<Act>& seq) {
    std::string s;
    for (Act a : seq)
        s += std::string(s.empty() ? "" : ", ") + kActNames[int(a)];
    return s;
}

void Check(TestGame& game, const std::vector<Act>& seq, bool sawTutorial) {
    Walk w(game, sawTutorial);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        w.Do(seq[i]);
        std::string why = w.Unexplained();
        ASSERT_TRUE(why.empty()) << "paused for" << why << " with nothing of it on screen after "
                                 << Describe({seq.begin(), seq.begin() + long(i) + 1});
    }
    ASSERT_TRUE(w.Rescue()) << "still paused after pressing everything shown, after "
                            << Describe(seq) << (sawTutorial ? "" : " (tutorial)");
    EXPECT_EQ(w.g.engine.time.timeScale(), w.InGame() ? 1.0f : w.g.engine.time.timeScale());
}

TEST(PauseWalk, TheFourTapsThatFrozeTheGame) {
    TestGame game;
    Check(game, {Act::Pause, Act::Map, Act::Resume, Act::CloseMap}, true);
    Walk w(game, true);
    for (Act a : {Act::Pause, Act::Map, Act::Resume, Act::CloseMap})
        w.Do(a);
    EXPECT_EQ(w.g.engine.time.timeScale(), 1.0f) << "nothing is open, so the world runs";
}

// With and without the tutorial, which stops the world on its own.
TEST(PauseWalk, EverySequenceOfThreeInputs) {
    TestGame game;
    for (bool sawTutorial : {true, false}) {
        for (int n = 0; n < kActCount * kActCount * kActCount; ++n) {
            std::vector<Act> seq = {kActs[n % kActCount], kActs[n / kActCount % kActCount],
                                    kActs[n / kActCount / kActCount]};
            Check(game, seq, sawTutorial);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(PauseWalk, SeededLongerSequences) {
    TestGame game;
    Random rng(12);
    for (int n = 0; n < 400; ++n) {
        std::vector<Act> seq;
        const int len = 4 + rng.Range(0, 5);
        for (int i = 0; i < len; ++i)
            seq.push_back(kActs[rng.Range(0, kActCount)]);
        Check(game, seq, n % 2 == 0);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace sd::test
