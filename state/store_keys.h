// Every key the game keeps in the store, spelled once: the record's save, the loader, the
// story, the menus, the developer keys and the tests all read this table. A key's name and
// meaning never change once a store holds it, so every store written before still loads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs.h"

namespace sd::keys {

// Which slot play uses: "story" or "time"; anything else (nothing stored) uses none.
inline constexpr const char* kMode = "Mode";
enum class Mode { None, Story, Time };
inline constexpr const char* kModeStory = "story";
inline constexpr const char* kModeTime = "time";

inline Mode ModeOf(std::string_view stored) {
    return stored == kModeStory ? Mode::Story : stored == kModeTime ? Mode::Time : Mode::None;
}
inline Mode StoredMode(const Prefs& p) {
    return ModeOf(p.GetString(kMode));
}
inline void SetMode(Prefs& p, Mode m) {
    p.SetString(kMode, m == Mode::Time ? kModeTime : kModeStory);
}

// The time attack's copy of a slot key carries this in front of the story's name.
inline constexpr std::string_view kTimePrefix = "TIME";

// The slot: what every save writes, in the order it writes them.
inline constexpr const char* kLevelToLoad = "LevelToLoad";
inline constexpr const char* kMotherFood = "motherFood";
inline constexpr const char* kDrillUpgrade = "drillUpgrade";
inline constexpr const char* kHullUpgrade = "hullUpgrade";
inline constexpr const char* kOxygenUpgrade = "oxygenUpgrade";
inline constexpr const char* kCargoUpgrade = "cargoUpgrade";
inline constexpr const char* kEngineUpgrade = "engineUpgrade";
inline constexpr const char* kCopterUpgrade = "copterUpgrade";
inline constexpr const char* kVehicleUpgrade = "vehicleUpgrade";
inline constexpr const char* kCapacityUpgrade = "capacityUpgrade";
inline constexpr const char* kFoodUpgrade = "foodUpgrade";
inline constexpr const char* kBomb = "bomb";
inline constexpr const char* kOTank = "oTank";
inline constexpr const char* kMoney = "money";
inline constexpr const char* kMoonCoin = "moonCoin";  // one balance for both modes
inline constexpr const char* kCap = "cap";
inline constexpr const char* kInventory = "inventory";
inline constexpr const char* kMotherCap = "motherCap";
inline constexpr const char* kMotherInventory = "motherInventory";
inline constexpr const char* kVehicleCap = "vehicleCap";
inline constexpr const char* kSellingInventory = "sellingInventory";
inline constexpr const char* kTimeToSell = "timeToSell";
inline constexpr const char* kTimeToUpgrade = "timeToUpgrade";
inline constexpr const char* kBuylist = "buylist";
inline constexpr const char* kShipped = "shipped";

struct SlotKey {
    const char* name;
    bool shared = false;  // one value for both modes: no prefix in the time attack
};
inline constexpr SlotKey kSlot[] = {
    {kLevelToLoad},
    {kMotherFood},
    {kDrillUpgrade},
    {kHullUpgrade},
    {kOxygenUpgrade},
    {kCargoUpgrade},
    {kEngineUpgrade},
    {kCopterUpgrade},
    {kVehicleUpgrade},
    {kCapacityUpgrade},
    {kFoodUpgrade},
    {kBomb},
    {kOTank},
    {kMoney},
    {kMoonCoin, true},
    {kCap},
    {kInventory},
    {kMotherCap},
    {kMotherInventory},
    {kVehicleCap},
    {kSellingInventory},
    {kTimeToSell},
    {kTimeToUpgrade},
    {kBuylist},
    {kShipped},
};

// Progress outside the slots.
inline constexpr const char* kTimeAttackSeconds = "timeAttackSeconds";  // the run's clock
inline constexpr const char* kTimeRecord = "TimeRecord";                // the best run
inline constexpr const char* kBeatGame = "BeatGame";
inline constexpr const char* kSawTutorial = "SawTutorial";

// The stored flags that say a level's treasure has been found, in each mode's slot.
struct FoundFlag {
    const char* story;
    const char* time;
    // The flag's key in the given mode; none in any mode but "story" and "time".
    const char* In(Mode mode) const {
        return mode == Mode::Story ? story : mode == Mode::Time ? time : nullptr;
    }
    const char* In(std::string_view mode) const { return In(ModeOf(mode)); }
};

// By level, 1 to 6: the map, the moon, star, triangle and bow runes, the box.
inline constexpr FoundFlag kFoundFlags[6] = {
    {"FoundMap", "TIMEFoundMap"},   {"FoundMoon", "TIMEFoundMoon"},
    {"FoundStar", "TIMEFoundStar"}, {"FoundTriangle", "TIMEFoundTriangle"},
    {"FoundBow", "TIMEFoundBow"},   {"FoundBox", "TIMEFoundBox"},
};
inline constexpr FoundFlag kFoundAll = {"FoundAll", "TIMEFoundAll"};

// The two spellings of each flag are the same key in the two slots.
constexpr bool IsTimeCopy(const FoundFlag& f) {
    std::string_view t = f.time;
    return t.substr(0, kTimePrefix.size()) == kTimePrefix &&
           t.substr(kTimePrefix.size()) == std::string_view(f.story);
}
static_assert(IsTimeCopy(kFoundFlags[0]) && IsTimeCopy(kFoundFlags[1]) &&
              IsTimeCopy(kFoundFlags[2]) && IsTimeCopy(kFoundFlags[3]) &&
              IsTimeCopy(kFoundFlags[4]) && IsTimeCopy(kFoundFlags[5]) && IsTimeCopy(kFoundAll));

// The key of a story name in the given mode's slot: the name itself in the story, the name
// with the prefix in a time attack (a shared key is the same in both).
inline std::string InSlot(Mode mode, std::string_view name, bool shared = false) {
    std::string key;
    if (mode == Mode::Time && !shared) key.assign(kTimePrefix);
    key.append(name);
    return key;
}

// What a new time-attack run clears: the time slot, the run's clock and its found flags.
inline std::vector<std::string> TimeRunKeys() {
    std::vector<std::string> out;
    for (const SlotKey& k : kSlot)
        if (!k.shared) out.push_back(InSlot(Mode::Time, k.name));
    out.emplace_back(kTimeAttackSeconds);
    for (const FoundFlag& f : kFoundFlags)
        out.emplace_back(f.time);
    out.emplace_back(kFoundAll.time);
    return out;
}

// Flags count as set only when they hold exactly 1.
inline bool FlagSet(const Prefs& prefs, const char* key) {
    return key && prefs.GetInt(key) == 1;
}

}  // namespace sd::keys
