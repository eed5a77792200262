// The headless script driver: the black-box interface for tests, benchmarks and tools.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace sd {

class JsonWriter;

// What only the game knows: provided by scenes/ and handed to the driver by main().
struct DriverHooks {
    // Writes the game's members of the dump (vitals, submarine, alert, widgets, dialog, stage,
    // commander, terrain, ...) into the open top-level object.
    std::function<void(Scene&, JsonWriter&)> dump;
    // `set FIELD VALUE`: false with a message when the field or value is not known.
    std::function<bool(Scene&, std::string_view field, std::string_view value, std::string& err)>
        setField;
    // `place X Y`: the submarine at rest on a cell.
    std::function<bool(Scene&, int x, int y, std::string& err)> place;
    // `grid`: one line per row.
    std::function<std::string(Scene&)> grid;
    // `screenshot FILE.png`: draws the current frame off-screen (the SDL backend provides it).
    std::function<bool(Engine&, const std::string& path, std::string& err)> screenshot;
};

// Runs a script; returns the process exit code (0 ok, 1 failed expect, 2 bad script).
int RunScript(Engine& engine, std::istream& in, std::ostream& out, std::ostream& err,
              const DriverHooks& hooks);

}  // namespace sd
