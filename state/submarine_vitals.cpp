// The record's start-up and its per-frame step; the sub-steps live with their subsystems.
#include "state/submarine_vitals.h"

#include <string>

#include "state/store_keys.h"
#include "state/time_text.h"
#include "vitals/vitals_rules.h"

namespace sd {

void SubmarineVitals::OnCreate() {
    frameText_.reserve(128);

    rend = gameObject().Get<SpriteRenderer>();
    GameObject* box = scene().FindWithTag("Alert");
    alert = box ? box->Get<MessageSink>() : nullptr;
    inventory.clear();
    motherInventory.clear();

    motherFood = 100.0f;
    motherMaxFood = 100.0f;
    press = 0.0f;
    maxPress = 5.0f;
    cap = 0;
    maxCap = 5;
    motherCap = 0;
    motherMaxCap = 10;
    ox = 30.0f;
    maxOx = 30.0f;
    hp = 10.0f;
    maxHp = 10.0f;
    money = 0;
    moonCoin = 0;

    buylist.clear();
    Load();
    // A slot saved in the frame the food ran out would restart into a game over every time:
    // the starved crew has been replaced, with a full store for the present food level.
    if (motherFood <= 0) motherFood = vitals::FloatProduct(vitals::kFoodPerLevel, foodUpgrade);

    UpdateHp();
    UpdateOx();
    hp = maxHp;
    ox = maxOx;
    CloseMenu();
    alreadyOpened = true;
}

void SubmarineVitals::OnFrame() {
    UpdateOx();
    UpdateHp();
    UpdatePress();
    UpdateCap();
    UpdateFood();
    UpdateMotherCapacity();
    CheckPostionToOpenMenu();
    CheckWarning();
    UpdateSlider();
    UpdateShop();
    UpdateBuyList();

    Prefs& prefs = Eng().prefs;
    if (worldMapButton) {
        const char* map = keys::kFoundFlags[0].In(keys::StoredMode(prefs));
        if (map) worldMapButton->interactable = keys::FlagSet(prefs, map);
    }

    Cheat();

    {
        const keys::Mode mode = keys::StoredMode(prefs);
        const char* allKey = keys::kFoundAll.In(mode);
        if (allKey && prefs.GetInt(allKey) == 0) {
            bool all = true;
            for (const keys::FoundFlag& f : keys::kFoundFlags)
                all = all && keys::FlagSet(prefs, f.In(mode));
            if (all) prefs.SetInt(allKey, 1);
        }
    }

    if (keys::StoredMode(prefs) == keys::Mode::Time) {
        timeAttackSeconds += Eng().time.unscaledDeltaTime;
        if (timeAttackText) {
            frameText_.assign("Time: ");
            AppendMinutesSeconds(frameText_, timeAttackSeconds);
            timeAttackText->SetText(frameText_);
        }
    } else if (timeAttackText) {
        timeAttackText->SetText("");
    }
}

}  // namespace sd
