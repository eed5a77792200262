// Drawing the first frame of a docked "Game" scene (the mothership menu open, so every list
// of the save is on screen) from the largest store play can make and from a hostile one, on
// the software renderer with empty text caches: what a player waits for after loading.
#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/software_canvas.h"
#include "scenes/game_scene.h"
#include "state/submarine_vitals.h"

namespace {

using namespace sd;

std::string Repeat(const char* entry, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += std::string(i ? "," : "") + entry;
    return s;
}

// A first visit: nothing stored but the mode.
void NewGame(Prefs& p) {
    p.SetString("Mode", "story");
    p.SetInt("SawTutorial", 1);
}

// Everything at its highest, every list full, with the longest names.
void LargestPlayStore(Prefs& p) {
    p.SetString("Mode", "story");
    p.SetInt("LevelToLoad", 6);
    p.SetInt("SawTutorial", 1);
    for (const char* k :
         {"drillUpgrade", "hullUpgrade", "oxygenUpgrade", "cargoUpgrade", "engineUpgrade"})
        p.SetInt(k, 6);
    for (const char* k : {"copterUpgrade", "vehicleUpgrade", "capacityUpgrade", "foodUpgrade"})
        p.SetInt(k, 3);
    p.SetInt("money", INT_MAX);
    p.SetInt("moonCoin", INT_MAX);
    p.SetInt("cap", int(kLongestInventory));
    p.SetString("inventory", Repeat("Titanium", kLongestInventory));
    p.SetInt("motherCap", int(kLongestMotherInventory));
    p.SetString("motherInventory", Repeat("Platinum", kLongestMotherInventory));
    p.SetInt("vehicleCap", int(kLongestSellingInventory));
    p.SetString("sellingInventory", Repeat("Titanium", kLongestSellingInventory));
    p.SetFloat("timeToSell", 30);
    p.SetString("buylist", Repeat("capacity", kLongestBuylist));
    p.SetInt("shipped", 1);
    p.SetFloat("timeToUpgrade", 30);
}

// The same with a million entries in every list and one entry of a megabyte.
void HostileStore(Prefs& p) {
    LargestPlayStore(p);
    for (const char* k : {"motherInventory", "sellingInventory", "buylist"})
        p.SetString(k, Repeat("Titanium", 1000000));
    p.SetString("inventory", std::string(1 << 20, 'W') + "," + Repeat("Gold", 1000000));
    p.SetInt("cap", INT_MAX);
    p.SetInt("motherCap", INT_MAX);
    p.SetInt("vehicleCap", INT_MAX);
}

void FirstDockedFrame(benchmark::State& st, void (*fill)(Prefs&)) {
    Log log;
    for (auto _ : st) {
        st.PauseTiming();
        MemoryPrefs prefs;
        fill(prefs);
        NullAudio audio;
        auto engine = std::make_unique<Engine>(prefs, audio, 6);
        RegisterGame(*engine);
        SoftwareCanvas canvas(engine->images, log);
        st.ResumeTiming();
        engine->LoadSceneNow("Game");
        if (GameObject* p = engine->activeScene()->FindWithTag("Player"))
            if (auto* v = p->Get<SubmarineVitals>()) v->OpenMenu();
        engine->Frame(1.0f / 60);
        DrawList list;
        BuildDrawList(*engine->activeScene(), list, 0);
        canvas.Render(list);
        st.PauseTiming();
        engine.reset();
        st.ResumeTiming();
    }
}

}  // namespace

BENCHMARK_CAPTURE(FirstDockedFrame, NewGame, NewGame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstDockedFrame, LargestPlayStore, LargestPlayStore)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstDockedFrame, HostileStore, HostileStore)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
