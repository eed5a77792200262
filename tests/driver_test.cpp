// The script driver against a small scene of its own: the dump is JSON, every comparison of
// `expect` means what it says, bad lines are refused before anything runs, and the input
// commands last as long as they should.
#include "platform/headless/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gameview/driver_hooks.h"
#include "platform/core/engine.h"
#include "platform/headless/json.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/ui/widgets.h"
#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "world/terrain_generator.h"

namespace sd {
namespace {

// The log outlives the scenes that fill it. Each of the four pointer and key vectors gains one
// entry per frame step, so index 0 is the first frame since the log was last reset with `seen =
// {}`. The click counters and `holds` grow only when a button handler fires.
struct Seen {
    std::vector<bool> leftHeld, leftDown, pointerDown, pointerUp;
    int clicks = 0, hiddenClicks = 0;
    std::vector<bool> holds;
};

// Writes down what the input looked like in every frame step.
class InputProbe : public Behaviour {
  public:
    // Held by reference, so that every load of the Probe scene makes a fresh probe that goes on
    // writing into the same log.
    explicit InputProbe(Seen& s) : seen(s) {}
    Seen& seen;
    void OnFrame() override {
        // One push per vector and frame keeps the four in step. Tests compare whole vectors, so a
        // command that runs a frame too many or too few fails as surely as a wrong value does.
        Input& in = Eng().input;
        seen.leftHeld.push_back(in.GetKey(Key::Left));
        seen.leftDown.push_back(in.GetKeyDown(Key::Left));
        seen.pointerDown.push_back(in.GetPointerDown());
        seen.pointerUp.push_back(in.GetPointerUp());
    }
};

// Engine, store and log live for one whole test, while a test may run several scripts. A later
// script without a `load` line therefore goes on in the scene, and with the store and the held
// keys, that the one before it left.
class DriverTest : public ::testing::Test {
  protected:
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio};
    // Left as constructed, with no game behind it. In this fixture `set`, `place`, `grid` and
    // `screenshot` lines are expected to end with code 2.
    DriverHooks hooks;
    Seen seen;
    // Null until Probe is first loaded, then set anew by each load. It points into the scene, so
    // use it only while that scene is the loaded one.
    GameObject* cover = nullptr;
    std::string out, err;

    // Object name and button name are the same text, so the name in a script line fits both. The
    // caller gets the button back to attach the handler it wants to observe.
    static UiButton& AddButton(Scene& s, GameObject& root, const char* name, Vec2 at, Vec2 size) {
        GameObject& o = s.Create(name, &root);
        o.localPosition = {at.x, at.y, 0};
        o.Add<UiRect>().size = size;
        auto& b = o.Add<UiButton>();
        b.buttonName = name;
        return b;
    }

    void SetUp() override {
        // The builder runs at each `load Probe`, not here, and its handlers run later still. They
        // capture the fixture, which lives on until the test is over.
        engine.RegisterScene("Probe", [this](Scene& s) {
            s.Create("probe").Add<InputProbe>(seen);
            GameObject& root = s.Create("canvas");
            auto& rr = root.Add<UiRect>();
            rr.size = {kCanvasW, kCanvasH};
            // With the pivot in the corner, the buttons' local positions can be written as canvas
            // coordinates: Go sits at 360, 640, and `tap 360 640` is expected to hit it.
            rr.pivot = {0, 0};
            // Right over the centre of the canvas, where a careless tap would land.
            AddButton(s, root, "Go", {360, 640}, {300, 200}).onClick = [this] { ++seen.clicks; };
            // Has a working handler although it is switched off, so that a click getting through
            // to it would show up in `hiddenClicks`.
            UiButton& hidden = AddButton(s, root, "Hidden", {100, 100}, {80, 80});
            hidden.onClick = [this] { ++seen.hiddenClicks; };
            hidden.gameObject().SetActive(false);
            AddButton(s, root, "Stick", {600, 1100}, {100, 100}).onHold = [this](bool on) {
                seen.holds.push_back(on);
            };
            // Spans the whole canvas and blocks the pointer, but starts inactive. A test switches
            // it on to show that a press then no longer reaches Go.
            GameObject& c = s.Create("cover");
            auto& cr = c.Add<UiRect>();
            cr.size = {kCanvasW, kCanvasH};
            cr.pivot = {0, 0};
            cr.blocksPointer = true;
            cr.order = 5;
            c.SetActive(false);
            cover = &c;
        });
    }

    // Returns the script's exit code: 0 when all went well, 1 for an `expect` that did not hold, 2
    // for a line that was refused or could not be carried out. `out` and `err` are replaced at
    // each call, so they hold the latest script's text only.
    int Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream o, e;
        int rc = RunScript(engine, in, o, e, hooks);
        out = o.str();
        err = e.str();
        return rc;
    }

    // Parses the last line of `out`. With no output there is an empty line to parse, which fails
    // the expectation instead of passing unnoticed.
    JsonValue LastDump() {
        std::string line = out;
        // The closing newline has to go first, or the search for the last newline would find that
        // one and leave an empty line. From "a\nb\n" this makes "a\nb", and the next step takes
        // "b".
        if (!line.empty() && line.back() == '\n') line.pop_back();
        line = line.substr(line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1);
        JsonValue v;
        std::string why;
        EXPECT_TRUE(ParseJson(line, v, why)) << why << "\n" << line;
        return v;
    }
};

TEST_F(DriverTest, DumpIsOneLineOfJsonWithSceneFrameAndStore) {
    ASSERT_EQ(Run("store set A int 3\n"
                  "store set Name string \"say \\\"hi\\\"\\n\\ttab\"\n"
                  "store set F float 0.1\n"
                  "load Probe\n"
                  "dump\n"
                  "frames 3\n"
                  "dump\n"),
              0)
        << err;
    // Two dumps, two newlines: the one inside the stored Name must come out escaped, or the count
    // would be 3.
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    JsonValue v = LastDump();
    ASSERT_EQ(v.kind, JsonValue::Kind::Object);
    EXPECT_EQ(v.Find("scene")->text, "Probe");
    EXPECT_EQ(v.Find("frame")->number, 3);
    EXPECT_EQ(v.Find("timeScale")->number, 1);
    // Points into `v`, which must stay alive as long as `store` is used.
    const JsonValue* store = v.Find("store");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Find("A")->number, 3);
    EXPECT_EQ(store->Find("Name")->text, "say \"hi\"\n\ttab");
    EXPECT_EQ(store->Find("F")->number, 0.1);  // shortest text of the float, not 0.100000001
    // Right after the load the scene has run no frame step yet.
    EXPECT_NE(out.find("\"frame\":0"), std::string::npos) << out;
}

TEST_F(DriverTest, ExpectComparesAsItSays) {
    // `code` is the exit code of the whole script: 0 when the comparison holds, 1 when it does
    // not. No case may give 2, which would mean the line itself was refused.
    struct Case {
        const char* line;
        int code;
    };
    // The `~=` cases bracket the tolerance: 0.5009 and 0.4991 lie 0.0009 from the stored 0.5 and
    // pass, 0.502 lies 0.002 away and fails. Between different types only `!=` holds, and an
    // ordering against an absent value is false, so `Missing >= 0` fails.
    const Case cases[] = {
        {"expect store.A == 3", 0},
        {"expect store.A != 3", 1},
        {"expect store.A != 4", 0},
        {"expect store.A < 4", 0},
        {"expect store.A < 3", 1},
        {"expect store.A <= 3", 0},
        {"expect store.A > 2", 0},
        {"expect store.A > 3", 1},
        {"expect store.A >= 3", 0},
        {"expect store.A >= 3.5", 1},
        {"expect store.F ~= 0.5009", 0},
        {"expect store.F ~= 0.4991", 0},
        {"expect store.F ~= 0.502", 1},
        {"expect store.F == 0.5", 0},
        {"expect store.S == \"a b\"", 0},
        {"expect store.S == \"a\"", 1},
        {"expect store.S < \"a c\"", 0},
        {"expect store.S == 3", 1},  // another type is never equal
        {"expect store.S != 3", 0},
        {"expect store.S > 3", 1},
        {"expect store.Missing == null", 0},  // absent reads as null
        {"expect store.Missing != null", 1},
        {"expect store.Missing >= 0", 1},
        {"expect store.A.deeper == 1", 1},
        {"expect store.Dotted.Key == 7", 0},  // a stored key with a dot in it
        {"expect scene == \"Probe\"", 0},
        {"expect frame == 0", 0},
        {"expect timeScale ~= 1", 0},
        {"expect store == {\"A\":3,\"Dotted.Key\":7,\"F\":0.5,\"S\":\"a b\"}", 0},
    };
    for (const Case& c : cases) {
        // The store outlives a script. Emptying it leaves exactly the four keys set below, which
        // the last case needs, as it compares the store as a whole. Loading Probe again puts the
        // frame count back to 0.
        prefs.DeleteAll();
        std::string script =
            "store set A int 3\nstore set F float 0.5\nstore set S string a b\n"
            "store set Dotted.Key int 7\nload Probe\n";
        EXPECT_EQ(Run(script + c.line + "\n"), c.code) << c.line << "\n" << err;
    }
}

TEST_F(DriverTest, FailedExpectNamesTheLineAndBothSidesAndStops) {
    EXPECT_EQ(Run("load Probe\n# a comment\n\nexpect frame == 5\ndump\n"), 1);
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;
    EXPECT_NE(err.find("frame is 0"), std::string::npos) << err;
    EXPECT_NE(err.find("== 5"), std::string::npos) << err;
    EXPECT_EQ(out, "");  // nothing after the failed line ran
}

TEST_F(DriverTest, BadLinesAreRefusedBeforeAnythingRuns) {
    // Several entries sit at the edge of a type: 99999999999 is past a 32-bit int, and 1e39 and
    // -3.5e38 are past the largest float, about 3.4e38. The long run of brackets is well-formed
    // JSON, refused for its depth.
    const char* bad[] = {
        "frobnicate",
        "frames",
        "frames -1",
        "frames 1.5",
        "frames 99999999999999999999999",
        "frames 10 20",
        "key press Tab",
        "key hit Left",
        "pointer sideways",
        "pointer down 10",
        "tap 1 nan",
        "store set K int 1.5",
        "store set K int 99999999999",
        "store set K bool 1",
        "store set K string",
        "store set K string \"unterminated",
        "store drop K",
        "dt -1",
        "dt nan",
        "dt 1e30",
        "seed -3",
        "seed banana",
        "devkeys maybe",
        "place 1",
        "place 1 999999999",
        "expect frame === 1",
        "expect frame == bogus",
        "expect frame ~= \"a\"",
        "expect frame ==",
        "expect frame == [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]"
        "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
        "dump now",
        "load Nowhere",            // a scene name is checked before anything runs
        "store set K float 1e39",  // past a float: not stored as infinity
        "store set K float -3.5e38",
    };
    for (const char* line : bad) {
        // The bad line comes third, after a good `dump`. Empty output thus proves that the whole
        // script was checked before its first command ran.
        std::string script = std::string("load Probe\ndump\n") + line + "\n";
        EXPECT_EQ(Run(script), 2) << line;
        EXPECT_NE(err.find("line 3"), std::string::npos) << line << ": " << err;
        EXPECT_EQ(out, "") << line;
    }
}

TEST_F(DriverTest, RunTimeErrorsNameTheLine) {
    // Only the code and the line number are checked here, not the output. That fits lines that
    // fail when their turn comes as well as `load Nowhere`, which is refused up front.
    const char* bad[] = {
        "load Nowhere",     "click Nope",  "hold Nope", "release Nope",
        "screenshot a.png", "set money 5", "place 1 2", "grid",
    };
    for (const char* line : bad) {
        EXPECT_EQ(Run(std::string("load Probe\n") + line + "\n"), 2) << line;
        EXPECT_NE(err.find("line 2"), std::string::npos) << line << ": " << err;
    }
}

TEST_F(DriverTest, ScriptsThatAreNoTextAreRefused) {
    // A line or a script of no sane size (a device that never ends) is refused while it is
    // read, long before it fills the memory.
    EXPECT_EQ(Run(std::string(3 << 20, '\0')), 2);
    EXPECT_NE(err.find("line 1"), std::string::npos) << err;
    // The endless line is the third, so the `dump` before it must not have printed anything.
    EXPECT_EQ(Run("load Probe\ndump\n" + std::string(3 << 20, 'x') + "\n"), 2);
    EXPECT_EQ(out, "");
    // A folder is not a script.
    std::ostringstream o, e;
    // The path is relative, so the test has to run from the directory that holds `tests`.
    EXPECT_EQ(RunScriptFile(engine, "tests", o, e, hooks), 2);
    EXPECT_NE(e.str().find("folder"), std::string::npos) << e.str();
    // The smallest floats round to the nearest one, as in the game.
    ASSERT_EQ(Run("store set T float 1e-45\nstore set Z float 1e-50\n"), 0) << err;
    // The smallest positive float is about 1.4e-45. 1e-45 is more than half of that and rounds up
    // to it, while 1e-50 is far below half and becomes 0. Neither is an error, unlike a number too
    // large for a float.
    EXPECT_GT(prefs.GetFloat("T"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("Z"), 0.0f);
}

TEST_F(DriverTest, StoreCommands) {
    // Unquoted text is taken as it stands, double space included, and a pair of quotes gives the
    // empty string. Deleting a key that was never set is no error.
    ASSERT_EQ(Run("store set A int 1\nstore set B float -2.5\nstore set C string hello  world\n"
                  "store set D string \"\"\nstore del A\nstore del Never\ndump\n"),
              0)
        << err;
    // Kept in a variable because `store` points into it; a temporary would be gone by the next
    // statement.
    JsonValue dump = LastDump();
    const JsonValue* store = dump.Find("store");
    ASSERT_TRUE(store) << out;
    EXPECT_FALSE(store->Find("A"));
    EXPECT_EQ(store->Find("B")->number, -2.5);
    EXPECT_EQ(store->Find("C")->text, "hello  world");
    EXPECT_EQ(store->Find("D")->text, "");
    EXPECT_EQ(prefs.GetFloat("B"), -2.5f);
    ASSERT_EQ(Run("store clear\ndump\n"), 0);
    EXPECT_TRUE(LastDump().Find("store")->members.empty());
}

TEST_F(DriverTest, KeyPressLastsOneFrame) {
    ASSERT_EQ(Run("load Probe\nkey press Left\nframes 2\n"), 0) << err;
    // Three entries from `frames 2`: `key press` runs a frame of its own with the key held and
    // lets go before the next one.
    EXPECT_EQ(seen.leftHeld, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(seen.leftDown, (std::vector<bool>{true, false, false}));
    seen = {};
    // `key down` and `key up` run no frame themselves, so 2 + 1 frames give three entries. The key
    // stays held over two of them but counts as newly pressed only in the first.
    ASSERT_EQ(Run("key down Left\nframes 2\nkey up Left\nframes 1\n"), 0) << err;
    EXPECT_EQ(seen.leftHeld, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(seen.leftDown, (std::vector<bool>{true, false, false}));
}

TEST_F(DriverTest, TapLastsOneFrameAndMissesTheButtons) {
    ASSERT_EQ(Run("load Probe\ntap\nframes 1\n"), 0) << err;
    // `tap` runs one frame with the press, and the release shows in the frame after it. A script
    // that ends right after a tap has therefore not yet run the frame that sees the release.
    EXPECT_EQ(seen.pointerDown, (std::vector<bool>{true, false}));
    EXPECT_EQ(seen.pointerUp, (std::vector<bool>{false, true}));
    EXPECT_EQ(seen.clicks, 0);
    // With a position it goes where it is told.
    ASSERT_EQ(Run("tap 360 640\nframes 1\n"), 0) << err;
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(DriverTest, ClickHoldAndRelease) {
    ASSERT_EQ(Run("load Probe\nclick Go\nclick Hidden\nhold Stick\nframes 3\nrelease Stick\n"), 0)
        << err;
    EXPECT_EQ(seen.clicks, 1);
    EXPECT_EQ(seen.hiddenClicks, 0);  // not usable: a normal situation, not a script error
    // Two entries although three frames passed in between: the handler hears of changes, not of
    // every frame the button is held.
    EXPECT_EQ(seen.holds, (std::vector<bool>{true, false}));
    EXPECT_EQ(out, "");
    // A panel over the button takes the press, as it would from a finger.
    cover->SetActive(true);
    // No `load` here, since that would build a new cover, inactive again. The blocked click still
    // ends with code 0.
    ASSERT_EQ(Run("click Go\n"), 0) << err;
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(DriverTest, FrameDurationAndDeveloperKeys) {
    // Four frames of 0.25 make one second. The developer keys stay as set after the script ends,
    // which is what the next lines read, and `frames 0` is a valid count.
    ASSERT_EQ(Run("dt 0.25\nload Probe\nframes 4\nexpect time ~= 1\ndevkeys on\n"), 0) << err;
    EXPECT_TRUE(engine.developerKeys);
    ASSERT_EQ(Run("devkeys off\nframes 0\n"), 0) << err;
    EXPECT_FALSE(engine.developerKeys);
}

TEST(Json, WriterEscapesAndNonFiniteNumbersReadBack) {
    std::string text;
    // The writer appends to `text`. Every object opened, by `BeginObject` or `MemberObject`, needs
    // its own `EndObject`: the first one below closes "empty", the second the outer object.
    JsonWriter w(text);
    w.BeginObject();
    w.Member("s", std::string("q\"b\\s\n\t\x01\x7f é"));
    w.Member("nan", std::numeric_limits<float>::quiet_NaN());
    w.Member("inf", -std::numeric_limits<float>::infinity());
    w.Member("tenth", 0.1f);
    w.Member("big", 3.4e38f);
    w.Member("i", -5);
    w.Key("list");
    w.Strings({"Iron", "", "Gold"});
    w.MemberObject("empty");
    w.EndObject();
    w.EndObject();
    JsonValue v;
    std::string why;
    ASSERT_TRUE(ParseJson(text, v, why)) << why << "\n" << text;
    EXPECT_EQ(v.Find("s")->text, "q\"b\\s\n\t\x01\x7f é");
    EXPECT_EQ(v.Find("nan")->kind, JsonValue::Kind::Null);
    EXPECT_EQ(v.Find("inf")->kind, JsonValue::Kind::Null);
    // Numbers are read as doubles, and the double nearest to 0.1 is not the value of 0.1f.
    // Narrowing it gives back the very float that was written.
    EXPECT_EQ(float(v.Find("tenth")->number), 0.1f);
    EXPECT_EQ(float(v.Find("big")->number), 3.4e38f);
    EXPECT_EQ(v.Find("i")->number, -5);
    EXPECT_EQ(v.Find("list")->items.size(), 3u);
    EXPECT_TRUE(v.Find("empty")->members.empty());
}

TEST(Json, StrayBytesOfADamagedSaveStayValidUtf8) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Each byte that fits no valid sequence gets a replacement of its own, so a three-byte
    // surrogate gives three. The literals with \xFF are split because a hex escape takes in every
    // hex digit after it, and the b would become part of it.
    const Case kCases[] = {
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},  // kept as it is
        {"\xE2\x9A\x93\xF0\x9F\x90\x99", "\"\xE2\x9A\x93\xF0\x9F\x90\x99\""},
        {"a\xFF"
         "b",
         "\"a\\ufffd"
         "b\""},                                                   // not UTF-8 at all
        {"\xC3", "\"\\ufffd\""},                                   // cut short
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                        // overlong
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
    };
    for (const Case& c : kCases) {
        std::string text;
        JsonWriter w(text);
        w.String(c.in);
        EXPECT_EQ(text, c.out) << c.in;
        JsonValue v;
        std::string why;
        // Whatever the bytes were, the written string must be one the reader accepts.
        EXPECT_TRUE(ParseJson(text, v, why)) << why;
    }
}

TEST(Json, ReaderRefusesOddInputWithoutCrashing) {
    // Among these are a second value after the first, a high surrogate followed by something other
    // than a low one, and numbers that stop after the point, the sign or the exponent mark.
    const char* bad[] = {"",          "{",   "[1,]", "{\"a\" 1}",          "01x",
                         "\"\\u12\"", "tru", "1 2",  "\"\\ud800\\u0041\"", "-",
                         "1.",        "1e"};
    for (const char* t : bad) {
        JsonValue v;
        std::string why;
        EXPECT_FALSE(ParseJson(t, v, why)) << t;
    }
    // A reader that recursed once per bracket without a limit could run out of stack here; it has
    // to give up with an error instead.
    std::string deep(100000, '[');
    JsonValue v;
    std::string why;
    EXPECT_FALSE(ParseJson(deep, v, why));
    // The escapes d83d and de00 are one pair: 0x10000 + 0x3d * 0x400 + 0x200 = 0x1f600, four bytes
    // in UTF-8. Blanks around the value are allowed.
    ASSERT_TRUE(ParseJson(" [\"\\u00e9\\ud83d\\ude00\", -1.5e2, true, null] ", v, why)) << why;
    EXPECT_EQ(v.items[0].text, "é\xf0\x9f\x98\x80");
    EXPECT_EQ(v.items[1].number, -150);
}

// The game's own hooks: the record's fields by name, both ways.
TEST(GameDriverHooks, MisspeltFieldIsRefusedBeforeAnythingRuns) {
    test::TestGame g;
    DriverHooks hooks = MakeDriverHooks();
    std::istringstream in("load Game\ndump\nset moneyy 5\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(g.engine, in, out, err, hooks), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("line 3"), std::string::npos) << err.str();
}

TEST(GameDriverHooks, SetAndDumpTheRecordByFieldName) {
    test::TestGame g;
    g.prefs.SetString("Mode", "story");
    g.Load("Game");
    if (!g.FindOnTag<SubmarineVitals>("Player")) GTEST_SKIP() << "the Game scene has no record yet";
    DriverHooks hooks = MakeDriverHooks();
    // No `load` line: the script works on the scene loaded above. An empty text for a list field
    // must give an empty list, not a list holding one empty name.
    std::istringstream in(
        "set money 1234\n"
        "set hp 12.5\n"
        "set dead true\n"
        "set inventory Iron,Gold\n"
        "set buylist \"\"\n"
        "expect vitals.money == 1234\n"
        "expect vitals.hp == 12.5\n"
        "expect vitals.dead == true\n"
        "expect vitals.inventory == [\"Iron\",\"Gold\"]\n"
        "expect vitals.buylist == []\n"
        "expect vitals.maxTimeToSell >= 0\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(g.engine, in, out, err, hooks), 0) << err.str();
    for (const char* line : {"set money 1.5", "set dead maybe", "set nosuch 1", "set hp x"}) {
        std::istringstream bad(line);
        std::ostringstream o, e;
        EXPECT_EQ(RunScript(g.engine, bad, o, e, hooks), 2) << line;
        EXPECT_NE(e.str().find("line 1"), std::string::npos) << e.str();
    }
}

}  // namespace
}  // namespace sd

namespace sd {
namespace {

// A closing newline adds no empty entry: "a\nb\n" gives two lines. The size can thus be compared
// directly with the number of grid rows.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The grid shows what the rays of the movement would hit, and `place` clears its cell.
TEST(GameDriverHooks, GridMatchesTheCollidersAndPlaceClearsTheCell) {
    test::TestGame g(7);
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("LevelToLoad", 3);
    g.Load("Game");
    auto* terrain = g.FindOnTag<TerrainGenerator>("Generator");
    if (!terrain || !g.FindOnTag<SubmarineVitals>("Player")) GTEST_SKIP() << "no terrain yet";
    DriverHooks hooks = MakeDriverHooks();
    std::string grid = hooks.grid(g.scene());
    std::vector<std::string> rows = Lines(grid);
    ASSERT_EQ(int(rows.size()), terrain->height);  // rows -1 .. height - 2
    // Columns run from -half to half, 2 * half + 1 in all, so x is found at index x + half: with a
    // half of 3, x = -3 is index 0 and x = 3 is index 6.
    const int half = terrain->halfWidth;
    EXPECT_EQ(rows[0], std::string(std::size_t(2 * half + 1), '~'));
    // `r` is the row in the world, one less than its index in `rows`, because the text starts at
    // row -1. That top row was checked above and is left out of the ray test.
    for (int r = 0; r + 1 < int(rows.size()); ++r) {
        ASSERT_EQ(int(rows[std::size_t(r + 1)].size()), 2 * half + 1);
        for (int x = -half; x <= half; ++x) {
            char c = rows[std::size_t(r + 1)][std::size_t(x + half)];
            // Rows count downwards while y points up, hence -r. The ray is only 0.01 long, so it
            // asks about the spot at x, -r and does not reach the row below.
            RaycastHit hit = g.scene().Raycast({float(x), float(-r)}, {0, -1}, 0.01f);
            EXPECT_EQ(c != '.', bool(hit)) << "cell " << x << "," << r << " is " << c;
            if (r == terrain->boulderLine) {
                EXPECT_EQ(c, '@');
            }
        }
    }
    EXPECT_EQ(rows.back(), std::string(std::size_t(2 * half + 1), 'X'));

    // Into the ground, three rows down, then a look at the cell.
    std::istringstream in(
        "place 2 -6\n"
        "expect submarine.x == 2\n"
        "expect submarine.y == -6\n"
        "expect submarine.targetY == -6\n"
        "expect submarine.atRest == true\n"
        "frames 1\n"
        "expect submarine.y == -6\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunScript(g.engine, in, out, err, hooks), 0) << err.str();
    // The grid is asked for again, as `rows` dates from before the move. y = -6 is row 6, found at
    // index 7 because of the extra row on top.
    EXPECT_EQ(Lines(hooks.grid(g.scene()))[7][std::size_t(2 + half)], '.');
    // Off to the side, above row 0 and far below: each is refused with code 2. `place 0 1` would
    // be row -1, which the grid shows but `place` does not accept.
    for (const char* line : {"place 99 -6", "place 0 1", "place 0 -500"}) {
        std::istringstream bad(line);
        std::ostringstream o, e;
        EXPECT_EQ(RunScript(g.engine, bad, o, e, hooks), 2) << line;
    }
}

}  // namespace
}  // namespace sd
