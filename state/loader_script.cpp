#include "state/loader_script.h"

#include <string>

#include "state/submarine_vitals.h"

namespace sd {

namespace {
// Every key of the time-attack slot, the clock and the run's found flags.
constexpr const char* kTimeAttackKeys[] = {
    "TIMELevelToLoad",    "TIMEmotherFood",      "TIMEdrillUpgrade",  "TIMEhullUpgrade",
    "TIMEoxygenUpgrade",  "TIMEcargoUpgrade",    "TIMEengineUpgrade", "TIMEcopterUpgrade",
    "TIMEvehicleUpgrade", "TIMEcapacityUpgrade", "TIMEfoodUpgrade",   "TIMEbomb",
    "TIMEoTank",          "TIMEmoney",           "TIMEcap",           "TIMEinventory",
    "TIMEmotherCap",      "TIMEmotherInventory", "TIMEvehicleCap",    "TIMEsellingInventory",
    "TIMEtimeToSell",     "TIMEtimeToUpgrade",   "TIMEbuylist",       "TIMEshipped",
    "timeAttackSeconds",  "TIMEFoundMap",        "TIMEFoundMoon",     "TIMEFoundStar",
    "TIMEFoundTriangle",  "TIMEFoundBow",        "TIMEFoundBox",      "TIMEFoundAll",
};
}  // namespace

void LoaderScript::OnCreate() {
    if (GameObject* p = scene().FindWithTag("Player")) vitals = p->Get<SubmarineVitals>();
}

void LoaderScript::LoadGame(int level) {
    if (vitals) vitals->Save();
    Prefs& p = Eng().prefs;
    std::string mode = p.GetString("Mode");
    if (mode == "story")
        p.SetInt("LevelToLoad", level);
    else if (mode == "time")
        p.SetInt("TIMELevelToLoad", level);
    // The world holds still until the new level replaces this one.
    Eng().time.Pause(PauseReason::Loader);
    Eng().LoadSceneAsync("Game");
}

void LoaderScript::LoadScene(std::string_view sceneName) {
    Eng().time.EndSceneReasons();  // the scene is being left: none of its pauses hold
    if (sceneName == "StoryEnd" && Eng().prefs.GetString("Mode") == "time") EndTimeAttack();
    Eng().LoadSceneAsync(sceneName);
}

void LoaderScript::EndTimeAttack() {
    Prefs& p = Eng().prefs;
    float t = vitals ? vitals->timeAttackSeconds : 0.0f;
    float best = p.GetFloat("TimeRecord");
    if (best == 0 || t < best) p.SetFloat("TimeRecord", t);
    for (const char* key : kTimeAttackKeys)
        p.DeleteKey(key);
}

}  // namespace sd
