// Drawing one frame of the "Game" scene of level 6 at 720 x 1280: at the surface and deep down
// (the dark and the lamp), with SDL's default renderer in a window (needs a display, e.g.
// xvfb-run -a -s '-screen 0 720x1280x24'), with the game's own choice for the window, and with
// the software renderer on an off-screen surface; and the terrain cache's rebuilds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gameview/driver_hooks.h"
#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/software_canvas.h"
#include "scenes/game_scene.h"

namespace {

using namespace sd;

// The level 6 "Game" scene, stepped a little so the HUD and camera have settled. Should the
// scene have no blocks, a synthetic level of 11 x 90 nine-part blocks stands in.
struct Level6 {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 6};
    DrawList surface, deep;

    Level6() {
        RegisterGame(engine);
        prefs.SetString("Mode", "story");
        prefs.SetInt("LevelToLoad", 6);
        Scene& s = engine.LoadSceneNow("Game");
        if (s.Registered(Reg::TerrainSprite).size() < 100) AddSyntheticBlocks(s);
        Steps(30);
        BuildDrawList(*engine.activeScene(), surface, 0);
        DriverHooks hooks = MakeDriverHooks();
        std::string err;
        if (hooks.place && hooks.place(*engine.activeScene(), 0, -60, err)) Steps(120);
        BuildDrawList(*engine.activeScene(), deep, 0);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60);
    }
    void AddSyntheticBlocks(Scene& s) {
        ImageId img = engine.images.Find("block/ground/6");
        if (img < 0) img = engine.images.Add("bench/block", PixelImage(16, 16, Rgba(120, 80, 60)));
        const int parts[9][4] = {{4, 4, 8, 8},  {0, 0, 4, 4},  {4, 0, 8, 4},
                                 {12, 0, 4, 4}, {0, 4, 4, 8},  {12, 4, 4, 8},
                                 {0, 12, 4, 4}, {4, 12, 8, 4}, {12, 12, 4, 4}};
        for (int y = 0; y < 90; ++y)
            for (int x = -5; x <= 5; ++x)
                for (const auto& p : parts) {
                    GameObject& o = s.Create("part");
                    o.localPosition = {float(x) - 0.5f + (float(p[0]) + float(p[2]) / 2) / 16,
                                       float(-y) + 0.5f - (float(p[1]) + float(p[3]) / 2) / 16, 0};
                    auto& r = o.Add<SpriteRenderer>();
                    r.sprite = {img, p[0], p[1], p[2], p[3]};
                    r.size = {float(p[2]) / 16, float(p[3]) / 16};
                    r.SetLayer(kLayerTerrain);
                }
        s.Awake(*s.objects().back());
    }
};

DrawList Steady(const DrawList& full) {
    DrawList l = full;
    l.terrainRebuilt = false;
    l.terrain.clear();
    return l;
}

void Count(benchmark::State& st, const DrawList& l) {
    st.counters["sprites"] = double(l.sprites.size());
    st.counters["ui"] = double(l.ui.size());
    st.counters["lamps"] = double(l.lights.lamps.size());
}

// One renderer: the off-screen surface or a window.
struct Target {
    std::string name;
    std::unique_ptr<SoftwareCanvas> canvas;
    std::unique_ptr<SdlApp> app;
    const ImageBank* images = nullptr;
    void Render(const DrawList& l) {
        if (canvas)
            canvas->Render(l);
        else
            app->RenderNow(*images, l);
    }
    void Rebuild() {
        if (canvas)
            canvas->RebuildTerrain();
        else
            app->RebuildTerrain();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Level6 game;
    Log log;
    std::vector<std::unique_ptr<Target>> targets;
    {
        auto t = std::make_unique<Target>();
        t->name = "surface-software";
        t->canvas = std::make_unique<SoftwareCanvas>(game.engine.images, log);
        if (t->canvas->ok()) targets.push_back(std::move(t));
    }
    const std::pair<const char*, SdlApp::RendererChoice> windows[] = {
        {"window-sdl-default", SdlApp::RendererChoice::SdlDefault},
        {"window-game-choice", SdlApp::RendererChoice::Auto},
    };
    if (DisplayNamed()) {
        for (const auto& [name, choice] : windows) {
            auto t = std::make_unique<Target>();
            t->app = std::make_unique<SdlApp>();
            std::string err;
            if (!t->app->OpenWindow(err, choice, 720, 1280)) {
                std::fprintf(stderr, "draw_bench: %s: %s\n", name, err.c_str());
                continue;
            }
            t->name = std::string(name) + "(" + t->app->RendererName() + ")";
            t->images = &game.engine.images;
            targets.push_back(std::move(t));
        }
    } else {
        std::fprintf(stderr, "draw_bench: no display; window renderers skipped\n");
    }

    for (auto& tp : targets) {
        Target* t = tp.get();
        const std::pair<const char*, const DrawList*> views[] = {{"surface", &game.surface},
                                                                 {"deep", &game.deep}};
        for (const auto& view : views) {
            const DrawList* list = view.second;
            std::string name = "DrawFrame/" + t->name + "/" + view.first;
            benchmark::RegisterBenchmark(name.c_str(), [t, list](benchmark::State& st) {
                DrawList steady = Steady(*list);
                t->Render(*list);  // the terrain cache, once
                for (auto _ : st)
                    t->Render(steady);
                Count(st, steady);
            })->Unit(benchmark::kMicrosecond);
        }
        std::string rebuild = "TerrainRebuildAll/" + t->name;
        benchmark::RegisterBenchmark(rebuild.c_str(), [t, &game](benchmark::State& st) {
            t->Render(game.surface);
            for (auto _ : st)
                t->Rebuild();
            st.counters["terrainSprites"] = double(game.surface.terrain.size());
        })->Unit(benchmark::kMicrosecond);
        // A block breaks: one strip of the cache is drawn again, then the frame.
        std::string one = "FrameWithOneBlockChanged/" + t->name;
        benchmark::RegisterBenchmark(one.c_str(), [t, &game](benchmark::State& st) {
            DrawList l = game.surface;
            t->Render(l);
            if (l.terrain.empty()) {
                st.SkipWithError("no terrain");
                return;
            }
            DrawSprite& s = l.terrain[l.terrain.size() / 2];
            Color a = s.color, b{a.r * 0.5f, a.g, a.b, a.a};
            bool flip = false;
            for (auto _ : st) {
                flip = !flip;
                s.color = flip ? b : a;
                ++l.terrainVersion;
                t->Render(l);
            }
        })->Unit(benchmark::kMicrosecond);
    }
    // A whole frame of play as the window would run it: the game's step, the draw list, its
    // fingerprint, and a redraw whenever something on screen moved (in the game scene something
    // always does).
    if (!targets.empty() && targets.front()->canvas) {
        SoftwareCanvas* c = targets.front()->canvas.get();
        auto frame = [c, &game](benchmark::State& st) {
            game.engine.drawer = &c->drawer();
            game.Steps(2);
            for (auto _ : st)
                game.engine.Frame(1.0f / 60);
            game.engine.drawer = nullptr;
        };
        benchmark::RegisterBenchmark("EngineFrame/surface-software", frame)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
