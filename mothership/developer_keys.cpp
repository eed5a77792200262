// Two testing keys: G hands out everything, F wipes every save. F at one keystroke would cost
// a player all progress, so both only work when the engine was started with them turned on.
#include <array>
#include <string>

#include "mothership/catalogue.h"
#include "state/settings.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

// In the order they are written.
constexpr std::array<const char*, 7> kFoundFlags{
    "FoundAll", "FoundMap", "FoundStar", "FoundTriangle", "FoundMoon", "FoundBow", "FoundBox"};

void MarkAllFound(Prefs& prefs, std::string_view prefix) {
    for (const char* flag : kFoundFlags)
        prefs.SetInt(std::string(prefix) + flag, 1);
}

}  // namespace

void SubmarineVitals::Cheat() {
    Engine& engine = Eng();
    if (!engine.developerKeys) return;
    if (engine.input.GetKeyDown(Key::G)) {
        money = 10000;
        moonCoin = 100;
        bomb = 10;
        oTank = 10;
        for (const catalogue::UpgradeRow& row : catalogue::kUpgrades)
            this->*row.level = row.levels;
        // The maxima of the old levels: the new ones take effect from the next frame.
        hp = maxHp;
        ox = maxOx;
        if (engine.prefs.GetString("Mode") == "story") MarkAllFound(engine.prefs, "");
        if (engine.prefs.GetString("Mode") == "time") MarkAllFound(engine.prefs, "TIME");
    }
    if (engine.input.GetKeyDown(Key::F)) {
        for (const catalogue::UpgradeRow& row : catalogue::kUpgrades)
            this->*row.level = 1;
        oTank = 0;
        bomb = 0;
        UpdateHp();
        UpdateOx();
        money = 0;
        moonCoin = 0;
        hp = maxHp;
        ox = maxOx;
        // Every save goes; the player's settings are preferences, not progress.
        DeleteProgressKeepingSettings(engine.prefs);
    }
}

}  // namespace sd
