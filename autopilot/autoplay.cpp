/*
 * Turns command-line words into run options and plays a run without a window. The play loop asks
 * the pilot for inputs, then advances the engine one frame of fixed length, until the pilot
 * reports an outcome.
 */
#include "autopilot/autoplay.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace sd::autopilot {

bool ReadOptions(std::string_view mode, std::string_view until, std::string_view hours,
                 Options& out, std::string& err) {
    if (mode == "time") {
        out.goal = Goal::TimeAttack;
    } else if (mode.empty() || mode == "story") {
        out.goal = Goal::Story;
    } else {
        err = "--mode wants story or time";
        return false;
    }
    if (until == "map") {
        out.until = Until::Map;
    } else if (until.empty() || until == "story") {
        out.until = Until::Story;
    } else {
        err = "--until wants map or story";
        return false;
    }
    if (!hours.empty()) {
        std::string t(hours);
        char* end = nullptr;
        errno = 0;
        double h = std::strtod(t.c_str(), &end);
        // The end pointer must reach the end of the text, so "12x" is refused. "inf" and "nan" do
        // parse, and isfinite turns them away.
        if (errno || end != t.c_str() + t.size() || !std::isfinite(h) || h <= 0 || h > 10000) {
            err = "--max-game-hours wants a number of hours above 0";
            return false;
        }
        out.maxGameHours = h;
    }
    return true;
}

std::string PlayHeadless(Engine& engine, const Options& options, int& exitCode, float dt) {
    Options o = options;
    if (std::getenv("SEADIG_AUTOPILOT_TRACE")) o.trace = true;
    Autopilot pilot(engine, o);
    engine.LoadSceneNow("MainMenu");
    while (!pilot.Done()) {
        pilot.BeforeFrame(dt);
        // BeforeFrame can itself end the run; no further frame may then be played.
        if (pilot.Done()) break;
        engine.Frame(dt);
    }
    engine.prefs.Commit();
    exitCode = pilot.outcome() == Outcome::GaveUp ? 1 : 0;
    return pilot.SummaryJson();
}

}  // namespace sd::autopilot
