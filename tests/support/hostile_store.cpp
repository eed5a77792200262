/*
 * Fills a preference store with damaged or foreign values, drawing each decision from one stream
 * of 32-bit numbers. WriteHostileStore empties the store and walks the key list built from the two
 * slot tables; a key is skipped, given a mode word, or passed to WriteOne, which picks a type and
 * one of three value makers. Because the stream is shared, the order of draws matters: an added
 * draw, key or table row changes what the same stream produces from there on. DescribeStore turns
 * the result back into text.
 */
#include "tests/support/hostile_store.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace sd::test {

namespace {

using Type = Prefs::Type;

struct SlotRow {
    const char* key;
    Type type;
};
// The slot as the game saves it; the time-attack slot is the same with "TIME" in front.
constexpr SlotRow kSlot[] = {
    {"LevelToLoad", Type::Int},
    {"motherFood", Type::Float},
    {"drillUpgrade", Type::Int},
    {"hullUpgrade", Type::Int},
    {"oxygenUpgrade", Type::Int},
    {"cargoUpgrade", Type::Int},
    {"engineUpgrade", Type::Int},
    {"copterUpgrade", Type::Int},
    {"vehicleUpgrade", Type::Int},
    {"capacityUpgrade", Type::Int},
    {"foodUpgrade", Type::Int},
    {"bomb", Type::Int},
    {"oTank", Type::Int},
    {"money", Type::Int},
    {"cap", Type::Int},
    {"inventory", Type::String},
    {"motherCap", Type::Int},
    {"motherInventory", Type::String},
    {"vehicleCap", Type::Int},
    {"sellingInventory", Type::String},
    {"timeToSell", Type::Float},
    {"timeToUpgrade", Type::Float},
    {"buylist", Type::String},
    {"shipped", Type::Int},
    {"FoundMap", Type::Int},
    {"FoundMoon", Type::Int},
    {"FoundStar", Type::Int},
    {"FoundTriangle", Type::Int},
    {"FoundBow", Type::Int},
    {"FoundBox", Type::Int},
    {"FoundAll", Type::Int},
};
// These keys exist once for the whole store, so KeysTheGameReads adds them without a "TIME" twin.
constexpr SlotRow kShared[] = {
    {"Mode", Type::String},      {"moonCoin", Type::Int}, {"timeAttackSeconds", Type::Float},
    {"TimeRecord", Type::Float}, {"BeatGame", Type::Int}, {"SawTutorial", Type::Int},
};

// The values beside INT_MAX and INT_MIN make a reader that adds or subtracts even a little run
// into overflow. 3 and 6 are the top upgrade levels in invariants.cpp, and 7 lies just past.
constexpr int kIntExtremes[] = {0,       1,       -1,          2,           3,          5,
                                6,       7,       -3,          100,         1000000,    2000000000,
                                INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, -2000000000};
// 1e-45f rounds to the smallest subnormal, and 16777217.0f to 16777216, since a float cannot tell
// whole numbers one apart from there on.
constexpr float kFloatExtremes[] = {
    0.0f,
    -0.0f,
    1.0f,
    12.5f,
    -1.0f,
    -1e9f,
    1e9f,
    FLT_MAX,
    -FLT_MAX,
    FLT_MIN,
    1e-45f,
    1e30f,
    -1e30f,
    0.001f,
    16777217.0f,
    std::numeric_limits<float>::quiet_NaN(),
    -std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
};
// Good words stand beside near misses in case, spaces or a trailing newline, which an exact
// comparison must refuse. The empty word puts two commas in a row when HostileText joins a list.
constexpr std::string_view kWords[] = {
    "Iron",     "Copper", "Silver", "Gold",   "Jade",   "Platinum", "Diamond",  "Titanium",
    "Treasure", "drill",  "hull",   "oxygen", "cargo",  "engine",   "copter",   "vehicle",
    "capacity", "food",   "bomb",   "tank",   "supply", "",         "iron",     "Rock",
    " Gold",    "Gold ",  "??",     "0",      "-1",     "Iron\n",   "\xff\xfe", "caf\xc3\xa9",
};
constexpr std::string_view kModes[] = {"story", "time", "", "Story", "TIME", "story ", "x"};

// Keeps only a reference, so the source must outlive the picker. Below(0) gives 0 without drawing,
// which also avoids a division by zero. OneIn is true on a 0, so a source that has run dry answers
// yes every time.
struct Picker {
    const Choices& next;
    std::uint32_t Below(std::uint32_t n) { return n ? next() % n : 0; }
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }
    template <class T, std::size_t N>
    const T& From(const T (&table)[N]) {
        return table[Below(N)];
    }
};

int HostileInt(Picker& p) {
    if (p.OneIn(4)) return int(p.next());  // any bit pattern
    return p.From(kIntExtremes);
}

float HostileFloat(Picker& p) {
    // One value in four is built from raw bits, which reaches subnormals and unusual NaNs missing
    // from the table: 0x7F800000, for instance, becomes infinity. memcpy reinterprets the bits
    // without breaking the aliasing rules.
    if (p.OneIn(4)) {
        std::uint32_t bits = p.next();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    return p.From(kFloatExtremes);
}

std::string HostileText(Picker& p) {
    switch (p.Below(6)) {
        case 0:
            return "";
        case 1: {  // a list of words, known and unknown, short or thousands long
            // One list in four has 1000 to 5999 words, the others 0 to 11. A count of 0 gives an
            // empty string.
            std::uint32_t n = p.OneIn(4) ? 1000 + p.Below(5000) : p.Below(12);
            std::string s;
            for (std::uint32_t i = 0; i < n; ++i) {
                if (i) s += ',';
                s += p.From(kWords);
            }
            return s;
        }
        case 2:  // only separators
            // Three commas, for example, are four empty pieces to a reader that splits on them.
            return std::string(1 + p.Below(3000), ',');
        case 3: {  // one very long piece
            return std::string(1 + p.Below(100000), char('A' + p.Below(26)));
        }
        case 4: {  // any bytes, NUL included
            std::string s(p.Below(200), '\0');
            for (char& c : s)
                c = char(p.next());
            return s;
        }
        default:
            return std::string(p.From(kWords));
    }
}

// A redrawn type may be the key's own again. The cast from Below(3) relies on the values of Type
// being 0 to 2; for any other value the switch would write nothing.
void WriteOne(Prefs& prefs, Picker& p, const std::string& key, Type type) {
    // One in six values is of the wrong type: a reader must take it as absent.
    if (p.OneIn(6)) type = Type(p.Below(3));
    switch (type) {
        case Type::Int:
            prefs.SetInt(key, HostileInt(p));
            break;
        case Type::Float:
            prefs.SetFloat(key, HostileFloat(p));
            break;
        case Type::String:
            prefs.SetString(key, HostileText(p));
            break;
    }
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. Each slot row
// gives two neighbours, such as "money" and "TIMEmoney", both read with the same type.
const std::vector<StoredKey>& KeysTheGameReads() {
    static const std::vector<StoredKey> kKeys = [] {
        std::vector<StoredKey> keys;
        for (const SlotRow& r : kSlot) {
            keys.push_back({r.key, r.type});
            keys.push_back({std::string("TIME") + r.key, r.type});
        }
        for (const SlotRow& r : kShared)
            keys.push_back({r.key, r.type});
        return keys;
    }();
    return kKeys;
}

void WriteHostileStore(Prefs& prefs, const Choices& next) {
    Picker p{next};
    // Clearing first makes a skipped key truly absent instead of holding a value from an earlier
    // round.
    prefs.DeleteAll();
    for (const StoredKey& k : KeysTheGameReads()) {
        // Once the source is dry this test is always true, so the remaining keys stay absent and a
        // short input still ends in a valid, smaller store.
        if (p.OneIn(5)) continue;  // absent
        // Three times in four the mode is a string from kModes; otherwise it goes through WriteOne
        // like the rest. The second draw happens for "Mode" alone, as && stops early for other
        // names.
        if (k.name == "Mode" && !p.OneIn(4)) {
            prefs.SetString(k.name, p.From(kModes));
            continue;
        }
        WriteOne(prefs, p, k.name, k.type);
    }
}

// Entries follow each other on one line, as in money=5 Mode="story". Text is copied raw, so a
// newline or NUL inside a value ends up in the message too.
std::string DescribeStore(const Prefs& prefs) {
    std::string out;
    for (const Prefs::Entry& e : prefs.All()) {
        out += e.key;
        out += '=';
        switch (e.type) {
            case Type::Int:
                out += std::to_string(e.i);
                break;
            case Type::Float:
                // std::to_string prints six decimals, so 0.001 shows as 0.001000f and a subnormal
                // as 0.000000f.
                out += std::to_string(e.f) + "f";
                break;
            case Type::String:
                out += '"';
                // The cut counts bytes and may split a multi-byte character: a text of 100 bytes
                // shows its first 40 and then "...(100 bytes)".
                out += e.s.size() > 40
                           ? e.s.substr(0, 40) + "...(" + std::to_string(e.s.size()) + " bytes)"
                           : e.s;
                out += '"';
                break;
        }
        out += ' ';
    }
    return out;
}

}  // namespace sd::test
