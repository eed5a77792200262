// The "Game" scene of the deepest level: building it, an idle frame, a frame while the
// submarine drills and a bomb ticks, and finding every diggable block.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/render.h"
#include "scenes/game_scene.h"
#include "scenes/game_world.h"
#include "state/submarine_vitals.h"
#include "submarine/bomb_script.h"
#include "submarine/submarine_movement.h"
#include "world/terrain_generator.h"

// Counts heap allocations, so a frame that allocates shows in the figures.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    std::abort();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace sd;

struct Game {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 1};
    Game() {
        RegisterGame(engine);
        engine.RegisterScene("Empty", [](Scene&) {});
    }
    void StoreLevel6() {
        prefs.DeleteAll();
        prefs.SetString("Mode", "story");
        prefs.SetInt("LevelToLoad", 6);
    }
    SubmarineVitals& Vitals() {
        return *engine.activeScene()->FindWithTag("Player")->Get<SubmarineVitals>();
    }
    // Keeps the record from running out of anything while a benchmark loops.
    void Refill() {
        SubmarineVitals& v = Vitals();
        v.ox = v.maxOx;
        v.hp = v.maxHp;
        v.motherFood = v.motherMaxFood;
    }
};

void BM_BuildGameLevel6(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        state.PauseTiming();
        g.engine.LoadSceneNow("Empty");  // the old scene's teardown is not counted
        g.StoreLevel6();
        state.ResumeTiming();
        g.engine.LoadSceneNow("Game");
    }
    state.counters["objects"] = double(g.engine.activeScene()->LiveObjectCount());
    // Scene memory asked of the heap over every build: flat when each build reuses the last's.
    state.counters["chunks"] = double(g.engine.sceneChunks().made());
}
BENCHMARK(BM_BuildGameLevel6)->Unit(benchmark::kMicrosecond);

// The terrain alone: the generator and its blocks, the bulk of the build.
void BM_BuildTerrainLevel6(benchmark::State& state) {
    Game g;
    g.engine.RegisterScene("Terrain", [](Scene& s) { BuildTerrainGenerator(s); });
    for (auto _ : state) {
        state.PauseTiming();
        g.engine.LoadSceneNow("Empty");
        g.StoreLevel6();
        state.ResumeTiming();
        g.engine.LoadSceneNow("Terrain");
    }
    state.counters["objects"] = double(g.engine.activeScene()->LiveObjectCount());
}
BENCHMARK(BM_BuildTerrainLevel6)->Unit(benchmark::kMicrosecond);

// Runs frames of a settled scene, counting allocations per frame.
template <class Setup>
void RunFrames(benchmark::State& state, Setup setup) {
    Game g;
    g.StoreLevel6();
    g.prefs.SetInt("SawTutorial", 1);
    g.engine.LoadSceneNow("Game");
    setup(g);
    for (int i = 0; i < 240; ++i)
        g.engine.Frame(1.0f / 60);
    long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        g.Refill();
        g.engine.Frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = double(gAllocations.load() - before) / double(frames);
    auto* m = g.engine.activeScene()->FindWithTag("Player")->Get<SubmarineMovement>();
    state.counters["drilling"] = m->Drilling() ? 1 : 0;
    state.counters["bombs"] =
        double(g.engine.activeScene()->FindComponent<BombScript>() != nullptr);
}

void BM_IdleFrameLevel6(benchmark::State& state) {
    RunFrames(state, [](Game&) {});
}
BENCHMARK(BM_IdleFrameLevel6);

void BM_DrillAndBombFrameLevel6(benchmark::State& state) {
    RunFrames(state, [](Game& g) {
        Scene& s = *g.engine.activeScene();
        SubmarineVitals& v = g.Vitals();
        auto* m = s.FindWithTag("Player")->Get<SubmarineMovement>();
        v.drillUpgrade = 6;
        v.bomb = 1;
        m->Bomb();
        for (Component* c : s.Registered(Reg::Sprite))
            if (auto* b = c->gameObject().Get<BombScript>()) b->time = 1e9f;  // never goes off
        // A block under the submarine to drill, and a drill that never gets through it.
        GameObject& gen = *s.FindWithTag("Generator");
        s.Instantiate(gen.Get<TerrainGenerator>()->ground, {0, -1, 0}, 0, &gen);
        m->Move('d');
        m->speed = 1e-7f;
    });
}
BENCHMARK(BM_DrillAndBombFrameLevel6);

// The tag index: the cost follows the tagged objects, not the scene's size.
void BM_FindAllDrillable(benchmark::State& state) {
    Game g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("LevelToLoad", int(state.range(0)));
    Scene& s = g.engine.LoadSceneNow("Game");
    for (int i = 0; i < state.range(1); ++i)
        s.Awake(s.Create("Filler"));
    std::vector<GameObject*> found;
    for (auto _ : state) {
        s.FindAllWithTag("Drillable", found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["drillable"] = double(found.size());
    state.counters["objects"] = double(s.LiveObjectCount());
}
BENCHMARK(BM_FindAllDrillable)->Args({1, 0})->Args({6, 0})->Args({6, 20000})->Args({6, 80000});

}  // namespace

BENCHMARK_MAIN();
