// The window's rows of play drawn as the window draws them (frames matching the last skipped,
// parts redrawn, caches kept), off-screen with the software renderer at the game's usual
// window size (648 x 1152), each a fixed run of frames: the menu, the submarine idling,
// drilling (holding Down), the opening. Prints the CPU time per frame of play, drawing
// included; the same runs under `valgrind --tool=callgrind
// --toggle-collect='sd::SdlRenderer::Draw*'` give instruction counts that do not depend on the
// machine's load.
//
//   window_frames_bench [menu|idle|drill|opening ...]   (default: all four)
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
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
        {"opening",
         [](MemoryPrefs& p, Engine& e) {
             p.SetString("Mode", "story");
             e.LoadSceneNow("StoryStart");
         },
         [](Engine& e, int i) {
             e.input.PointerEvent(i % 240 == 200, {360, 200});
         },
         900},
    };
    std::vector<std::string> only(argv + 1, argv + argc);
    for (const Row& row : rows) {
        if (!only.empty() && std::find(only.begin(), only.end(), row.name) == only.end()) continue;
        MemoryPrefs prefs;
        NullAudio audio;
        Engine engine(prefs, audio, 1);
        RegisterGame(engine);
        row.setUp(prefs, engine);
        SoftwareCanvas canvas(engine.images, engine.log, 648, 1152);
        if (!canvas.ok()) {
            std::fprintf(stderr, "window_frames_bench: no software canvas\n");
            return 2;
        }
        engine.drawer = &canvas.drawer();
        const std::clock_t t0 = std::clock();
        for (int i = 0; i < row.frames; ++i) {
            row.play(engine, i);
            engine.Frame(1.0f / 60);
        }
        const double cpu = double(std::clock() - t0) / CLOCKS_PER_SEC;
        engine.drawer = nullptr;
        std::printf("%-8s %5d frames  %.3f ms CPU per frame\n", row.name, row.frames,
                    1000 * cpu / row.frames);
    }
    return 0;
}
