// `seadig --autoplay`: the command line's side of the autopilot.
#pragma once

#include <string>
#include <string_view>

#include "autopilot/autopilot.h"

namespace sd::autopilot {

// Reads the values of --mode (story|time), --until (map|story) and --max-game-hours (empty:
// not given). False with a message when one is bad.
bool ReadOptions(std::string_view mode, std::string_view until, std::string_view hours,
                 Options& out, std::string& err);

// Plays without a window from the main menu, one fixed frame at a time, until the run ends;
// returns the summary line. `exitCode` becomes 0 when the run got where it was asked to, 1
// when it gave up.
std::string PlayHeadless(Engine& engine, const Options& options, int& exitCode,
                         float dt = 1.0f / 60.0f);

}  // namespace sd::autopilot
