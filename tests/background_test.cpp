// Backgrounds: the change by name, at once or through black, on scaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cutscene_fixture.h"

namespace sd {
namespace {

using test::CutsceneGame;
using test::LogCapture;
using test::ScriptedCommander;

struct Drawn {
    Color tint;
    ImageId image;
    bool done;
};

// Runs a change from TestA to `name` as the queue's second command and records each frame.
struct Fade {
    CutsceneGame g;
    std::vector<Drawn> frames;
    ChangeBGCommand* cmd = nullptr;
    Fade(const char* name, float fadeTime) {
        std::string n = name;
        g.Start([this, n, fadeTime](ScriptedCommander& c) {
            c.Append<CloseDialogComand>(c.dialog);
            cmd = &c.Append<ChangeBGCommand>(c.background, n, fadeTime);
        });
        g.probe.onDraw = [this](Scene&) {
            if (g.Index() == 1) frames.push_back({Bg().color, Bg().sprite.image, cmd->isDone});
        };
    }
    UiImage& Bg() { return *g.ui.background->BG; }
    // Frames until the command is done (bounded).
    void RunToEnd(float dt) {
        for (int i = 0; i < 1000 && !cmd->isDone; ++i)
            g.Frame(dt);
    }
};

TEST(Background, FadesThroughBlackAtSixtyFramesPerSecond) {
    Fade f("TestB", 1.0f);
    f.g.Frame();  // the change starts; its first pass comes after this frame is drawn
    ASSERT_EQ(f.frames.size(), 1u);
    EXPECT_EQ(f.frames[0].tint, Color::White());
    EXPECT_LT(f.Bg().color.r, 1.0f);
    f.RunToEnd(CutsceneGame::kDt);
    ASSERT_TRUE(f.cmd->isDone);
    // Darker and darker on the old picture, black at the swap, brighter on the new one.
    int out = 0, in = 0;
    bool swapped = false;
    float last = 1;
    for (std::size_t i = 1; i < f.frames.size(); ++i) {
        const Drawn& d = f.frames[i];
        EXPECT_TRUE(d.tint.r == d.tint.g && d.tint.g == d.tint.b && d.tint.a == 1.0f);
        if (d.image == f.g.imageA) {
            EXPECT_FALSE(swapped);
            EXPECT_LT(d.tint.r, last);
            ++out;
        } else {
            EXPECT_EQ(d.image, f.g.imageB);
            if (!swapped) {
                EXPECT_EQ(d.tint, Color::Black());  // the new picture comes in black
            } else {
                EXPECT_GT(d.tint.r, last);
            }
            swapped = true;
            ++in;
        }
        last = d.tint.r;
    }
    EXPECT_NEAR(out, 30, 1);
    EXPECT_NEAR(in, 30, 1);
    EXPECT_EQ(f.Bg().color, Color::White());  // exactly white at the end
    EXPECT_FALSE(f.frames.back().done);       // done at the end of its last frame
    f.g.Frame();
    EXPECT_EQ(f.g.Index(), 1);  // the last command: the cursor stays
}

// No fade: the picture changes inside Execute, the tint stays as it was.
TEST(Background, AZeroOrNegativeFadeChangesAtOnce) {
    for (float fadeTime : {0.0f, -1.0f}) {
        SCOPED_TRACE(fadeTime);
        Fade f("TestB", fadeTime);
        f.Bg().color = {1, 1, 1, 0.75f};
        f.g.Frame();
        ASSERT_EQ(f.frames.size(), 1u);
        EXPECT_TRUE(f.frames[0].done);
        EXPECT_EQ(f.frames[0].image, f.g.imageB);
        EXPECT_EQ(f.Bg().color, Color(1, 1, 1, 0.75f));
    }
}

// A frame longer than half the fade ends each half in one pass, exactly black then white.
TEST(Background, ALongFrameEndsEachHalfInOnePass) {
    Fade f("TestB", 0.5f);
    const float dt = 0.3f;  // within the engine's cap on one frame's game time
    f.g.Frame(dt);
    EXPECT_EQ(f.Bg().color, Color::Black());  // first pass, at the end of the starting frame
    EXPECT_EQ(f.Bg().sprite.image, f.g.imageB);
    EXPECT_FALSE(f.cmd->isDone);
    f.g.Frame(dt);
    EXPECT_EQ(f.Bg().color, Color::White());
    EXPECT_TRUE(f.cmd->isDone);
}

TEST(Background, HoldsStillWhileTheGameIsPaused) {
    Fade f("TestB", 1.0f);
    f.g.engine.time.Pause(sd::PauseReason::Menu);
    for (int i = 0; i < 120; ++i)
        f.g.Frame();
    EXPECT_FALSE(f.cmd->isDone);
    EXPECT_EQ(f.Bg().sprite.image, f.g.imageA);
    f.g.engine.time.Resume(sd::PauseReason::Menu);
    f.RunToEnd(CutsceneGame::kDt);
    EXPECT_TRUE(f.cmd->isDone);
}

TEST(Background, AnUnknownNameKeepsThePictureAndStillEnds) {
    Fade f("NoSuchPicture", 0.2f);
    LogCapture log(f.g.engine.log);
    f.RunToEnd(CutsceneGame::kDt);
    EXPECT_TRUE(f.cmd->isDone);
    EXPECT_EQ(f.Bg().sprite.image, f.g.imageA);
    EXPECT_EQ(f.Bg().color, Color::White());
    EXPECT_NE(log.Text().find("BG/NoSuchPicture"), std::string::npos);
}

}  // namespace
}  // namespace sd
