// One Save of the whole slot and its commit, on the SQLite store the game uses.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/sqlite_prefs.h"
#include "scenes/game_scene.h"
#include "state/submarine_vitals.h"

namespace {

void BM_SaveAndCommit(benchmark::State& state) {
    // The process id gives each running copy its own file; the remove below clears a database left
    // by an earlier process that had the same id.
    std::string path = "/tmp/seadig-save-bench-" + std::to_string(getpid()) + ".db";
    std::remove(path.c_str());
    auto prefs = sd::SqlitePrefs::Open(path, nullptr);
    sd::NullAudio audio;
    sd::Engine engine(*prefs, audio, 1);
    sd::RegisterGame(engine);
    prefs->SetString("Mode", "story");
    prefs->SetInt("LevelToLoad", 6);
    sd::Scene& scene = engine.LoadSceneNow("Game");
    auto* vitals = scene.FindWithTag("Player")->Get<sd::SubmarineVitals>();
    vitals->inventory = {"Iron", "Gold", "Jade", "Iron", "Diamond"};
    vitals->buylist = {"drill", "bomb"};
    // Writes the setup out before timing starts, so the first measured commit does not also carry
    // the keys set above.
    prefs->Commit();
    int n = 0;
    for (auto _ : state) {
        vitals->money = ++n;  // every save really changes the slot
        vitals->Save();
        prefs->Commit();
    }
    prefs.reset();
    // SQLite keeps its write-ahead log and shared-memory index in files named after the database,
    // so those go too.
    for (const char* ext : {"", "-wal", "-shm"})
        std::remove((path + ext).c_str());
}
BENCHMARK(BM_SaveAndCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
