// The record's two save slots: the story slot under the field names, the time-attack slot under
// the same names with "TIME" in front. "moonCoin" is one balance for both.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "state/list_text.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

using V = SubmarineVitals;

struct SlotKey {
    enum Kind { Level, Int, UpgradeLevel, Float, List, Flag };
    const char* key;
    Kind kind;
    int V::*i = nullptr;
    float V::*f = nullptr;
    std::vector<std::string> V::*list = nullptr;
    bool V::*flag = nullptr;
    bool shared = false;      // the same key in both modes
    std::size_t longest = 0;  // entries a list may have
};

// In the order Save writes them.
constexpr SlotKey kSlot[] = {
    {"LevelToLoad", SlotKey::Level},
    {"motherFood", SlotKey::Float, nullptr, &V::motherFood},
    {"drillUpgrade", SlotKey::UpgradeLevel, &V::drillUpgrade},
    {"hullUpgrade", SlotKey::UpgradeLevel, &V::hullUpgrade},
    {"oxygenUpgrade", SlotKey::UpgradeLevel, &V::oxygenUpgrade},
    {"cargoUpgrade", SlotKey::UpgradeLevel, &V::cargoUpgrade},
    {"engineUpgrade", SlotKey::UpgradeLevel, &V::engineUpgrade},
    {"copterUpgrade", SlotKey::UpgradeLevel, &V::copterUpgrade},
    {"vehicleUpgrade", SlotKey::UpgradeLevel, &V::vehicleUpgrade},
    {"capacityUpgrade", SlotKey::UpgradeLevel, &V::capacityUpgrade},
    {"foodUpgrade", SlotKey::UpgradeLevel, &V::foodUpgrade},
    {"bomb", SlotKey::Int, &V::bomb},
    {"oTank", SlotKey::Int, &V::oTank},
    {"money", SlotKey::Int, &V::money},
    {"moonCoin", SlotKey::Int, &V::moonCoin, nullptr, nullptr, nullptr, true},
    {"cap", SlotKey::Int, &V::cap},
    {"inventory", SlotKey::List, nullptr, nullptr, &V::inventory, nullptr, false,
     kLongestInventory},
    {"motherCap", SlotKey::Int, &V::motherCap},
    {"motherInventory", SlotKey::List, nullptr, nullptr, &V::motherInventory, nullptr, false,
     kLongestMotherInventory},
    {"vehicleCap", SlotKey::Int, &V::vehicleCap},
    {"sellingInventory", SlotKey::List, nullptr, nullptr, &V::sellingInventory, nullptr, false,
     kLongestSellingInventory},
    {"timeToSell", SlotKey::Float, nullptr, &V::timeToSell},
    {"timeToUpgrade", SlotKey::Float, nullptr, &V::timeToUpgrade},
    {"buylist", SlotKey::List, nullptr, nullptr, &V::buylist, nullptr, false, kLongestBuylist},
    {"shipped", SlotKey::Flag, nullptr, nullptr, nullptr, &V::shipped},
};

constexpr std::string_view kTimePrefix = "TIME";

// The key of a slot row in the current slot, built in `buf` (keys are short).
struct KeyName {
    char buf[48];
    std::size_t len = 0;
    KeyName(const SlotKey& row, bool timeSlot) {
        std::string_view k = row.key;
        if (timeSlot && !row.shared) Put(kTimePrefix);
        Put(k);
    }
    void Put(std::string_view s) {
        std::size_t n = std::min(s.size(), sizeof buf - len);
        std::memcpy(buf + len, s.data(), n);
        len += n;
    }
    operator std::string_view() const { return {buf, len}; }
};

void WriteSlot(V& v, Prefs& prefs, bool timeSlot) {
    for (const SlotKey& row : kSlot) {
        KeyName key(row, timeSlot);
        switch (row.kind) {
            case SlotKey::Level:
                // Only a missing level is filled in; the world map owns every other value.
                if (prefs.GetInt(key) == 0) prefs.SetInt(key, 1);
                break;
            case SlotKey::Int:
            case SlotKey::UpgradeLevel:
                prefs.SetInt(key, v.*row.i);
                break;
            case SlotKey::Float:
                prefs.SetFloat(key, v.*row.f);
                break;
            case SlotKey::List:
                prefs.SetString(key, JoinList(v.*row.list));
                break;
            case SlotKey::Flag:
                prefs.SetInt(key, v.*row.flag ? 1 : 0);
                break;
        }
    }
}

void ReadSlot(V& v, const Prefs& prefs, bool timeSlot) {
    for (const SlotKey& row : kSlot) {
        KeyName key(row, timeSlot);
        switch (row.kind) {
            case SlotKey::Level:
                break;  // no field: the terrain generator and the loader read it
            case SlotKey::Int:
                // A stored 0 looks like an absent key: the field keeps its start value.
                if (int n = prefs.GetInt(key); n != 0) v.*row.i = n;
                break;
            case SlotKey::UpgradeLevel:
                // Levels start at 1 and only go up; a level below that never came from the game
                // and would break every maximum, so it reads as absent too.
                if (int n = prefs.GetInt(key); n >= 1) v.*row.i = n;
                break;
            case SlotKey::Float:
                // Likewise a float that is not a finite number: the game never writes one.
                if (float x = prefs.GetFloat(key); x != 0 && std::isfinite(x)) v.*row.f = x;
                break;
            case SlotKey::List:
                v.*row.list = SplitList(prefs.GetString(key), row.longest, kLongestListEntry);
                break;
            case SlotKey::Flag:
                // 0 and 1 are the only values the game writes; anything else leaves it alone.
                if (int n = prefs.GetInt(key); n == 0)
                    v.*row.flag = false;
                else if (n == 1)
                    v.*row.flag = true;
                break;
        }
    }
}

}  // namespace

void SubmarineVitals::Save() {
    Prefs& prefs = Eng().prefs;
    if (prefs.GetString("Mode") == "story") WriteSlot(*this, prefs, false);
    if (prefs.GetString("Mode") == "time") {
        WriteSlot(*this, prefs, true);
        prefs.SetFloat("timeAttackSeconds", timeAttackSeconds);
    }
}

void SubmarineVitals::Load() {
    const Prefs& prefs = Eng().prefs;
    std::string mode = prefs.GetString("Mode");
    if (mode == "story") {
        ReadSlot(*this, prefs, false);
    } else if (mode == "time") {
        ReadSlot(*this, prefs, true);
        if (float t = prefs.GetFloat("timeAttackSeconds"); t != 0 && std::isfinite(t))
            timeAttackSeconds = t;
    }
}

}  // namespace sd
