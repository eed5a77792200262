// The command queue: what starts when, and which taps count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/cutscene_fixture.h"

namespace sd {
namespace {

using test::CutsceneGame;
using test::ScriptedCommander;

// Without a script of its own the commander keeps its built-in single line.
TEST(CommandQueue, BaseScriptShowsTheSystemLineAndThenIgnoresTaps) {
    CutsceneGame g;
    g.Start(nullptr);
    const std::string line = "This is a basic dialog, you weren't suposed to see this.";
    // A line types one letter per frame, so this runs one frame more than it has letters.
    for (std::size_t i = 0; i <= line.size(); ++i)
        g.Frame();
    EXPECT_TRUE(g.Current()->isDone);
    // The line is done, so these taps would count, but there is no next command: the index stays
    // at 0 and the dialog stays open with its text.
    for (int i = 0; i < 3; ++i)
        g.Tap();
    EXPECT_EQ(g.commander->commands->size(), 1u);
    EXPECT_EQ(g.Index(), 0);
    EXPECT_EQ(g.ui.dialog->dialog->text(), line);
    EXPECT_EQ(g.ui.dialog->header->text(), "System");
    EXPECT_TRUE(g.ui.dialog->isDialogOpen);
}

TEST(CommandQueue, StartRunsTheFirstCommandEvenWhenItIsALine) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        c.Append<TextComand>(c.dialog, "Hello", "Dace");
        c.Append<CloseDialogComand>(c.dialog);
    });
    // No frame has run since Start, so the first command does not wait for one, nor for a tap.
    EXPECT_EQ(g.Index(), 0);
    EXPECT_TRUE(g.ui.dialog->isDialogOpen);  // Say ran inside the start step
    EXPECT_EQ(g.ui.dialog->header->text(), "Dace");
}

TEST(CommandQueue, SelfAdvancingCommandsStartOnePerFrame) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        c.Append<CloseDialogComand>(c.dialog);
        // Together with the closing command before and the line after, this makes six commands
        // with indexes 0 to 5.
        for (int i = 0; i < 4; ++i)
            c.Append<MakeCharacterCommand>(c.character, "Speaker", float(i), false, "neutral");
        c.Append<TextComand>(c.dialog, "end", "");
    });
    // Start already ran command 0, so frame n starts command n. Frames 1 to 4 each add one
    // character and frame 5 starts the line, which leaves the count at 4.
    for (int frame = 1; frame <= 5; ++frame) {
        g.Frame();
        EXPECT_EQ(g.Index(), frame);
        EXPECT_EQ(g.ui.stage->FindAllCharacters().size(), std::size_t(std::min(frame, 4)));
    }
    for (int i = 0; i < 10; ++i)
        g.Frame();
    EXPECT_EQ(g.Index(), 5);  // the line waits for a tap
}

TEST(CommandQueue, ATapCountsOnlyOnceTheLineIsDone) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        // Start uses up this command, so the line begins in a frame the test runs itself and its
        // letters can be counted from there.
        c.Append<CloseDialogComand>(c.dialog);
        c.Append<TextComand>(c.dialog, "abcdef", "");
        c.Append<CloseDialogComand>(c.dialog);
    });
    g.Frame();  // the line starts: frame F
    ASSERT_EQ(g.Index(), 1);
    g.Tap();  // F+1: typing
    g.Tap();  // F+2
    EXPECT_EQ(g.Index(), 1);
    EXPECT_FALSE(g.Current()->isDone);  // a tap does not finish the line either
    // Frames F+3 to F+5 bring the line to five of its six letters.
    for (int i = 3; i <= 5; ++i)
        g.Frame();
    g.Tap();  // F+6 first shows the whole line; it is done only at the end of this frame
    EXPECT_EQ(g.ui.dialog->dialog->text(), "abcdef");
    EXPECT_TRUE(g.Current()->isDone);
    EXPECT_EQ(g.Index(), 1);
    g.Frame();  // the earlier taps are not remembered
    EXPECT_EQ(g.Index(), 1);
    // The line was already done when this frame began, so this tap is the first that counts.
    g.Tap();
    EXPECT_EQ(g.Index(), 2);
}

TEST(CommandQueue, ATapDuringAFadeNeitherEndsNorSkipsIt) {
    CutsceneGame g;
    g.Start([](ScriptedCommander& c) {
        c.Append<CloseDialogComand>(c.dialog);
        c.Append<ChangeBGCommand>(c.background, "TestB", 1.0f);
        c.Append<TextComand>(c.dialog, "after", "");
    });
    g.Frame();
    ASSERT_EQ(g.Index(), 1);
    // Each tap also runs a frame, so these cover only the first part of the one-second fade.
    for (int i = 0; i < 10; ++i)
        g.Tap();
    EXPECT_EQ(g.Index(), 1);
    EXPECT_FALSE(g.Current()->isDone);
    // The limit of 200 frames keeps a fade that never ends from hanging the test. The index check
    // below would then fail.
    while (!g.Current()->isDone && g.scene().frame < 200)
        g.Frame();
    g.Frame();  // it moves on by itself
    EXPECT_EQ(g.Index(), 2);
}

// Commands appended to an idle queue: a finished self-advancing command lets them start at the
// next step, a finished line holds them until a tap.
TEST(CommandQueue, AppendingToAnIdleQueue) {
    struct Case {
        const char* name;
        bool lastIsLine;
        int startsAfterFrames;  // without a tap; -1: never
    };
    // The two rows differ only in the last command: one that advances by itself lets the queue go
    // on, and a line needs the tap even when the next command arrives long after it was done.
    const Case cases[] = {
        {"after a done self-advancing command", false, 1},
        {"after a done line", true, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CutsceneGame g;
        bool line = k.lastIsLine;
        g.Start([line](ScriptedCommander& c) {
            if (line)
                c.Append<TextComand>(c.dialog, "", "");
            else
                c.Append<CloseDialogComand>(c.dialog);
        });
        for (int i = 0; i < 5; ++i)
            g.Frame();
        ASSERT_TRUE(g.Current()->isDone);
        // Two commands are added at once to show that they still start one per frame and not
        // together.
        g.commander->Append<MakeCharacterCommand>(g.ui.stage, "Speaker", 0.0f, false, "neutral");
        g.commander->Append<MakeCharacterCommand>(g.ui.stage, "Other", 1.0f, false, "neutral");
        int started = -1;
        // Records the frame in which the first added command starts. After a line all five frames
        // pass and the value stays -1.
        for (int f = 1; f <= 5 && started < 0; ++f) {
            g.Frame();
            if (g.Index() == 1) started = f;
        }
        EXPECT_EQ(started, k.startsAfterFrames);
        // The line case still stands at index 0 here. The tap brings it level with the other case,
        // so the checks below serve both.
        if (k.lastIsLine) {
            g.Tap();
            EXPECT_EQ(g.Index(), 1);
        }
        // The second added command needs no tap in either case, because the one before it advances
        // by itself.
        g.Frame();
        EXPECT_EQ(g.Index(), 2);  // the next one a frame later
        g.Frame();
        EXPECT_EQ(g.Index(), 2);  // and the cursor stays on the last
        EXPECT_EQ(g.ui.stage->FindAllCharacters().size(), 2u);
    }
}

// The commands are only constructed and never run, which is why null targets will do.
TEST(CommandQueue, EveryCommandReportsItsKind) {
    struct Case {
        const char* name;
        std::unique_ptr<BasicCommand> cmd;
        CommandType type;
        bool autoExecute;
    };
    // Only the text command has autoExecute false; that is what makes the queue wait for a tap
    // after a line. LoadSceneCommand and StartGameCommand share the type startGame, so the type
    // alone does not tell them apart.
    Case cases[] = {
        {"TextComand", std::make_unique<TextComand>(nullptr, "line", "who"), CommandType::text,
         false},
        {"CloseDialogComand", std::make_unique<CloseDialogComand>(nullptr),
         CommandType::closeDialog, true},
        {"ChangeBGCommand", std::make_unique<ChangeBGCommand>(nullptr, "Book", 1.0f),
         CommandType::changeBG, true},
        {"MakeCharacterCommand",
         std::make_unique<MakeCharacterCommand>(nullptr, "Map", 0.0f, false, "neutral"),
         CommandType::makeCharacter, true},
        {"MoveCharacterCommand", std::make_unique<MoveCharacterCommand>(nullptr, "Map", 1.0f),
         CommandType::moveCharacter, true},
        {"RemoveCharacterCommand", std::make_unique<RemoveCharacterCommand>(nullptr, "Map"),
         CommandType::removeCharacter, true},
        {"EmoteCharacterCommand",
         std::make_unique<EmoteCharacterCommand>(nullptr, "Map", "neutral"),
         CommandType::emoteCharacter, true},
        {"ChangeSceneCommand", std::make_unique<ChangeSceneCommand>(nullptr, "Game"),
         CommandType::changeScene, true},
        {"LoadSceneCommand", std::make_unique<LoadSceneCommand>(nullptr, "Game"),
         CommandType::startGame, true},
        {"StartGameCommand", std::make_unique<StartGameCommand>(nullptr), CommandType::startGame,
         true},
        {"PauseGameCommand", std::make_unique<PauseGameCommand>(nullptr), CommandType::pauseGame,
         true},
    };
    // Taken by reference, because a case owns its command through a unique_ptr and cannot be
    // copied.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.cmd->type, k.type);
        EXPECT_EQ(k.cmd->autoExecute, k.autoExecute);
        EXPECT_FALSE(k.cmd->isDone);
    }
}

TEST(CommandQueue, CommandArgumentsLandInTheirFields) {
    // The name and the emotion are both strings, and a number and a bool convert into each other,
    // so swapped arguments would still compile. Distinct values make a mix-up show.
    MakeCharacterCommand make(nullptr, "Map", -3.0f, true, "happy");
    EXPECT_EQ(make.charName, "Map");
    EXPECT_EQ(make.posX, -3.0f);
    EXPECT_TRUE(make.flip);
    EXPECT_EQ(make.emotion, "happy");
    // The line comes first and the speaker second, the reverse of how they stand on screen.
    TextComand text(nullptr, "the line", "the speaker");
    EXPECT_EQ(text.dialog, "the line");
    EXPECT_EQ(text.header, "the speaker");
}

TEST(CommandQueue, SceneAndGameCommandsReachTheEngine) {
    CutsceneGame g;
    // A pause still held for the menu would make the time scale of 0 below prove nothing about
    // PauseGameCommand.
    g.engine.time.Resume(sd::PauseReason::Menu);
    g.Start([](ScriptedCommander& c) {
        c.Append<PauseGameCommand>(c.game);
        c.Append<StartGameCommand>(c.game);
        c.Append<LoadSceneCommand>(c.game, "Sample");
    });
    // The pause is the first command, so it already took effect inside Start. Each later command
    // needs a frame of its own.
    EXPECT_EQ(g.engine.time.timeScale(), 0.0f);
    g.Frame();
    EXPECT_EQ(g.engine.time.timeScale(), 1.0f);
    g.Frame();  // the load is in the background: this scene runs one more frame
    EXPECT_EQ(g.engine.ActiveSceneName(), "Cut");
    g.Frame();
    EXPECT_EQ(g.engine.ActiveSceneName(), "Sample");

    // A second game, because the first has left the scene its commander belonged to.
    CutsceneGame h;
    h.Start([](ScriptedCommander& c) { c.Append<ChangeSceneCommand>(c.scene, "Sample"); });
    h.Frame();  // at once: the switch comes at the end of the first frame
    EXPECT_EQ(h.engine.ActiveSceneName(), "Sample");
}

}  // namespace
}  // namespace sd
