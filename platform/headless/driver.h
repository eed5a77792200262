// The headless script driver: the black-box interface for tests, benchmarks and tools.
// The language is described in docs/driver.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/headless/json.h"

namespace sd {

// What only the game knows: provided by scenes/ and handed to the driver by main().
// Any hook may be left empty.
struct DriverHooks {
    // Writes the game's members of the dump (vitals, submarine, alert, widgets, dialog, stage,
    // commander, terrain, ...) into the open top-level object.
    std::function<void(Scene&, JsonWriter&)> dump;
    // `set FIELD VALUE`: false with a message when the field or value is not known.
    std::function<bool(Scene&, std::string_view field, std::string_view value, std::string& err)>
        setField;
    // Whether `set` knows the field at all, so a misspelt one is refused before anything runs.
    std::function<bool(std::string_view field)> knowsField;
    // `place X Y`: the submarine at rest on a cell.
    std::function<bool(Scene&, int x, int y, std::string& err)> place;
    // `grid`: one line per row, each ending in a line break; empty when the scene has no
    // terrain.
    std::function<std::string(Scene&)> grid;
    // `screenshot FILE.png`: draws the current frame off-screen (the SDL backend provides it).
    std::function<bool(Engine&, const std::string& path, std::string& err)> screenshot;
};

// Exit codes of a script run.
constexpr int kScriptOk = 0;
constexpr int kScriptExpectFailed = 1;
constexpr int kScriptBad = 2;

// Runs a script; returns the process exit code (0 ok, 1 failed expect, 2 bad script).
// The whole script is read and checked before its first command runs.
int RunScript(Engine& engine, std::istream& in, std::ostream& out, std::ostream& err,
              const DriverHooks& hooks);

// Same, reading the file at `path`, or standard input for "-". A file that cannot be read
// is a bad script.
int RunScriptFile(Engine& engine, const std::string& path, std::ostream& out, std::ostream& err,
                  const DriverHooks& hooks);

// The dump as RunScript prints it (without the line break), for tools and tests.
std::string DumpJson(Engine& engine, const DriverHooks& hooks);

}  // namespace sd
