// seadig: plays in a window, or runs a script headless.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/counting_prefs.h"
#include "autopilot/autoplay.h"
#include "cutscene/dialog_controller.h"
#include "gameview/driver_hooks.h"
#include "gameview/game_view.h"
#include "platform/core/engine.h"
#include "platform/headless/driver.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/reporting_prefs.h"
#include "platform/prefs/sqlite_io_report.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/render/headless_drawer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_app.h"
#include "scenes/game_scene.h"

namespace {

constexpr const char* kUsage =
    "usage: seadig [--store FILE] [--developer-keys] [--debug-log] [--exit-after-first-frame] "
    "[--seed N] [--frame-times FILE] | "
    "seadig --headless --script FILE|- [--store FILE] [--seed N] | seadig [--headless] --autoplay "
    "[--seed N] [--mode story|time] [--until map|story] "
    "[--max-game-hours H] [--speed N] [--cutscene-speed N] [--store FILE] (headless: [--no-draw]; "
    "any: "
    "[--report-saves])";

struct Options {
    std::string store;
    std::string script;
    bool developerKeys = false;
    bool debugLog = false;
    bool exitAfterFirstFrame = false;
    bool reportSaves = false;
    bool noDraw = false;  // headless: skip building the draw list (the fastest tables)
    bool headless = false;
    bool autoplay = false;
    bool seeded = false;
    std::uint64_t seed = 0;
    // --autoplay's own flags.
    std::string autoplayMode, autoplayUntil, autoplayHours;
    int speed = 1;          // the attract mode: game frames per drawn frame
    int cutsceneSpeed = 0;  // the same while a cutscene plays (0: as `speed`)
    std::string frameTimes;
};

bool ParseSeed(std::string_view s, std::uint64_t& out) {
    if (s.empty() || s.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        std::uint64_t next = v * 10 + std::uint64_t(c - '0');
        if (next / 10 != v) return false;
        v = next;
    }
    out = v;
    return true;
}

// False on a flag it does not know or one that lacks its value.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
        };
        if (a == "--store") {
            if (!value(o.store)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--seed") {
            std::string s;
            if (!value(s) || !ParseSeed(s, o.seed)) return false;
            o.seeded = true;
        } else if (a == "--developer-keys") {
            o.developerKeys = true;
        } else if (a == "--debug-log") {
            o.debugLog = true;
        } else if (a == "--exit-after-first-frame") {
            o.exitAfterFirstFrame = true;
        } else if (a == "--no-draw") {
            o.noDraw = true;
        } else if (a == "--report-saves") {
            o.reportSaves = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--mode") {
            if (!value(o.autoplayMode)) return false;
        } else if (a == "--until") {
            if (!value(o.autoplayUntil)) return false;
        } else if (a == "--max-game-hours") {
            if (!value(o.autoplayHours)) return false;
        } else if (a == "--speed" || a == "--cutscene-speed") {
            std::string s;
            std::uint64_t n = 0;
            if (!value(s) || !ParseSeed(s, n) || n < 1 || n > 1000) return false;
            (a == "--speed" ? o.speed : o.cutsceneSpeed) = int(n);
        } else if (a == "--frame-times") {
            if (!value(o.frameTimes)) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::unique_ptr<sd::Prefs> OpenStore(const std::string& path, const Options& o, sd::Log& log) {
    std::unique_ptr<sd::Prefs> p;
    if (o.reportSaves && !sd::ReportStoreIo(stderr))
        log.Warn("seadig: cannot report the store's writes");
    if (path.empty())
        p = std::make_unique<sd::MemoryPrefs>();
    else
        p = sd::SqlitePrefs::Open(path, &log);
    if (o.reportSaves) return std::make_unique<sd::ReportingPrefs>(std::move(p), stderr);
    return p;
}

// Headless runs build every frame's draw list as the window does, unless --no-draw.
void Configure(sd::Engine& engine, const Options& o, sd::HeadlessDrawer* drawer = nullptr) {
    if (drawer && !o.noDraw) engine.drawer = drawer;
    engine.log.enabled = o.debugLog;
    engine.developerKeys = o.developerKeys;
    sd::RegisterGame(engine);
}

int RunHeadless(const Options& o, sd::Log& log) {
    std::unique_ptr<sd::Prefs> prefs = OpenStore(o.store, o, log);
    sd::NullAudio audio;
    sd::Engine engine(*prefs, audio, o.seeded ? o.seed : 0x5eed);
    sd::HeadlessDrawer drawer;
    Configure(engine, o, &drawer);
    sd::DriverHooks hooks = sd::MakeDriverHooks();
    hooks.screenshot = sd::SaveScreenshot;
    return sd::RunScriptFile(engine, o.script, std::cout, std::cerr, hooks);
}

// The autopilot plays from the main menu, without a window; one line of JSON at the end.
int RunAutoplayHeadless(const Options& o, const sd::autopilot::Options& ap, sd::Log& log) {
    std::unique_ptr<sd::Prefs> prefs = OpenStore(o.store, o, log);
    sd::NullAudio audio;
    sd::Engine engine(*prefs, audio, o.seeded ? o.seed : 0x5eed);
    sd::HeadlessDrawer drawer;
    Configure(engine, o, &drawer);
    engine.developerKeys = false;  // a player's inputs only
    int rc = 0;
    std::cout << sd::autopilot::PlayHeadless(engine, ap, rc) << std::endl;
    return rc;
}

#ifdef __EMSCRIPTEN__
// The page reads the game's state through these (its tests and tools).
sd::Engine* gWebEngine = nullptr;
#endif

// A cutscene on screen: a story scene, or a line of the story read over the game.
bool CutscenePlaying(sd::Engine& engine) {
    sd::Scene* scene = engine.activeScene();
    if (!scene) return false;
    if (scene->name().rfind("Story", 0) == 0) return true;
    sd::GameView view = sd::PlayerView(*scene);
    return view.dialog && view.dialog->isDialogOpen;
}

// `autoplay` set: the autopilot plays in the window (an attract mode), at normal speed or
// `--speed` game frames per drawn frame (`--cutscene-speed` while a cutscene plays).
int RunWindowed(const Options& o, sd::Log& log, const sd::autopilot::Options* autoplay) {
    constexpr const char* kNoDisplay =
        "seadig: no display; run \"seadig --headless --script FILE\" or use xvfb-run";
    if (!sd::DisplayNamed()) {
        std::fprintf(stderr, "%s\n", kNoDisplay);
        return 2;
    }
    sd::SdlApp app;
    std::string store = o.store;
    // The attract mode leaves the player's own saves alone unless given a store.
    if (store.empty() && !autoplay) {
        std::string folder = sd::UserDataFolder();
        if (!folder.empty())
            store = folder + "seadig.db";
        else
            log.Warn("seadig: no user data folder; progress is kept only for this run");
    }
    // The store and the pictures need no window: they are made beside the window's opening,
    // which mostly waits on the display. The scene comes after, since starting it applies the
    // settings to the window. The second thread starts only once video is up: from then on
    // every stdio read takes a lock, and X11 reads its input method's tables a byte at a time.
    std::unique_ptr<sd::CountingPrefs> prefs;
    std::optional<sd::Engine> made;
    auto build = [&] {
        prefs = std::make_unique<sd::CountingPrefs>(OpenStore(store, o, log));
        made.emplace(*prefs, app.audio(), o.seeded ? o.seed : 0x5eed);
        Configure(*made, o);
    };
    std::string err;
#ifdef __EMSCRIPTEN__
    build();
    const bool opened = app.OpenWindow(err);
#else
    bool opened = app.StartVideo(err);
    if (opened) {
        std::thread builder(build);
        opened = app.OpenWindow(err);
        builder.join();
    }
#endif
    if (!opened) {
        std::fprintf(stderr, "%s (%s)\n", kNoDisplay, err.c_str());
        return 2;
    }
    sd::Engine& engine = *made;
    engine.device = &app.device();
    engine.LoadSceneNow("MainMenu");
    // One line per presented frame: the scene (with ":dialog" while a line of the story is read
    // over the game) and the milliseconds from the start of the frame's work to its present
    // (benchmarks read it).
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> times(
        o.frameTimes.empty() ? nullptr : std::fopen(o.frameTimes.c_str(), "w"), std::fclose);
    if (!o.frameTimes.empty() && !times)
        log.Warn("seadig: cannot write the frame times to " + o.frameTimes);
    if (times)
        app.afterPresent = [&](double seconds) {
            const sd::Scene* scene = engine.activeScene();
            const bool dialog =
                scene && scene->name().rfind("Story", 0) != 0 && CutscenePlaying(engine);
            std::fprintf(times.get(), "%s%s %.3f\n", scene ? scene->name().c_str() : "-",
                         dialog ? ":dialog" : "", seconds * 1000.0);
        };
#ifdef __EMSCRIPTEN__
    // The store lives in the browser's storage: each frame's commit is handed on at once.
    // (The page runs one hand-over at a time and queues the next.)
    sd::CountingPrefs* counted = prefs.get();
    app.afterFrame = [counted, seen = std::uint64_t(0), first = true]() mutable {
        if (first)
            EM_ASM({
                if (Module.seadigFrame) Module.seadigFrame();
            });
        first = false;
        if (counted->commits() == seen) return;
        seen = counted->commits();
        EM_ASM({
            if (Module.seadigSync) Module.seadigSync();
        });
    };
    // Run hands the loop to the browser and never returns: what lives here lives on.
    gWebEngine = &engine;
#endif
    if (!autoplay) return app.Run(engine, o.exitAfterFirstFrame);
    engine.developerKeys = false;
    sd::autopilot::Autopilot pilot(engine, *autoplay);
    bool summaryShown = false;
    app.beforeFrame = [&](float dt) {
        // Faster than life: the extra game frames are played but not drawn.
        sd::FrameDrawer* drawer = engine.drawer;
        engine.drawer = nullptr;
        auto speed = [&] {
            return o.cutsceneSpeed > 0 && CutscenePlaying(engine) ? o.cutsceneSpeed : o.speed;
        };
        for (int i = 1; i < speed() && !pilot.Done() && !engine.quitRequested; ++i) {
            pilot.BeforeFrame(1.0f / 60.0f);
            if (!pilot.Done()) engine.Frame(1.0f / 60.0f);
        }
        engine.drawer = drawer;
        if (!pilot.Done()) pilot.BeforeFrame(dt);
        if (!pilot.Done()) return;
        if (!summaryShown) std::cout << pilot.SummaryJson() << std::endl;
        summaryShown = true;
        engine.quitRequested = true;
    };
    int rc = app.Run(engine, o.exitAfterFirstFrame);
    if (!summaryShown) std::cout << pilot.SummaryJson() << std::endl;  // the window was closed
    return rc != 0 ? rc : pilot.outcome() == sd::autopilot::Outcome::GaveUp ? 1 : 0;
}

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" {
// The driver's dump of the running game, as one line of JSON ("" before the game starts).
EMSCRIPTEN_KEEPALIVE const char* seadig_dump() {
    static std::string out;
    out.clear();
    if (gWebEngine) {
        sd::DriverHooks hooks = sd::MakeDriverHooks();
        out = sd::DumpJson(*gWebEngine, hooks);
    }
    return out.c_str();
}
// For benchmarks, with the developer keys only: a stored number, and a scene loaded now.
EMSCRIPTEN_KEEPALIVE int seadig_dev_set_int(const char* key, int value) {
    if (!gWebEngine || !gWebEngine->developerKeys || !key) return 0;
    gWebEngine->prefs.SetInt(key, value);
    return 1;
}
EMSCRIPTEN_KEEPALIVE int seadig_dev_set_string(const char* key, const char* value) {
    if (!gWebEngine || !gWebEngine->developerKeys || !key || !value) return 0;
    gWebEngine->prefs.SetString(key, value);
    return 1;
}
EMSCRIPTEN_KEEPALIVE int seadig_dev_load(const char* scene) {
    if (!gWebEngine || !gWebEngine->developerKeys || !scene || !gWebEngine->HasScene(scene))
        return 0;
    gWebEngine->LoadScene(scene);
    return 1;
}
}
#endif

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o) || (o.headless && o.script.empty() && !o.autoplay)) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    sd::Log log;
    log.enabled = o.debugLog;
    sd::autopilot::Options autoplay;
    if (o.autoplay) {
        std::string err;
        autoplay.seed = o.seeded ? o.seed : 0x5eed;
        if (!sd::autopilot::ReadOptions(o.autoplayMode, o.autoplayUntil, o.autoplayHours, autoplay,
                                        err) ||
            !o.script.empty()) {
            std::fprintf(stderr, "seadig: %s\n%s\n",
                         err.empty() ? "--autoplay runs no script" : err.c_str(), kUsage);
            return 2;
        }
        if (o.headless) return RunAutoplayHeadless(o, autoplay, log);
    }
    if (!o.script.empty()) return RunHeadless(o, log);
    return RunWindowed(o, log, o.autoplay ? &autoplay : nullptr);
}
