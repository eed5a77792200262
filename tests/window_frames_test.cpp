// The window's way of drawing in software (what it keeps from frame to frame: the dark, the
// terrain, the picture on the target) must give the very pixels a whole redraw on a fresh
// canvas gives, in play, deep in the dark while drilling and scrolling, in the opening and in
// the menu.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameview/driver_hooks.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_list_hash.h"
#include "platform/sdl/gpu_frames.h"
#include "platform/sdl/soft_blend.h"
#include "platform/sdl/software_canvas.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

using test::TestGame;

struct Case {
    const char* name;
    int w, h;  // the output, in pixels: the game's usual window and the canvas's own size
    std::function<void(TestGame&)> setUp;
    // Before frame `i`: what the player does.
    std::function<void(TestGame&, int)> play;
    int frames;
    int parts = -1;  // frames drawn in parts that must be among those checked, at least
};

void Story(TestGame& g, int level) {
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("SawTutorial", 1);
    g.prefs.SetInt("LevelToLoad", level);
    g.prefs.SetInt("drillUpgrade", 6);
}

void Place(TestGame& g, int x, int y) {
    std::string err;
    DriverHooks hooks = MakeDriverHooks();
    ASSERT_TRUE(hooks.place && hooks.place(g.scene(), x, y, err)) << err;
}

// Holds Down from `from` on, and now and then steps aside, so the view scrolls and blocks
// break under the lamp.
void Drill(TestGame& g, int i, int from) {
    if (i == from) g.engine.input.KeyEvent(Key::Down, true);
    if (i > from && i % 90 == 45) g.engine.input.KeyEvent(Key::Left, true);
    if (i > from && i % 90 == 55) g.engine.input.KeyEvent(Key::Left, false);
}

// Draws each frame as the window does and, where it was drawn whole, a fresh canvas draws the
// scene as it stands at that moment (later steps of the frame may change it) to compare.
struct Checker : FrameDrawer {
    Engine& engine;
    int w, h;
    SoftwareCanvas window;
    int frame = 0, drawn = 0, compared = 0, comparedParts = 0, failedAt = -1;
    std::string failure;
    Checker(Engine& e, int width, int height)
        : engine(e), w(width), h(height), window(e.images, e.log, width, height) {}
    std::uint64_t wholeWorld = 0;
    DrawList list;
    // Everything but the UI, exactly as it stands (no rounding to pixels).
    std::uint64_t ExactWorld(Scene& scene) {
        BuildDrawList(scene, list, 0);
        FrameHasher h;
        h.F(list.cameraPos.x);
        h.F(list.cameraPos.y);
        h.F(list.orthoSize);
        h.I(std::int64_t(list.terrainVersion));
        for (const DrawSprite& s : list.sprites) {
            h.S(s.sprite);
            h.R(s.world);
            h.F(s.color.r + 2 * s.color.g + 4 * s.color.b + 8 * s.color.a);
            h.I(s.flipX * 1000003 + s.layer * 7919 + s.order);
        }
        for (const DrawWorldText& t : list.texts) {
            h.Str(t.text);
            h.F(t.center.x + 3 * t.center.y + 7 * t.size);
        }
        h.F(list.lights.ambient);
        for (const DrawLights::Lamp& l : list.lights.lamps)
            h.F(l.pos.x + 3 * l.pos.y + 7 * l.range + 11 * l.intensity);
        return h.h;
    }
    void Draw(Scene& scene) override {
        ++frame;
        window.drawer().Draw(scene);
        // A frame drawn in parts keeps the rest from an earlier frame, whose world may have
        // differed by less than a pixel, by design: checked only when its world is exactly
        // the last whole frame's (the partial redraw test checks the parts themselves).
        const SoftwareCanvas::Drawn drew = window.TakeDrawn();
        if (drew == SoftwareCanvas::Drawn::Nothing || failedAt >= 0) return;
        const std::uint64_t world = ExactWorld(scene);
        if (drew == SoftwareCanvas::Drawn::Whole || drew == SoftwareCanvas::Drawn::ExactPart)
            wholeWorld = world;
        if (drew == SoftwareCanvas::Drawn::Part && world != wholeWorld) return;
        // Every frame early on, then every third: the caches' first and later frames.
        if (++drawn > 20 && drawn % 3 != 0) return;
        SoftwareCanvas whole(engine.images, engine.log, w, h);
        if (!whole.ok()) return;
        // The fresh canvas takes the portable rows phones run, the window the wide ones this
        // processor may have: the two must agree too.
        SetWideRows(false);
        whole.DrawScene(scene);
        SetWideRows(true);
        int differ = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (window.Pixel(x, y) != whole.Pixel(x, y) && differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        ++compared;
        comparedParts += drew != SoftwareCanvas::Drawn::Whole;
        if (differ == 0) return;
        failedAt = frame;
        failure = "frame " + std::to_string(frame) + ": " + std::to_string(differ) +
                  " pixels differ, the first at " + std::to_string(firstX) + "," +
                  std::to_string(firstY);
    }
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"level 1, idle then drilling", 648, 1152,
         [](TestGame& g) {
             Story(g, 1);
             g.Load("Game");
         },
         [](TestGame& g, int i) { Drill(g, i, 240); }, 540, 8},
        {"level 6, deep in the dark, drilling", 648, 1152,
         [](TestGame& g) {
             Story(g, 6);
             g.Load("Game");
             g.Frames(30);
             Place(g, 0, -60);
         },
         [](TestGame& g, int i) { Drill(g, i, 20); }, 300},
        {"level 6 at the canvas's own size", 720, 1280,
         [](TestGame& g) {
             Story(g, 6);
             g.Load("Game");
             g.Frames(30);
             Place(g, 1, -40);
         },
         [](TestGame& g, int i) { Drill(g, i, 10); }, 150},
        {"the opening", 648, 1152,
         [](TestGame& g) {
             g.prefs.SetString("Mode", "story");
             g.Load("StoryStart");
         },
         [](TestGame& g, int i) {
             // A touch now and then moves the dialog on.
             g.engine.input.PointerEvent(i % 150 == 100, {360, 200});
         },
         900, 50},
        {"the main menu", 648, 1152, [](TestGame& g) { g.Load("MainMenu"); }, [](TestGame&, int) {},
         120},
    };
    return cases;
}

TEST(WindowFrames, DrawnAsTheWindowDrawsMatchesAWholeRedraw) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TestGame g;
        c.setUp(g);
        Checker check(g.engine, c.w, c.h);
        ASSERT_TRUE(check.window.ok());
        g.engine.drawer = &check;
        for (int i = 0; i < c.frames && check.failedAt < 0; ++i) {
            c.play(g, i);
            g.engine.Frame(1.0f / 60);
        }
        EXPECT_EQ(check.failedAt, -1) << check.failure;
        EXPECT_GT(check.compared, 0);
        EXPECT_GT(check.comparedParts, c.parts);
        g.engine.drawer = &g.drawer;
    }
}

// With a GPU renderer the window keeps its frame in a texture and draws only what changed:
// each frame it shows must be the very pixels the same renderer draws for the scene whole.
// Runs where a display and such a renderer are (under xvfb-run with SDL_VIDEODRIVER=x11
// SDL_RENDER_DRIVER=opengl); skipped elsewhere.
struct GpuChecker : FrameDrawer {
    GpuFramePair pair;
    int frame = 0, compared = 0, comparedParts = 0, failedAt = -1;
    std::string failure;
    GpuChecker(Engine& e, int w, int h) : pair(e.images, e.log, w, h) {}
    void Draw(Scene& scene) override {
        ++frame;
        if (failedAt >= 0) return;
        const GpuFramePair::Result r = pair.Draw(scene);
        if (!r.drew) return;
        ++compared;
        comparedParts += r.parts;
        if (r.differ == 0) return;
        failedAt = frame;
        failure = "frame " + std::to_string(frame) + ": " + std::to_string(r.differ) +
                  " pixels differ, the first at " + std::to_string(r.x) + "," + std::to_string(r.y);
    }
};

TEST(WindowFrames, KeptOnTheGpuMatchesAWholeRedraw) {
    {
        TestGame probe;
        GpuFramePair pair(probe.engine.images, probe.engine.log, 64, 64);
        if (!pair.ok()) GTEST_SKIP() << "no display with a GPU renderer";
    }
    int parts = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TestGame g;
        c.setUp(g);
        GpuChecker check(g.engine, c.w, c.h);
        ASSERT_TRUE(check.pair.ok());
        g.engine.drawer = &check;
        for (int i = 0; i < c.frames && check.failedAt < 0; ++i) {
            c.play(g, i);
            g.engine.Frame(1.0f / 60);
        }
        EXPECT_EQ(check.failedAt, -1) << check.failure << " (" << check.pair.rendererName() << ")";
        EXPECT_GT(check.compared, 0);
        parts += check.comparedParts;
        g.engine.drawer = &g.drawer;
    }
    EXPECT_GT(parts, 0);  // the typed lines of the opening at least
}

}  // namespace
}  // namespace sd
