// Two testing keys: G hands out everything, F wipes every save. F at one keystroke would cost
// a player all progress, so both only work when the engine was started with them turned on.
#include <string>

#include "mothership/catalogue.h"
#include "state/settings.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

void MarkAllFound(Prefs& prefs, keys::Mode mode) {
    if (mode == keys::Mode::None) return;
    prefs.SetInt(keys::kFoundAll.In(mode), 1);
    for (const keys::FoundFlag& f : keys::kFoundFlags)
        prefs.SetInt(f.In(mode), 1);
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
        MarkAllFound(engine.prefs, keys::StoredMode(engine.prefs));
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
