// The window's rows of play drawn as the window draws them (frames matching the last skipped,
// parts redrawn, caches kept), off-screen with the software renderer at the game's usual
// window size (648 x 1152), each a fixed run of frames: the menu, the submarine idling,
// drilling (holding Down) on level 1 and on level 6, the opening. Prints the CPU time per
// frame of play, drawing included; the same runs under `valgrind --tool=callgrind
// --toggle-collect='sd::SdlRenderer::Draw*'` give instruction counts that do not depend on the
// machine's load. With `--sums`, also a checksum of every frame's pixels, so a change to the
// drawing can be held to the very same frames. With `--gpu kept` or `--gpu whole` the rows are
// drawn in a hidden window with the default GPU renderer instead (a display is needed), each
// new frame presented: as the window draws them (the frame kept in a texture, only what
// changed drawn again) or each drawn whole as before frames were kept. With llvmpipe,
// LP_NUM_THREADS=0 under callgrind counts the rasteriser's instructions too.
//
//   window_frames_bench [--sums | --gpu kept|whole]
//                       [menu|idle|drill|drill6|opening|tutorial ...]  (default: all six)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/sdl/gpu_frames.h"
#include "platform/sdl/software_canvas.h"
#include "scenes/game_scene.h"

namespace {

using namespace sd;

struct Row {
    const char* name;
    std::function<void(MemoryPrefs&, Engine&)> setUp;
    std::function<void(Engine&, int)> play;
    int frames;
};

void Story(MemoryPrefs& p) {
    p.SetString("Mode", "story");
    p.SetInt("SawTutorial", 1);
}

}  // namespace

int main(int argc, char** argv) {
    const Row rows[] = {
        {"menu", [](MemoryPrefs&, Engine& e) { e.LoadSceneNow("MainMenu"); }, [](Engine&, int) {},
         600},
        {"idle",
         [](MemoryPrefs& p, Engine& e) {
             Story(p);
             e.LoadSceneNow("Game");
         },
         [](Engine&, int) {}, 600},
        {"drill",
         [](MemoryPrefs& p, Engine& e) {
             Story(p);
             e.LoadSceneNow("Game");
         },
         [](Engine& e, int i) {
             if (i == 60) e.input.KeyEvent(Key::Down, true);
         },
         600},
        // Drilling down through level 6 with the best drill: the deepest rows, the dark and
        // the pressure gauge sweeping.
        {"drill6",
         [](MemoryPrefs& p, Engine& e) {
             Story(p);
             p.SetInt("LevelToLoad", 6);
             p.SetInt("drillUpgrade", 6);
             e.LoadSceneNow("Game");
         },
         [](Engine& e, int i) {
             if (i == 60) e.input.KeyEvent(Key::Down, true);
         },
         600},
        {"opening",
         [](MemoryPrefs& p, Engine& e) {
             p.SetString("Mode", "story");
             e.LoadSceneNow("StoryStart");
         },
         [](Engine& e, int i) {
             e.input.PointerEvent(i % 240 == 200, {360, 200});
         },
         900},
        // The first lines of the story over the game, moved on by a touch now and then.
        {"tutorial",
         [](MemoryPrefs& p, Engine& e) {
             p.SetString("Mode", "story");
             p.SetInt("SawTutorial", 0);
             e.LoadSceneNow("Game");
         },
         [](Engine& e, int i) {
             e.input.PointerEvent(i % 240 == 200, {360, 200});
         },
         900},
    };
    std::vector<std::string> only(argv + 1, argv + argc);
    int gpu = 0;  // 1: kept frames, 2: whole frames
    // Off-screen only; a pass over the frame each frame.
    bool sums = false;
    if (!only.empty() && only[0] == "--sums") {
        sums = true;
        only.erase(only.begin());
    }
    if (only.size() >= 2 && only[0] == "--gpu") {
        gpu = only[1] == "kept" ? 1 : only[1] == "whole" ? 2 : -1;
        only.erase(only.begin(), only.begin() + 2);
    }
    if (gpu < 0) {
        std::fprintf(stderr, "window_frames_bench: --gpu kept or --gpu whole\n");
        return 2;
    }
    for (const Row& row : rows) {
        if (!only.empty() && std::find(only.begin(), only.end(), row.name) == only.end()) continue;
        MemoryPrefs prefs;
        NullAudio audio;
        Engine engine(prefs, audio, 1);
        RegisterGame(engine);
        row.setUp(prefs, engine);
        SoftwareCanvas canvas(engine.images, engine.log, gpu ? 1 : 648, gpu ? 1 : 1152);
        std::unique_ptr<GpuWindow> window;
        if (gpu) {
            window = std::make_unique<GpuWindow>(engine.images, engine.log, 648, 1152, gpu == 1);
            if (!window->ok()) {
                std::fprintf(stderr, "window_frames_bench: no GPU renderer in a window\n");
                return 2;
            }
            engine.drawer = window.get();
        } else {
            if (!canvas.ok()) {
                std::fprintf(stderr, "window_frames_bench: no software canvas\n");
                return 2;
            }
            engine.drawer = &canvas.drawer();
        }
        const std::clock_t t0 = std::clock();
        std::uint64_t sum = 1469598103934665603ull;
        for (int i = 0; i < row.frames; ++i) {
            row.play(engine, i);
            engine.Frame(1.0f / 60);
            if (!sums || gpu) continue;
            for (int y = 0; y < 1152; ++y)
                for (int x = 0; x < 648; ++x)
                    sum = (sum ^ canvas.Pixel(x, y)) * 1099511628211ull;
        }
        const double cpu = double(std::clock() - t0) / CLOCKS_PER_SEC;
        engine.drawer = nullptr;
        std::printf("%-8s %5d frames  %.3f ms CPU per frame", row.name, row.frames,
                    1000 * cpu / row.frames);
        if (sums && !gpu) std::printf("  pixels %016llx", static_cast<unsigned long long>(sum));
        if (window)
            std::printf("  (%s, %s frames, %d presented)", window->rendererName().c_str(),
                        gpu == 1 ? "kept" : "whole", window->presented());
        std::printf("\n");
    }
    return 0;
}
