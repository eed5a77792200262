// The alert box: the last call wins, the height follows the size from the laid-out height, the
// sound starts over, and its close control hides it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vitals_scene.h"
#include "vitals/alert_script.h"

namespace sd {
namespace {

// Every test gets a fresh fixture, so play counts and the box's state do not carry over from one
// test to another. The scene is registered and the mode set before Load. The box may be missing
// after loading, which the first test checks.
struct AlertTest : ::testing::Test {
    test::TestGame g;
    AlertScript* a = nullptr;
    AlertTest() {
        test::RegisterVitalsScene(g.engine);
        g.prefs.SetString("Mode", "story");
        g.Load(test::kVitalsScene);
        a = g.FindOnTag<AlertScript>("Alert");
    }
    float Height() const { return a->alertDialog->size.y; }
    float Width() const { return a->alertDialog->size.x; }
};

TEST_F(AlertTest, StartsHiddenWithItsLaidOutHeightAndSound) {
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->alert->activeSelf());
    EXPECT_GT(a->oriSize, 0);
    // No alert has been raised yet, so the recorded height must equal the one the layout gave.
    EXPECT_EQ(a->oriSize, Height());
    EXPECT_EQ(a->audio, a->gameObject().Get<AudioSource>());
    EXPECT_EQ(a->audio->clip, g.engine.clips.Find("alert"));
}

TEST_F(AlertTest, LastAlertWinsAndTheSizeAlwaysStartsFromTheLayout) {
    // Both are read before the first alert, as the reference for every step. The sizes 2, 1, 2, 1
    // must give 2, 1, 2 and 1 times the laid-out height; scaling the current height instead would
    // give 2, 2, 4 and 4.
    const float width = Width(), laidOut = a->oriSize;
    struct Step {
        const char* title;
        const char* message;
        int size;
    };
    const Step steps[] = {
        {"Cargo Sold!", "Iron x2: $100\nGold x1: $250", 2},
        {"Drill", "The rock is too hard.", 1},  // the same frame, after a tall one
        {"Transport Helicopter Arrived", "Drill\nHull", 2},
        {"Transfer", "Cargo moved.", 1},
    };
    for (const Step& s : steps) {
        int plays = a->audio->playCount;
        a->MakeAlert(s.title, s.message, s.size);
        EXPECT_TRUE(a->alert->activeSelf());
        EXPECT_EQ(a->titleText->text(), s.title);
        EXPECT_EQ(a->messageText->text(), s.message);
        EXPECT_EQ(Height(), laidOut * float(s.size));
        EXPECT_EQ(Width(), width);
        EXPECT_EQ(a->audio->playCount, plays + 1) << "restarted, also while still playing";
    }
    EXPECT_EQ(g.audio.oneShots, 0) << "a plain play, not a one-shot";
}

TEST_F(AlertTest, TallBoxKeepsItsTextsAndCloseControlInside) {
    for (int size : {1, 2}) {
        a->MakeAlert("Cargo Sold!", "Iron x2: $100", size);
        // A frame runs before measuring, so the rectangles are read after the engine has handled
        // the new size.
        g.engine.Frame(1.0f / 60);
        Rect panel = a->alertDialog->ScreenRect();
        for (GameObject* part : {&a->titleText->gameObject(), &a->messageText->gameObject(),
                                 &FindButton(g.scene(), "AlertClose")->gameObject()}) {
            Rect r = part->Get<UiRect>()->ScreenRect();
            // Screen y grows downwards: a part's top may not lie above the panel's, nor its bottom
            // below the panel's.
            EXPECT_GE(r.y, panel.y) << part->name << " size " << size;
            EXPECT_LE(r.y + r.h, panel.y + panel.h) << part->name << " size " << size;
        }
        EXPECT_GE(a->titleText->fontSize, 32);
        EXPECT_GE(a->messageText->fontSize, 32);
        EXPECT_TRUE(a->messageText->wrap);
    }
}

// A sale report lists every ore sold, dozens of lines late in the game: the box must give them
// room on the screen, in one column while they fit and in two past that, and a long title must
// fit its line.
TEST_F(AlertTest, LongReportsAndTitlesFitOnTheScreen) {
    for (int ores : {3, 10, 25, 50}) {
        std::string report = "Total: 12345\n\n";
        for (int i = 0; i < ores; ++i)
            report += i % 2 ? "Titanium - $20000\n" : "Iron - $100\n";
        // The header adds the total and a blank line, so 3 ores make 5 lines.
        const int lines = ores + 2;
        a->MakeAlert("Transport Helicopter Arrived", report, 2);
        g.engine.Frame(1.0f / 60);
        g.engine.Frame(1.0f / 60);
        SCOPED_TRACE(std::to_string(ores) + " ores");
        Rect panel = a->alertDialog->ScreenRect();
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.y + panel.h, kCanvasH);
        EXPECT_GE(panel.x, 0);
        EXPECT_LE(panel.x + panel.w, kCanvasW);
        UiText* title = a->titleText;
        EXPECT_GE(title->fontSize, 32);
        // Estimates the title's width at 0.55 of the font size per character. The 28 characters at
        // size 32 need 0.55 * 32 * 28 = 492.8, which the title's rectangle must hold.
        EXPECT_LE(0.55f * title->fontSize * float(title->text().size()),
                  title->gameObject().Get<UiRect>()->size.x);

        std::vector<UiText*> shown;
        // The message's alpha tells which layout is in use: above zero it is the single column,
        // otherwise the text is expected in the two column objects.
        if (a->messageText->color.a > 0) {
            shown.push_back(a->messageText);
        } else {
            for (const char* name : {"AlertColumnLeft", "AlertColumnRight"}) {
                GameObject* o = g.scene().FindByName(name);
                ASSERT_NE(o, nullptr);
                EXPECT_TRUE(o->ActiveInHierarchy());
                shown.push_back(o->Get<UiText>());
            }
        }
        // Division rounded up gives the rows of the fuller column: 52 lines in two columns are (52
        // + 1) / 2 = 26 rows, and in one column they stay 52.
        const int rows = (lines + int(shown.size()) - 1) / int(shown.size());
        for (UiText* t : shown) {
            Rect r = t->gameObject().Get<UiRect>()->ScreenRect();
            EXPECT_GE(t->fontSize, 32);
            // A row is taken as 1.15 times the font size, so 27 rows at size 32 need a height of
            // 27 * 32 * 1.15 = 993.6.
            EXPECT_GE(r.h, float(rows) * t->fontSize * 1.15f) << t->gameObject().name;
            EXPECT_GE(r.y, panel.y);
            EXPECT_LE(r.y + r.h, panel.y + panel.h);
            EXPECT_GE(r.x, panel.x);
            EXPECT_LE(r.x + r.w, panel.x + panel.w);
        }
        // Up to 25 ores must stay in one column. For 50 either layout passes, as long as the text
        // fits.
        if (ores <= 25) {
            EXPECT_EQ(shown.size(), 1u);
        }
        EXPECT_EQ(a->messageText->text(), report) << "the record's message stays whole";
    }
    // A short alert afterwards is laid out as before.
    a->MakeAlert("Transfer", "Cargo moved.", 1);
    g.engine.Frame(1.0f / 60);
    EXPECT_EQ(Height(), a->oriSize);
    // A visible message shows that the single column is back after the longest report.
    EXPECT_GT(a->messageText->color.a, 0);
}

TEST_F(AlertTest, CloseControlHidesTheBox) {
    a->MakeAlert("Transfer", "Cargo moved.", 1);
    g.engine.Frame(1.0f / 60);
    UiButton* close = FindButton(g.scene(), "AlertClose");
    ASSERT_NE(close, nullptr);
    Rect r = close->gameObject().Get<UiRect>()->ScreenRect();
    Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    // Press and release go to the button's centre with a frame after each, so the engine sees them
    // as two separate states, as with a real click.
    g.engine.input.PointerEvent(true, at);
    g.engine.Frame(1.0f / 60);
    g.engine.input.PointerEvent(false, at);
    g.engine.Frame(1.0f / 60);
    EXPECT_FALSE(a->alert->activeSelf());
    // The holder must still be found by its tag after closing, since that is how the fixture looks
    // up the alert.
    EXPECT_NE(g.scene().FindWithTag("Alert"), nullptr) << "the box hides, its holder stays";
}

}  // namespace
}  // namespace sd

namespace sd {
namespace {

// In the real scene the box, also at twice its height, sits between the HUD and the controls,
// so neither the readouts nor a control hide under it.
TEST(AlertInTheGameScene, TallBoxFitsBetweenTheHudAndTheControls) {
    test::TestGame g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("SawTutorial", 1);
    g.Load("Game");
    AlertScript* a = g.FindOnTag<AlertScript>("Alert");
    ASSERT_NE(a, nullptr);
    a->MakeAlert("Transport Helicopter Arrived", "Drill\nHull\nBomb", 2);
    g.engine.Frame(1.0f / 60);
    Rect box = a->alertDialog->ScreenRect();
    GameObject* hud = g.scene().FindByName("HudPanel");
    ASSERT_NE(hud, nullptr);
    Rect top = hud->Get<UiRect>()->ScreenRect();
    // The box must begin at or below the lower edge of the HUD; touching is allowed.
    EXPECT_GE(box.y, top.y + top.h);
    int controls = 0;
    for (const char* name : {"Left", "Right", "Up", "Down", "Bomb", "WorldMap", "Pause"}) {
        UiButton* b = FindButton(g.scene(), name);
        // A control missing from the scene is skipped, so the count after the loop keeps the test
        // from passing with nothing compared: at least four of the seven names must be found.
        if (!b) continue;
        ++controls;
        Rect r = b->gameObject().Get<UiRect>()->ScreenRect();
        EXPECT_LE(box.y + box.h, r.y) << name;
    }
    EXPECT_GE(controls, 4);
}

}  // namespace
}  // namespace sd
