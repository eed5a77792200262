// The record's start-up and its per-frame step; the sub-steps live with their subsystems.
#include "state/submarine_vitals.h"

#include <string>

#include "state/time_text.h"
#include "vitals/alert_script.h"
#include "vitals/vitals_rules.h"

namespace sd {

namespace {

// The six treasure flags of each mode and the flag that says all are found.
struct FoundFlags {
    const char* found[6];
    const char* all;
};
constexpr FoundFlags kStoryFlags = {
    {"FoundMap", "FoundMoon", "FoundStar", "FoundTriangle", "FoundBow", "FoundBox"}, "FoundAll"};
constexpr FoundFlags kTimeFlags = {{"TIMEFoundMap", "TIMEFoundMoon", "TIMEFoundStar",
                                    "TIMEFoundTriangle", "TIMEFoundBow", "TIMEFoundBox"},
                                   "TIMEFoundAll"};

// Flags count as set only when they hold exactly 1.
bool FlagSet(const Prefs& prefs, const char* key) {
    return prefs.GetInt(key) == 1;
}

}  // namespace

void SubmarineVitals::OnCreate() {
    frameText_.reserve(128);

    rend = gameObject().Get<SpriteRenderer>();
    GameObject* box = scene().FindWithTag("Alert");
    alert = box ? box->Get<AlertScript>() : nullptr;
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
        std::string mode = prefs.GetString("Mode");
        if (mode == "time")
            worldMapButton->interactable = FlagSet(prefs, kTimeFlags.found[0]);
        else if (mode == "story")
            worldMapButton->interactable = FlagSet(prefs, kStoryFlags.found[0]);
    }

    Cheat();

    {
        std::string mode = prefs.GetString("Mode");
        const FoundFlags* flags = mode == "story"  ? &kStoryFlags
                                  : mode == "time" ? &kTimeFlags
                                                   : nullptr;
        if (flags && prefs.GetInt(flags->all) == 0) {
            bool all = true;
            for (const char* f : flags->found)
                all = all && FlagSet(prefs, f);
            if (all) prefs.SetInt(flags->all, 1);
        }
    }

    if (prefs.GetString("Mode") == "time") {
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
