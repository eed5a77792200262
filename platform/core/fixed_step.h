// How a loop driven by real time steps the engine: fixed 1/60 s steps from the time that has
// built up, at most kMaxSteps of them per drawn frame, then one draw. The game runs at the same
// speed whatever the display's refresh rate (a 120 Hz display draws a new picture every other
// refresh), and a stall costs at most kMaxSteps steps of catching up, never a spiral of them.
#pragma once

#include <cmath>

namespace sd {

class Engine;

struct FixedStep {
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxSteps = 20;  // 1/3 s, the longest step the engine ever takes

    double pending = 0;  // real time not yet stepped

    struct Plan {
        int steps = 0;
        // Real time each step reports (the time-attack clock and the delivery timers count
        // real time): a step, except that time dropped beyond the bound goes to the last one.
        float realOfLast = 0;
    };
    Plan Advance(double realDt) {
        if (!(realDt >= 0) || !std::isfinite(realDt)) realDt = 0;
        pending += realDt;
        Plan p;
        // A hair of slack so a display at exactly 60 Hz never rounds to zero steps.
        constexpr double kSlack = 1e-4;
        while (pending + kSlack >= kStep && p.steps < kMaxSteps) {
            pending -= kStep;
            ++p.steps;
        }
        p.realOfLast = float(kStep);
        if (p.steps == kMaxSteps && pending >= kStep) {
            p.realOfLast += float(pending);
            pending = 0;
        }
        if (pending < 0) pending = 0;
        return p;
    }
    // Seconds until the next step is due.
    double UntilNext() const { return pending >= kStep ? 0 : kStep - pending; }
};

// Runs the plan's steps on the engine, drawing only in the last one.
void RunSteps(Engine& engine, const FixedStep::Plan& plan);

}  // namespace sd
