// The player is told on screen, in play and in the menus, while saves are not landing; the
// line goes once they land again. The driver's dump says whether the last save is on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "gameview/driver_hooks.h"
#include "platform/core/engine.h"
#include "platform/headless/driver.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/reporting_prefs.h"
#include "platform/ui/widgets.h"
#include "scenes/game_scene.h"
#include "state/save_notice.h"

namespace sd::test {
namespace {

// A store whose saving can be made to fail, as a full disk or a second copy would.
struct TroubledPrefs : MemoryPrefs {
    // The defaults describe a store in good health. The two fields are independent, so a test sets
    // both when it wants a failing store to report a reason as well.
    std::string notice;
    bool durable = true;
    std::string Notice() const override { return notice; }
    bool Durable() const override { return durable; }
};

// The store and the audio are declared before the engine because members are built in declaration
// order and the engine's initializer uses both. Tests change the store after the engine exists,
// and later frames must pick that up.
struct Game {
    TroubledPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 1};
    Game() { RegisterGame(engine); }
    // Looks the line up afresh in the active scene, and gives null when the object or its text is
    // missing.
    UiText* Line() {
        GameObject* o = engine.activeScene()->FindByName("SaveNoticeText");
        return o ? o->Get<UiText>() : nullptr;
    }
    // A hidden parent hides the line too, so the whole chain is checked rather than the object's
    // own flag.
    bool LineShown() {
        UiText* t = Line();
        return t && t->gameObject().ActiveInHierarchy();
    }
};

TEST(SaveNotice, ShownInPlayAndInTheMenuWhileSavesDoNotLand) {
    for (const char* scene : {"Game", "MainMenu"}) {
        SCOPED_TRACE(scene);
        Game g;
        g.prefs.SetString("Mode", "story");
        g.prefs.SetInt("SawTutorial", 1);
        g.engine.LoadSceneNow(scene);
        g.engine.Frame(1.0f / 60);
        // LineShown is also false when there is no line at all, so its existence has to be settled
        // before the hidden state means anything.
        ASSERT_NE(g.Line(), nullptr);
        EXPECT_FALSE(g.LineShown()) << "nothing to say while saves land";
        g.prefs.notice = "Disk full: saving paused";
        g.engine.Frame(1.0f / 60);
        EXPECT_TRUE(g.LineShown());
        EXPECT_EQ(g.Line()->text(), "Disk full: saving paused");
        g.prefs.notice.clear();
        g.engine.Frame(1.0f / 60);
        EXPECT_FALSE(g.LineShown());
    }
}

TEST(SaveNotice, TheWarningsMakeRoomForTheLine) {
    Game g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("SawTutorial", 1);
    g.engine.LoadSceneNow("Game");
    g.engine.Frame(1.0f / 60);
    GameObject* warnings = g.engine.activeScene()->FindByName("Warnings");
    ASSERT_NE(warnings, nullptr);
    // Canvas y grows downwards, so a larger y later means the warnings have moved down. The last
    // check wants this exact value back, which would catch a shift that is only partly undone.
    const float y = warnings->Position().y;
    g.prefs.notice = "Game open elsewhere: not saving";
    g.engine.Frame(1.0f / 60);
    EXPECT_GT(warnings->Position().y, y);
    g.prefs.notice.clear();
    g.engine.Frame(1.0f / 60);
    EXPECT_EQ(warnings->Position().y, y);
}

TEST(SaveNotice, DumpSaysWhetherTheLastSaveIsOnDisk) {
    Game g;
    g.engine.LoadSceneNow("MainMenu");
    g.prefs.durable = false;
    g.prefs.notice = "Disk full: saving paused";
    // No frame runs between changing the store and dumping, so the dump has to ask the store
    // itself rather than repeat what the screen last showed.
    std::string dump = DumpJson(g.engine, MakeDriverHooks());
    EXPECT_NE(dump.find("\"save\":{\"durable\":false,\"notice\":\"Disk full: saving paused\"}"),
              std::string::npos)
        << dump.substr(0, 400);
    g.prefs.durable = true;
    g.prefs.notice.clear();
    dump = DumpJson(g.engine, MakeDriverHooks());
    EXPECT_NE(dump.find("\"save\":{\"durable\":true,\"notice\":\"\"}"), std::string::npos);
}

TEST(SaveNotice, TheReportingStoreSaysWhatItsStoreSays) {
    auto inner = std::make_unique<TroubledPrefs>();
    // Taken before the move: ownership passes to the reporting store, but the object stays at the
    // same address, so the reference still reaches it.
    TroubledPrefs& troubled = *inner;
    ReportingPrefs reporting(std::move(inner), stderr);
    // Changed only after wrapping, so answers copied at construction would fail here.
    troubled.durable = false;
    troubled.notice = "Disk full: saving paused";
    EXPECT_FALSE(reporting.Durable());
    EXPECT_EQ(reporting.Notice(), "Disk full: saving paused");
}

}  // namespace
}  // namespace sd::test
