/*
 * Runs text scripts that drive the engine without a player. RunScript turns each line into a Step
 * through the parse function of its verb, and only if the whole script passes does it call the run
 * functions in order, stopping at the first that fails. A Driver carries the engine, the streams,
 * the hooks and the frame time from one command to the next. The dump and expect commands both go
 * through DumpJson, so a script can test exactly what it can print. Problems are written to the
 * error stream with their line number and returned as a result code.
 */
#include "platform/headless/driver.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/widgets.h"

namespace sd {

namespace {

// More frames than this in one command is surely a typo, and would look like a hang.
constexpr std::int64_t kMaxFrames = 10'000'000;
// The message in ParseDt spells this limit out as 10, so the two must change together.
constexpr float kMaxDt = 10;

struct KeyName {
    const char* name;
    Key key;
};
constexpr KeyName kKeys[] = {
    {"Left", Key::Left},       {"Right", Key::Right}, {"Up", Key::Up},
    {"Down", Key::Down},       {"G", Key::G},         {"F", Key::F},
    {"Escape", Key::Escape},   {"Back", Key::Back},   {"Space", Key::Space},
    {"Enter", Key::Enter},     {"Bomb", Key::Bomb},   {"Start", Key::Start},
    {"Confirm", Key::Confirm},
};

// RunExpect uses the numeric value as an index into kOps to print the operator, so the table must
// list the operators in this order.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Near };
struct OpName {
    const char* name;
    Op op;
};
constexpr OpName kOps[] = {
    {"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},    {"<=", Op::Le},
    {">", Op::Gt},  {">=", Op::Ge}, {"~=", Op::Near},
};
// Compare widens this by 1e-9, so a difference of 0.001 that comes out slightly larger through
// rounding still passes.
constexpr double kNear = 0.001;

struct Token {
    // A view into the line that was split, valid only while that line is unchanged; the parse
    // functions copy what they keep into the Step.
    std::string_view text;
    std::size_t end;  // offset just past it in the line
};

// Splits at spaces and tabs; quotes have no meaning here. In "key  press G" the tokens end at 3,
// 10 and 12, and those offsets let TailText take up the raw line behind a token.
std::vector<Token> Split(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) break;
        std::size_t s = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        out.push_back({line.substr(s, i - s), i});
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Accepts the text only if it is a number from end to end and within lo to hi; otherwise out is
// untouched. The copy gives strtoll its terminating zero, and errno reveals overflow. With hi
// below lo nothing passes, which Walk relies on for empty arrays.
bool ParseInt(std::string_view s, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (s.empty() || s.size() > 24) return false;
    std::string t(s);
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno || end != t.c_str() + t.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseU64(std::string_view s, std::uint64_t& out) {
    // The first character must be a digit because strtoull accepts a minus sign and wraps: "-1"
    // would become the largest 64-bit value.
    if (s.empty() || s.size() > 24 || s[0] < '0' || s[0] > '9') return false;
    std::string t(s);
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(t.c_str(), &end, 10);
    if (errno || end != t.c_str() + t.size()) return false;
    out = v;
    return true;
}

// Also takes what strtof knows beyond plain decimals, such as "nan", so callers that need a finite
// number test for it themselves.
bool ParseFloat(std::string_view s, float& out) {
    if (s.empty() || s.size() > 64) return false;
    std::string t(s);
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return false;
    // Too large for a float is refused; too small rounds to the nearest float, as it would in
    // the game. "inf" written out stays infinity.
    if (errno == ERANGE && std::isinf(v)) return false;
    out = v;
    return true;
}

// One checked line of a script.
struct Step {
    int line = 0;
    std::string text;  // as written, for messages
    // Index into kVerbs; -1 while the command is unknown.
    int verb = -1;
    std::string word;  // sub-command, name, key, path...
    std::string word2;
    std::string value;  // free text at the end of the line
    // Their meaning depends on the verb: for frames n is the count, for place they are column and
    // row, and for store set n holds the int value while m tells the type: 0 int, 1 float, 2
    // string.
    std::int64_t n = 0, m = 0;
    std::uint64_t u = 0;
    // Canvas X and Y for pointer and tap. Alone, f is the frame time of dt or the value of a
    // stored float.
    float f = 0, g = 0;
    bool flag = false;  // on / down / a position was given
    Key key = Key::Left;
    Op op = Op::Eq;
    JsonValue json;
};

class Driver;
using ParseFn = bool (*)(const std::vector<Token>&, std::string_view line, Step&, std::string&);
using RunFn = int (*)(Driver&, const Step&);
// The parse function gets no engine, so checking a script cannot change the game. The run function
// may take for granted whatever its parse function has checked.
struct Verb {
    const char* name;
    ParseFn parse;
    RunFn run;
};

// The free text after the first `n` tokens. A value in double quotes is read as a JSON
// string, so it may be empty or hold escapes.
bool TailText(const std::vector<Token>& t, std::size_t n, std::string_view line, std::string& out,
              std::string& err) {
    if (t.size() <= n) {
        err = "missing value";
        return false;
    }
    // Cut from the raw line, not joined from tokens, so inner spacing survives: "set title a  b"
    // keeps both spaces. n must be at least 1.
    std::string_view rest = Trim(line.substr(t[n - 1].end));
    if (!rest.empty() && rest.front() == '"') {
        JsonValue v;
        std::string why;
        if (!ParseJson(rest, v, why) || v.kind != JsonValue::Kind::String) {
            err = "bad quoted text: " + why;
            return false;
        }
        out = v.text;
        return true;
    }
    out = std::string(rest);
    return true;
}

bool Count(const std::vector<Token>& t, std::size_t lo, std::size_t hi, std::string& err) {
    // The verb itself is not counted. RunScript skips blank lines, so there is at least one token
    // and the subtraction cannot wrap.
    std::size_t args = t.size() - 1;
    if (args < lo) {
        err = "missing argument";
        return false;
    }
    if (args > hi) {
        err = "too many arguments";
        return false;
    }
    return true;
}

bool ParseNone(const std::vector<Token>& t, std::string_view, Step&, std::string& err) {
    return Count(t, 0, 0, err);
}

bool ParseOneWord(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 1, 1, err)) return false;
    s.word = std::string(t[1].text);
    return true;
}

bool ParseStore(const std::vector<Token>& t, std::string_view line, Step& s, std::string& err) {
    // A loose bound that allows for free text; each sub-command then applies its own.
    if (!Count(t, 1, 1000, err)) return false;
    s.word = std::string(t[1].text);
    if (s.word == "clear") return Count(t, 1, 1, err);
    if (s.word == "del") {
        if (!Count(t, 2, 2, err)) return false;
        s.word2 = std::string(t[2].text);
        return true;
    }
    if (s.word != "set") {
        err = "store wants clear, set or del";
        return false;
    }
    // A value token is required, so an empty string has to be written as two double quotes.
    if (!Count(t, 4, 1000, err)) return false;
    s.word2 = std::string(t[2].text);
    std::string_view type = t[3].text;
    if (type == "int") {
        s.n = 0;
        if (!Count(t, 4, 4, err)) return false;
        // Checked against the range of int here, so the narrowing cast in RunStore loses nothing.
        if (!ParseInt(t[4].text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                      s.n)) {
            err = "not a whole number that fits a stored int: " + std::string(t[4].text);
            return false;
        }
        s.m = 0;
        return true;
    }
    if (type == "float") {
        if (!Count(t, 4, 4, err)) return false;
        if (!ParseFloat(t[4].text, s.f)) {
            err = "not a number that fits a stored float: " + std::string(t[4].text);
            return false;
        }
        s.m = 1;
        return true;
    }
    if (type == "string") {
        s.m = 2;
        return TailText(t, 4, line, s.value, err);
    }
    err = "store set wants int, float or string";
    return false;
}

bool ParseSeed(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 1, 1, err)) return false;
    if (!ParseU64(t[1].text, s.u)) {
        err = "not a seed (a whole number from 0): " + std::string(t[1].text);
        return false;
    }
    return true;
}

bool ParseDt(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 1, 1, err)) return false;
    // The finite test is needed for "nan", which is neither below 0 nor above the limit. A dt of 0
    // is allowed.
    if (!ParseFloat(t[1].text, s.f) || !std::isfinite(s.f) || s.f < 0 || s.f > kMaxDt) {
        err = "dt wants seconds from 0 to 10: " + std::string(t[1].text);
        return false;
    }
    return true;
}

bool ParseOnOff(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 1, 1, err)) return false;
    if (t[1].text != "on" && t[1].text != "off") {
        err = "wants on or off";
        return false;
    }
    s.flag = t[1].text == "on";
    return true;
}

bool ParseFrames(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 1, 1, err)) return false;
    if (!ParseInt(t[1].text, 0, kMaxFrames, s.n)) {
        err = "frames wants a count from 0 to " + std::to_string(kMaxFrames) + ": " +
              std::string(t[1].text);
        return false;
    }
    return true;
}

bool ParseKey(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 2, 2, err)) return false;
    s.word = std::string(t[1].text);
    if (s.word != "down" && s.word != "up" && s.word != "press") {
        err = "key wants down, up or press";
        return false;
    }
    for (const KeyName& k : kKeys) {
        if (t[2].text == k.name) {
            s.key = k.key;
            return true;
        }
    }
    err = "no key named " + std::string(t[2].text) +
          " (Left Right Up Down G F Escape Back Space Enter)";
    return false;
}

// An optional canvas position X Y after the first `n` tokens.
bool ParsePosition(const std::vector<Token>& t, std::size_t n, Step& s, std::string& err) {
    // Without a position flag stays false, and the run function looks for a free spot when its
    // turn comes.
    if (t.size() == n) return true;
    if (t.size() != n + 2) {
        err = "a position is two numbers, X and Y in canvas pixels";
        return false;
    }
    // With n at 2, "pointer down 10 20" has four tokens and gives f 10 and g 20; a lone number is
    // refused above.
    if (!ParseFloat(t[n].text, s.f) || !ParseFloat(t[n + 1].text, s.g) || !std::isfinite(s.f) ||
        !std::isfinite(s.g)) {
        err = "a position is two numbers, X and Y in canvas pixels";
        return false;
    }
    s.flag = true;
    return true;
}

bool ParsePointer(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 1, 3, err)) return false;
    s.word = std::string(t[1].text);
    if (s.word != "down" && s.word != "up") {
        err = "pointer wants down or up";
        return false;
    }
    return ParsePosition(t, 2, s, err);
}

bool ParseTap(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 0, 2, err)) return false;
    return ParsePosition(t, 1, s, err);
}

// The value stays text: the game's setField hook interprets it at run time, while RunScript can
// check the field name beforehand.
bool ParseSet(const std::vector<Token>& t, std::string_view line, Step& s, std::string& err) {
    if (!Count(t, 2, 100000, err)) return false;
    s.word = std::string(t[1].text);
    return TailText(t, 2, line, s.value, err);
}

bool ParsePlace(const std::vector<Token>& t, std::string_view, Step& s, std::string& err) {
    if (!Count(t, 2, 2, err)) return false;
    constexpr std::int64_t kFar = 100000;
    // The bound keeps both numbers well inside an int, to which RunPlace casts them.
    if (!ParseInt(t[1].text, -kFar, kFar, s.n) || !ParseInt(t[2].text, -kFar, kFar, s.m)) {
        err = "place wants two whole numbers (column and world row)";
        return false;
    }
    return true;
}

bool ParseExpect(const std::vector<Token>& t, std::string_view line, Step& s, std::string& err) {
    if (!Count(t, 3, 100000, err)) return false;
    s.word = std::string(t[1].text);
    bool known = false;
    for (const OpName& o : kOps) {
        if (t[2].text == o.name) {
            s.op = o.op;
            known = true;
        }
    }
    if (!known) {
        err = "no comparison " + std::string(t[2].text) + " (== != < <= > >= ~=)";
        return false;
    }
    // The whole rest of the line is one JSON literal, so text needs its quotes: expect scene ==
    // "Menu". Parsing it here reports a malformed literal before anything has run.
    s.value = std::string(Trim(line.substr(t[2].end)));
    std::string why;
    if (!ParseJson(s.value, s.json, why)) {
        err = "the value is not a JSON literal (" + why + "): " + s.value;
        return false;
    }
    if (s.op == Op::Near && s.json.kind != JsonValue::Kind::Number) {
        err = "~= wants a number";
        return false;
    }
    return true;
}

// The driver proper: the engine and what a run keeps between commands.
class Driver {
  public:
    // Everything but dt is held by reference, so the engine, streams and hooks must outlive the
    // driver.
    Driver(Engine& e, std::ostream& o, std::ostream& er, const DriverHooks& h)
        : engine(e), out(o), err(er), hooks(h) {}

    Engine& engine;
    std::ostream& out;
    std::ostream& err;
    const DriverHooks& hooks;
    // Used for each frame until a dt command replaces it; it does not follow the real clock.
    float dt = 1.0f / 60.0f;

    // Returns the code as well as printing, so a run function can report and leave in one
    // statement.
    int Bad(const Step& s, const std::string& why) {
        err << "line " << s.line << ": " << why << "  [" << s.text << "]\n";
        return kScriptBad;
    }

    void Frames(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i)
            engine.Frame(dt);
    }

    // Where a tap lands when the script gives no position: a spot that presses no button.
    Vec2 FreeSpot() {
        Scene* scene = engine.activeScene();
        return scene ? SpotWithoutButton(*scene) : Vec2{kCanvasW / 2, kCanvasH / 2};
    }

    // The button a script names, if a player could press it now. A missing name is a script
    // error; a hidden, disabled or covered button is a normal game situation.
    int Reach(const Step& s, UiButton*& out) {
        // There are three outcomes: an error code, kScriptOk with a button, and kScriptOk with
        // null when the button cannot be pressed now. Callers must test both the code and the
        // pointer.
        out = nullptr;
        Scene* scene = engine.activeScene();
        UiButton* b = scene ? FindButton(*scene, s.word) : nullptr;
        if (!b)
            return Bad(s, "no button named " + s.word + " in scene " + engine.ActiveSceneName());
        if (!b->Usable()) {
            engine.log.Debug("driver: button " + s.word + " is not usable now");
            return kScriptOk;
        }
        if (!Reachable(*scene, *b)) {
            engine.log.Debug("driver: button " + s.word + " is covered");
            return kScriptOk;
        }
        out = b;
        return kScriptOk;
    }
};

int RunStore(Driver& d, const Step& s) {
    Prefs& p = d.engine.prefs;
    if (s.word == "clear") {
        p.DeleteAll();
    } else if (s.word == "del") {
        // Which setter runs below depends on the type that ParseStore left in m.
        p.DeleteKey(s.word2);
    } else if (s.m == 0) {
        p.SetInt(s.word2, int(s.n));
    } else if (s.m == 1) {
        p.SetFloat(s.word2, s.f);
    } else {
        p.SetString(s.word2, s.value);
    }
    p.Commit();  // between frames, as a previous run would have left it
    return kScriptOk;
}

int RunSeed(Driver& d, const Step& s) {
    d.engine.random.Seed(s.u);
    return kScriptOk;
}

int RunDt(Driver& d, const Step& s) {
    d.dt = s.f;
    return kScriptOk;
}

int RunDevkeys(Driver& d, const Step& s) {
    d.engine.developerKeys = s.flag;
    return kScriptOk;
}

int RunLoad(Driver& d, const Step& s) {
    // Already checked while reading; repeated here because this runs after other commands have.
    if (!d.engine.HasScene(s.word)) return d.Bad(s, "no scene named " + s.word);
    d.engine.LoadSceneNow(s.word);
    return kScriptOk;
}

int RunFrames(Driver& d, const Step& s) {
    d.Frames(s.n);
    return kScriptOk;
}

int RunKey(Driver& d, const Step& s) {
    Input& in = d.engine.input;
    if (s.word == "down") {
        in.KeyEvent(s.key, true);
    } else if (s.word == "up") {
        in.KeyEvent(s.key, false);
    } else {
        // The frame between the two events lets the game see the key held. The release comes after
        // it and is there for the next frame. A plain down lasts until a script sends up.
        in.KeyEvent(s.key, true);
        d.Frames(1);
        in.KeyEvent(s.key, false);
    }
    return kScriptOk;
}

int RunPointer(Driver& d, const Step& s) {
    Vec2 p = s.flag ? Vec2{s.f, s.g} : d.FreeSpot();
    d.engine.input.PointerEvent(s.word == "down", p);
    return kScriptOk;
}

int RunTap(Driver& d, const Step& s) {
    // The spot is chosen once, so the release lands where the press did even if the frame in
    // between moved buttons or changed the scene.
    Vec2 p = s.flag ? Vec2{s.f, s.g} : d.FreeSpot();
    d.engine.input.PointerEvent(true, p);
    d.Frames(1);
    d.engine.input.PointerEvent(false, p);
    return kScriptOk;
}

int RunClick(Driver& d, const Step& s) {
    UiButton* b = nullptr;
    // Leaves with kScriptOk and no effect when the button exists but is hidden, disabled or
    // covered, so a script goes on as a player would.
    if (int rc = d.Reach(s, b); rc != kScriptOk || !b) return rc;
    // Press, release over the button, click: the order the pointer gives.
    if (b->onHold) b->onHold(true);
    if (b->onHold) b->onHold(false);
    b->Click();
    return kScriptOk;
}

int RunHold(Driver& d, const Step& s) {
    UiButton* b = nullptr;
    if (int rc = d.Reach(s, b); rc != kScriptOk || !b) return rc;
    // Nothing here ends the hold; the script has to send release.
    if (b->onHold) b->onHold(true);
    return kScriptOk;
}

int RunRelease(Driver& d, const Step& s) {
    // Looks the button up directly instead of through Reach, so one that became disabled or
    // covered while held still gets its release.
    Scene* scene = d.engine.activeScene();
    UiButton* b = scene ? FindButton(*scene, s.word) : nullptr;
    if (!b)
        return d.Bad(s, "no button named " + s.word + " in scene " + d.engine.ActiveSceneName());
    if (b->onHold) b->onHold(false);
    return kScriptOk;
}

int RunSet(Driver& d, const Step& s) {
    Scene* scene = d.engine.activeScene();
    if (!scene) return d.Bad(s, "set needs a scene; load one first");
    // Hooks are optional, so each is tested before its call.
    if (!d.hooks.setField) return d.Bad(s, "this game has no fields to set");
    std::string why;
    if (!d.hooks.setField(*scene, s.word, s.value, why)) return d.Bad(s, why);
    return kScriptOk;
}

int RunPlace(Driver& d, const Step& s) {
    Scene* scene = d.engine.activeScene();
    if (!scene) return d.Bad(s, "place needs a scene; load one first");
    if (!d.hooks.place) return d.Bad(s, "this game has nothing to place");
    std::string why;
    if (!d.hooks.place(*scene, int(s.n), int(s.m), why)) return d.Bad(s, why);
    return kScriptOk;
}

int RunDump(Driver& d, const Step&) {
    d.out << DumpJson(d.engine, d.hooks) << '\n';
    // Flushed at once, so whoever reads the output has the dump before the next command runs.
    d.out.flush();
    return kScriptOk;
}

int RunGrid(Driver& d, const Step& s) {
    Scene* scene = d.engine.activeScene();
    // No scene, no grid hook and an empty grid all become an empty string and share one error.
    std::string g = (scene && d.hooks.grid) ? d.hooks.grid(*scene) : std::string();
    if (g.empty()) return d.Bad(s, "scene " + d.engine.ActiveSceneName() + " has no terrain");
    d.out << g;
    if (g.back() != '\n') d.out << '\n';
    d.out.flush();
    return kScriptOk;
}

int RunScreenshot(Driver& d, const Step& s) {
    if (!d.hooks.screenshot) return d.Bad(s, "screenshots are not available in this build");
    if (!d.engine.activeScene()) return d.Bad(s, "screenshot needs a scene; load one first");
    std::string why;
    if (!d.hooks.screenshot(d.engine, s.word, why)) return d.Bad(s, "screenshot failed: " + why);
    return kScriptOk;
}

// Walks a dotted path. A member name may itself hold dots (a stored key, say): the longest
// name that exists wins. Array items go by number.
const JsonValue* Walk(const JsonValue& root, std::string_view path) {
    // Splits at each dot first, then joins parts again as needed. For "store.a.b" the root is
    // asked for "store.a.b", "store.a" and "store"; inside store, "a.b" is tried before "a". A
    // chosen name is final: there is no way back to a shorter one if the rest fails.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    const JsonValue* v = &root;
    std::size_t i = 0;
    while (i < parts.size()) {
        if (v->kind == JsonValue::Kind::Object) {
            const JsonValue* next = nullptr;
            std::size_t used = 0;
            for (std::size_t j = parts.size(); j > i && !next; --j) {
                // The parts are views into path, so their addresses give offsets, and a joined
                // name can be cut from path without building a string.
                std::size_t from = std::size_t(parts[i].data() - path.data());
                std::size_t to =
                    std::size_t(parts[j - 1].data() - path.data()) + parts[j - 1].size();
                next = v->Find(path.substr(from, to - from));
                used = j - i;
            }
            if (!next) return nullptr;
            v = next;
            i += used;
        } else if (v->kind == JsonValue::Kind::Array) {
            std::int64_t index = 0;
            // The upper bound is the last index, so an index past the end, or any index into an
            // empty array, makes the path absent.
            if (!ParseInt(parts[i], 0, std::int64_t(v->items.size()) - 1, index)) return nullptr;
            v = &v->items[std::size_t(index)];
            ++i;
        } else {
            // The path goes on below a plain value, which has no members.
            return nullptr;
        }
    }
    return v;
}

bool Compare(const JsonValue* got, Op op, const JsonValue& want) {
    const JsonValue null;
    const JsonValue& g = got ? *got : null;  // an absent member compares as null
    using K = JsonValue::Kind;
    bool numbers = got && g.kind == K::Number && want.kind == K::Number;
    bool texts = got && g.kind == K::String && want.kind == K::String;
    switch (op) {
        case Op::Eq:
            // Since absent counts as null, expecting == null also passes for a member that is not
            // there.
            return g == want;
        case Op::Ne:
            return !(g == want);
        case Op::Near:
            return numbers && std::fabs(g.number - want.number) <= kNear + 1e-9;
        default:
            break;
    }
    // Ordering needs two numbers or two texts. With mixed kinds or an absent member, < and >= both
    // fail, so one failing does not imply the other.
    if (!numbers && !texts) return false;
    int c = numbers ? (g.number < want.number   ? -1
                       : g.number > want.number ? 1
                                                : 0)
                    : g.text.compare(want.text);
    switch (op) {
        case Op::Lt:
            return c < 0;
        case Op::Le:
            return c <= 0;
        case Op::Gt:
            return c > 0;
        case Op::Ge:
            return c >= 0;
        default:
            return false;
    }
}

int RunExpect(Driver& d, const Step& s) {
    // Built as text and parsed back, so expect sees the values as dump would print them, after the
    // writer's formatting.
    std::string text = DumpJson(d.engine, d.hooks);
    JsonValue root;
    std::string why;
    if (!ParseJson(text, root, why)) {
        d.err << "line " << s.line << ": the dump is not valid JSON (" << why << "): " << text
              << '\n';
        // Counted as a failed expectation, not a bad script, because the fault lies in the game's
        // output.
        return kScriptExpectFailed;
    }
    const JsonValue* got = Walk(root, s.word);
    if (Compare(got, s.op, s.json)) return kScriptOk;
    d.err << "line " << s.line << ": expect failed: " << s.word << " is "
          << (got ? got->ToString() : std::string("absent")) << ", wanted " << kOps[int(s.op)].name
          << ' ' << s.json.ToString() << '\n';
    return kScriptExpectFailed;
}

// Step::verb is an index into this table. A new command needs a row here with both functions;
// names that can be checked in advance are handled in RunScript.
constexpr Verb kVerbs[] = {
    {"store", ParseStore, RunStore},
    {"seed", ParseSeed, RunSeed},
    {"dt", ParseDt, RunDt},
    {"devkeys", ParseOnOff, RunDevkeys},
    {"load", ParseOneWord, RunLoad},
    {"frames", ParseFrames, RunFrames},
    {"key", ParseKey, RunKey},
    {"pointer", ParsePointer, RunPointer},
    {"tap", ParseTap, RunTap},
    {"click", ParseOneWord, RunClick},
    {"hold", ParseOneWord, RunHold},
    {"release", ParseOneWord, RunRelease},
    {"set", ParseSet, RunSet},
    {"place", ParsePlace, RunPlace},
    {"dump", ParseNone, RunDump},
    {"grid", ParseNone, RunGrid},
    {"screenshot", ParseOneWord, RunScreenshot},
    {"expect", ParseExpect, RunExpect},
};

}  // namespace

std::string DumpJson(Engine& engine, const DriverHooks& hooks) {
    std::string text;
    JsonWriter w(text);
    w.BeginObject();
    Scene* scene = engine.activeScene();
    // Without a scene these members are left out, while the store and save parts are still
    // written.
    if (scene) {
        w.Member("scene", scene->name());
        w.Member("frame", std::int64_t(scene->frame));
        w.Member("time", scene->time);
    }
    w.Member("timeScale", engine.time.timeScale());
    // Written only when set, so a script can test for its absence by comparing with null.
    if (engine.quitRequested) w.Member("quitRequested", true);
    if (scene && hooks.dump) hooks.dump(*scene, w);
    // Whether what `store` shows is on disk: `store` is the game's copy in memory.
    w.MemberObject("save");
    w.Member("durable", engine.prefs.Durable());
    w.Member("notice", engine.prefs.Notice());
    w.EndObject();
    w.MemberObject("store");
    for (const Prefs::Entry& e : engine.prefs.All()) {
        // Keys are written as they are and may contain dots, which is why Walk tries the longest
        // name first.
        w.Key(e.key);
        switch (e.type) {
            case Prefs::Type::Int:
                w.Int(e.i);
                break;
            case Prefs::Type::Float:
                w.Float(e.f);
                break;
            case Prefs::Type::String:
                w.String(e.s);
                break;
        }
    }
    w.EndObject();
    w.EndObject();
    return text;
}

namespace {

// A script is text of sane size: a line or a whole script past these is not one (say, a
// device that never ends), and reading it must not eat the machine's memory.
constexpr std::size_t kMaxLineBytes = 1 << 20;
constexpr std::size_t kMaxScriptBytes = std::size_t(64) << 20;

// One line without its break; false at the end. `tooLong` when the line passes the limit.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reads the buffer byte by byte rather than with getline, so an endless line can be given up
    // at the limit.
    std::streambuf* buf = in.rdbuf();
    if (!buf) return false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a break is still delivered; directly after a break there is
            // nothing left and the reading ends.
            return !line.empty();
        }
        if (c == '\n') return true;
        // Tested before the byte is added: a line of exactly 1048576 bytes passes, and one more
        // byte sets tooLong. It still returns true, so the caller gets to see the flag.
        if (line.size() >= kMaxLineBytes) {
            tooLong = true;
            return true;
        }
        line.push_back(char(c));
    }
}

}  // namespace

int RunScript(Engine& engine, std::istream& in, std::ostream& out, std::ostream& err,
              const DriverHooks& hooks) {
    // Read and check everything first: a typo on the last line costs nothing.
    std::vector<Step> steps;
    std::string line;
    int number = 0;
    int bad = kScriptOk;
    std::size_t read = 0;
    bool tooLong = false;
    while (ReadLine(in, line, tooLong)) {
        ++number;
        // The extra one stands for the line break, so a script of nothing but empty lines also
        // reaches the limit.
        read += line.size() + 1;
        if (tooLong || read > kMaxScriptBytes) {
            err << "line " << number << ": the script is not text of a sane size (a line over "
                << (kMaxLineBytes >> 20) << " MiB or a script over " << (kMaxScriptBytes >> 20)
                << " MiB)\n";
            // Gives up at once, unlike the errors below, since the rest of an oversized line is
            // still unread.
            return kScriptBad;
        }
        // Lines are cut at the line feed, so text with Windows line ends still carries a carriage
        // return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Token> tokens = Split(line);
        // A # starts a comment only as the first character of the first token; further along it
        // belongs to the arguments.
        if (tokens.empty() || tokens[0].text.front() == '#') continue;
        Step s;
        s.line = number;
        s.text = std::string(Trim(line));
        for (int v = 0; v < int(std::size(kVerbs)); ++v)
            if (tokens[0].text == kVerbs[v].name) s.verb = v;
        std::string why;
        if (s.verb < 0) {
            err << "line " << number << ": unknown command " << tokens[0].text << "  [" << s.text
                << "]\n";
            bad = kScriptBad;
            // Goes on reading after an error, so one run reports the faults of all lines.
            continue;
        }
        if (!kVerbs[s.verb].parse(tokens, line, s, why)) {
            err << "line " << number << ": " << kVerbs[s.verb].name << ": " << why << "  ["
                << s.text << "]\n";
            bad = kScriptBad;
            continue;
        }
        // Names are checked now too, so a typo on the last line costs nothing.
        const std::string_view verb = kVerbs[s.verb].name;
        if (verb == "load" && !engine.HasScene(s.word)) why = "no scene named " + s.word;
        // knowsField is optional. Without it an unknown field comes up only when setField refuses
        // it during the run.
        if (verb == "set" && hooks.knowsField && !hooks.knowsField(s.word))
            why = "no field named " + s.word + " in the game state record";
        if (!why.empty()) {
            err << "line " << number << ": " << verb << ": " << why << "  [" << s.text << "]\n";
            bad = kScriptBad;
            continue;
        }
        steps.push_back(std::move(s));
    }
    // One bad line is enough to run none of them, so the engine is left as it was.
    if (bad != kScriptOk) return bad;

    Driver d(engine, out, err, hooks);
    for (const Step& s : steps) {
        // The first failure ends the run, as later steps would act on a state the script did not
        // expect.
        int rc = kVerbs[s.verb].run(d, s);
        if (rc != kScriptOk) {
            out.flush();
            return rc;
        }
    }
    out.flush();
    return kScriptOk;
}

int RunScriptFile(Engine& engine, const std::string& path, std::ostream& out, std::ostream& err,
                  const DriverHooks& hooks) {
    if (path == "-") return RunScript(engine, std::cin, out, err, hooks);
    std::error_code ec;
    // Tested first because on some platforms a folder opens like a file and would pass for an
    // empty script. If the test itself fails it gives false, and the open below reports the
    // problem.
    if (std::filesystem::is_directory(path, ec)) {
        err << "cannot read the script " << path << " (it is a folder)\n";
        return kScriptBad;
    }
    // Binary mode leaves line ends as they are on each platform; RunScript strips the carriage
    // returns itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "cannot read the script " << path << '\n';
        return kScriptBad;
    }
    return RunScript(engine, file, out, err, hooks);
}

}  // namespace sd
