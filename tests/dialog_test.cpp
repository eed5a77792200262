// The dialog box: typing one character per frame, the name box and who is lit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/tap_prompt.h"
#include "tests/support/cutscene_fixture.h"

namespace sd {
namespace {

using test::CutsceneGame;
using test::ScriptedCommander;

// What each frame showed, seen where the frame is drawn.
struct Shown {
    std::string text;
    bool done;
};

// A line of L characters: the frame it starts in shows "", each later frame one character
// more, the L-th later frame the whole line; done at the end of that frame.
TEST(DialogBox, TypesOneCharacterPerFrame) {
    const std::string lines[] = {
        "",
        "...",
        "Be careful! Your oxygen tank is small, you will need to return to the mothership to "
        "refill and repair your submarine.",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE("line of " + std::to_string(line.size()));
        for (float timeScale : {1.0f, 0.0f}) {
            CutsceneGame g;
            g.engine.time.speed = timeScale;  // typing counts frames, not game time
            std::vector<Shown> shown;
            g.Start([&line](ScriptedCommander& c) {
                c.Append<CloseDialogComand>(c.dialog);
                c.Append<TextComand>(c.dialog, line, "Dace");
                c.Append<CloseDialogComand>(c.dialog);
            });
            g.probe.onDraw = [&](Scene&) {
                if (g.Index() == 1)
                    shown.push_back({g.ui.dialog->dialog->text(), g.Current()->isDone});
            };
            for (std::size_t f = 0; f < line.size() + 3; ++f)
                g.Frame();
            ASSERT_GE(shown.size(), line.size() + 2);
            for (std::size_t k = 0; k <= line.size(); ++k) {
                EXPECT_EQ(shown[k].text, line.substr(0, k)) << "frame F+" << k;
                EXPECT_FALSE(shown[k].done) << "frame F+" << k;
            }
            EXPECT_TRUE(shown[line.size() + 1].done);
            EXPECT_EQ(g.Index(), 1);  // still waiting for a tap
            g.Tap();
            EXPECT_EQ(g.Index(), 2);
        }
    }
}

// A title card line ("THE END") is shown alone in large letters with the box put away, and is
// still the dialog's text; the next line brings the box back, and closing hides both.
TEST(DialogBox, TitleCardTakesTheScreenAndGivesTheBoxBack) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        c.Append<TextComand>(c.dialog, "Hi.", "Dace");
        c.Append<TextComand>(c.dialog, "THE END", "").titleCard = true;
        c.Append<TextComand>(c.dialog, "Back.", "Dace");
        c.Append<CloseDialogComand>(c.dialog);
    });
    DialogController& d = *g.ui.dialog;
    ASSERT_NE(d.titleCard, nullptr);
    for (int i = 0; i < 5; ++i)
        g.Frame();
    EXPECT_FALSE(d.titleCard->activeSelf());
    g.Tap();
    for (int i = 0; i < 10; ++i)
        g.Frame();
    EXPECT_TRUE(d.titleCard->activeSelf());
    EXPECT_FALSE(d.dialogPanel->activeSelf());
    EXPECT_TRUE(d.isDialogOpen);
    EXPECT_EQ(d.titleText->text(), "THE END");
    EXPECT_EQ(d.dialog->text(), "THE END");
    g.Tap();
    EXPECT_FALSE(d.titleCard->activeSelf());
    EXPECT_TRUE(d.dialogPanel->activeSelf());
    for (int i = 0; i < 8; ++i)
        g.Frame();
    g.Tap();
    g.Frame();
    EXPECT_FALSE(d.isDialogOpen);
    EXPECT_FALSE(d.titleCard->activeSelf());
    EXPECT_FALSE(d.dialogPanel->activeSelf());
}

TEST(DialogBox, NarratorLinesHideTheNameBoxAndKeepTheOldName) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        c.Append<TextComand>(c.dialog, "Hi.", "Dace");
        c.Append<TextComand>(c.dialog, "Meanwhile...", "");
        c.Append<TextComand>(c.dialog, "Back.", "Dace");
    });
    EXPECT_TRUE(g.ui.dialog->headerBox->activeSelf());
    for (int i = 0; i < 5; ++i)
        g.Frame();
    g.Tap();
    EXPECT_FALSE(g.ui.dialog->headerBox->activeSelf());
    EXPECT_TRUE(g.ui.dialog->dialogPanel->activeSelf());
    EXPECT_EQ(g.ui.dialog->header->text(), "Dace");
    for (int i = 0; i < 14; ++i)
        g.Frame();
    g.Tap();
    EXPECT_TRUE(g.ui.dialog->headerBox->activeSelf());
}

// Who is lit while a line is spoken, with one picture that always rests lit.
TEST(DialogBox, LightsTheSpeakerAndDimsTheRest) {
    struct Case {
        const char* header;
        bool speakerLit, otherLit, alwaysLit;
    };
    const Case cases[] = {
        {"Speaker", true, false, true},
        {"Other", false, true, true},
        {"Dace", false, false, true},  // a speaker with no picture
        {"", false, false, true},      // the narrator
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.header);
        CutsceneGame g;
        std::string header = k.header;
        g.Start([header](ScriptedCommander& c) {
            c.Append<CloseDialogComand>(c.dialog);
            c.Append<MakeCharacterCommand>(c.character, "Speaker", -1.0f, false, "neutral");
            c.Append<MakeCharacterCommand>(c.character, "Other", 1.0f, false, "neutral");
            c.Append<MakeCharacterCommand>(c.character, "AlwaysLit", 0.0f, false, "neutral");
            c.Append<TextComand>(c.dialog, "line", header);
        });
        for (int i = 0; i < 4; ++i)
            g.Frame();
        ASSERT_EQ(g.Index(), 4);
        auto lit = [&](const char* name) { return g.Picture(name)->sprite->color.r == 1.0f; };
        EXPECT_EQ(lit("Speaker"), k.speakerLit);
        EXPECT_EQ(lit("Other"), k.otherLit);
        EXPECT_EQ(lit("AlwaysLit"), k.alwaysLit);
        for (const char* name : {"Speaker", "Other", "AlwaysLit"}) {
            Color c = g.Picture(name)->sprite->color;
            EXPECT_TRUE(c.r == c.g && c.g == c.b && (c.r == 1.0f || c.r == 0.5f)) << name;
        }
        // Closing dims every picture, the always-lit one too, and keeps the fade's alpha.
        float alpha = g.Picture("Speaker")->sprite->color.a;
        g.ui.dialog->CloseDialog();
        for (const char* name : {"Speaker", "Other", "AlwaysLit"})
            EXPECT_EQ(g.Picture(name)->sprite->color.r, 0.5f) << name;
        EXPECT_EQ(g.Picture("Speaker")->sprite->color.a, alpha);
        EXPECT_FALSE(g.ui.dialog->dialogPanel->activeSelf());
    }
}

TEST(DialogBox, SayAfterCloseShowsThePanelAgainWithAnEmptyLineFirst) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        c.Append<TextComand>(c.dialog, "One.", "Dace");
        c.Append<CloseDialogComand>(c.dialog);
        c.Append<TextComand>(c.dialog, "Two.", "Dace");
    });
    for (int i = 0; i < 6; ++i)
        g.Frame();
    g.Tap();  // the box closes
    EXPECT_FALSE(g.ui.dialog->isDialogOpen);
    EXPECT_EQ(g.ui.dialog->dialog->text(), "One.");  // closing does not clear the text
    std::vector<std::string> drawn;
    g.probe.onDraw = [&](Scene&) {
        drawn.push_back(g.ui.dialog->dialogPanel->activeSelf() ? g.ui.dialog->dialog->text()
                                                               : "<closed>");
    };
    g.Frame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], "");
    EXPECT_TRUE(g.ui.dialog->isDialogOpen);
}

// The blinking mark shows only while a whole line waits for its tap.
TEST(DialogBox, TheContinueMarkShowsOnlyWhileALineWaits) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        c.Append<CloseDialogComand>(c.dialog);
        c.Append<TextComand>(c.dialog, std::string(60, 'x'), "Dace");
        c.Append<CloseDialogComand>(c.dialog);
    });
    GameObject* mark = g.ui.linePrompt->prompt;
    ASSERT_NE(mark, nullptr);
    auto shownOver = [&](int frames) {
        bool shown = false;
        for (int i = 0; i < frames; ++i) {
            g.Frame();
            shown = shown || mark->ActiveInHierarchy();
        }
        return shown;
    };
    EXPECT_FALSE(shownOver(60));  // typing
    EXPECT_TRUE(shownOver(45));   // whole, waiting
    g.Tap();
    EXPECT_FALSE(shownOver(45));  // closed and idle
}

}  // namespace
}  // namespace sd
