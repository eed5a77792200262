// The record's two save slots: the story slot under the field names, the time-attack slot under
// the same names with "TIME" in front. "moonCoin" is one balance for both.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "state/list_text.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

using V = VitalsRecord;

// How the record keeps each slot key, row for row with keys::kSlot (which holds the names).
struct SlotField {
    enum Kind { Level, Int, UpgradeLevel, Float, List, Flag };
    Kind kind;
    int V::*i = nullptr;
    float V::*f = nullptr;
    std::vector<std::string> V::*list = nullptr;
    bool V::*flag = nullptr;
    std::size_t longest = 0;  // entries a list may have
};

constexpr SlotField kSlot[] = {
    {SlotField::Level},                              // LevelToLoad
    {SlotField::Float, nullptr, &V::motherFood},     // motherFood
    {SlotField::UpgradeLevel, &V::drillUpgrade},     // drillUpgrade
    {SlotField::UpgradeLevel, &V::hullUpgrade},      // hullUpgrade
    {SlotField::UpgradeLevel, &V::oxygenUpgrade},    // oxygenUpgrade
    {SlotField::UpgradeLevel, &V::cargoUpgrade},     // cargoUpgrade
    {SlotField::UpgradeLevel, &V::engineUpgrade},    // engineUpgrade
    {SlotField::UpgradeLevel, &V::copterUpgrade},    // copterUpgrade
    {SlotField::UpgradeLevel, &V::vehicleUpgrade},   // vehicleUpgrade
    {SlotField::UpgradeLevel, &V::capacityUpgrade},  // capacityUpgrade
    {SlotField::UpgradeLevel, &V::foodUpgrade},      // foodUpgrade
    {SlotField::Int, &V::bomb},                      // bomb
    {SlotField::Int, &V::oTank},                     // oTank
    {SlotField::Int, &V::money},                     // money
    {SlotField::Int, &V::moonCoin},                  // moonCoin
    {SlotField::Int, &V::cap},                       // cap
    {SlotField::List, nullptr, nullptr, &V::inventory, nullptr, kLongestInventory},
    {SlotField::Int, &V::motherCap},  // motherCap
    {SlotField::List, nullptr, nullptr, &V::motherInventory, nullptr, kLongestMotherInventory},
    {SlotField::Int, &V::vehicleCap},  // vehicleCap
    {SlotField::List, nullptr, nullptr, &V::sellingInventory, nullptr, kLongestSellingInventory},
    {SlotField::Float, nullptr, &V::timeToSell},     // timeToSell
    {SlotField::Float, nullptr, &V::timeToUpgrade},  // timeToUpgrade
    {SlotField::List, nullptr, nullptr, &V::buylist, nullptr, kLongestBuylist},
    {SlotField::Flag, nullptr, nullptr, nullptr, &V::shipped},  // shipped
};
static_assert(std::size(kSlot) == std::size(keys::kSlot), "one field for every slot key");

// The key of slot row `n` in the slot of `mode`, built in `buf` (keys are short; a save
// writes every key, so this spares it the allocations).
struct KeyName {
    char buf[48];
    std::size_t len = 0;
    KeyName(std::size_t n, keys::Mode mode) {
        if (mode == keys::Mode::Time && !keys::kSlot[n].shared) Put(keys::kTimePrefix);
        Put(keys::kSlot[n].name);
    }
    void Put(std::string_view s) {
        std::size_t k = std::min(s.size(), sizeof buf - len);
        std::memcpy(buf + len, s.data(), k);
        len += k;
    }
    operator std::string_view() const { return {buf, len}; }
};

void WriteSlot(const V& v, Prefs& prefs, keys::Mode mode) {
    for (std::size_t n = 0; n < std::size(kSlot); ++n) {
        const SlotField& row = kSlot[n];
        const KeyName key(n, mode);
        switch (row.kind) {
            case SlotField::Level:
                // Only a missing level is filled in; the world map owns every other value.
                if (prefs.GetInt(key) == 0) prefs.SetInt(key, 1);
                break;
            case SlotField::Int:
            case SlotField::UpgradeLevel:
                prefs.SetInt(key, v.*row.i);
                break;
            case SlotField::Float:
                prefs.SetFloat(key, v.*row.f);
                break;
            case SlotField::List:
                prefs.SetString(key, JoinList(v.*row.list));
                break;
            case SlotField::Flag:
                prefs.SetInt(key, v.*row.flag ? 1 : 0);
                break;
        }
    }
}

void ReadSlot(V& v, const Prefs& prefs, keys::Mode mode) {
    for (std::size_t n = 0; n < std::size(kSlot); ++n) {
        const SlotField& row = kSlot[n];
        const KeyName key(n, mode);
        switch (row.kind) {
            case SlotField::Level:
                break;  // no field: the terrain generator and the loader read it
            case SlotField::Int:
                // A stored 0 looks like an absent key: the field keeps its start value.
                if (int n = prefs.GetInt(key); n != 0) v.*row.i = n;
                break;
            case SlotField::UpgradeLevel:
                // Levels start at 1 and only go up; a level below that never came from the game
                // and would break every maximum, so it reads as absent too.
                if (int n = prefs.GetInt(key); n >= 1) v.*row.i = n;
                break;
            case SlotField::Float:
                // Likewise a float that is not a finite number: the game never writes one.
                if (float x = prefs.GetFloat(key); x != 0 && std::isfinite(x)) v.*row.f = x;
                break;
            case SlotField::List:
                v.*row.list = SplitList(prefs.GetString(key), row.longest, kLongestListEntry);
                break;
            case SlotField::Flag:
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

void SaveRecord(const VitalsRecord& v, Prefs& prefs) {
    const keys::Mode mode = keys::StoredMode(prefs);
    if (mode == keys::Mode::None) return;  // no slot to save into
    WriteSlot(v, prefs, mode);
    if (mode == keys::Mode::Time) prefs.SetFloat(keys::kTimeAttackSeconds, v.timeAttackSeconds);
}

void LoadRecord(VitalsRecord& v, const Prefs& prefs) {
    const keys::Mode mode = keys::StoredMode(prefs);
    if (mode == keys::Mode::None) return;
    ReadSlot(v, prefs, mode);
    if (mode == keys::Mode::Time) {
        if (float t = prefs.GetFloat(keys::kTimeAttackSeconds); t != 0 && std::isfinite(t))
            v.timeAttackSeconds = t;
    }
}

void SubmarineVitals::Save() {
    SaveRecord(*this, Eng().prefs);
}

void SubmarineVitals::Load() {
    LoadRecord(*this, Eng().prefs);
}

}  // namespace sd
