// libFuzzer target: the fuzzer's bytes choose a store of hostile values under the keys the game
// reads, a scene, and the input of a few hundred frames of play. Any crash, sanitizer report,
// hang, or broken rule of the game state record is a finding. Built with -DSEADIG_FUZZ=ON and
// clang; docs/reliability.md says how to run it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/headless_drawer.h"
#include "scenes/game_scene.h"
#include "tests/support/hostile_store.h"
#include "tests/support/input_monkey.h"
#include "tests/support/invariants.h"

namespace {

constexpr const char* kScenes[] = {"MainMenu", "StoryStart", "Game", "StoryEnd"};
constexpr int kFrames = 240;

// Painting the art takes longer than a run, so one game serves every input; each input resets
// what a scene load does not (the store, the random source, the time scale, held input).
struct Game {
    sd::MemoryPrefs prefs;
    sd::NullAudio audio;
    sd::Engine engine{prefs, audio, 1};
    sd::HeadlessDrawer drawer;  // whatever the store holds must also draw
    Game() {
        sd::RegisterGame(engine);
        engine.drawer = &drawer;
    }
};

// The bytes as a stream of choices; zeros once they run out.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    std::uint32_t Next() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && at < size; ++i)
            v |= std::uint32_t(data[at++]) << (8 * i);
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game* game = new Game;  // lives for the whole fuzzing run
    sd::Engine& engine = game->engine;
    Bytes bytes{data, size};
    const char* scene = kScenes[bytes.Next() % 4];
    const std::uint64_t seed = bytes.Next();
    sd::test::WriteHostileStore(game->prefs, [&bytes] { return bytes.Next(); });

    engine.random.Seed(seed);
    engine.input.ReleaseAll();
    engine.input.BeginFrame();
    sd::test::InputMonkey monkey(seed);
    monkey.maxDiveFrames = 200;
    sd::test::VitalsInvariants invariants;
    std::vector<std::string> lines;

    engine.LoadSceneNow(scene);
    for (int f = 0; f < kFrames; ++f) {
        monkey.Feed(engine);
        engine.Frame(1.0f / 60.0f);
        if (engine.ActiveSceneName() != "Game") continue;
        lines.clear();
        invariants.CheckScene(*engine.activeScene(), lines);
        if (!lines.empty()) {
            std::fprintf(stderr, "%s, frame %d after %s: %s\nstore: %s\n", scene, f,
                         monkey.lastAction().c_str(), lines[0].c_str(),
                         sd::test::DescribeStore(game->prefs).c_str());
            std::abort();
        }
    }
    monkey.ReleaseAll(engine);
    return 0;
}
