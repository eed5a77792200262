#include "state/loader_script.h"

#include <string>

#include "state/store_keys.h"
#include "state/submarine_vitals.h"

namespace sd {

void LoaderScript::OnCreate() {
    if (GameObject* p = scene().FindWithTag("Player")) vitals = p->Get<SubmarineVitals>();
}

void LoaderScript::LoadGame(int level) {
    if (vitals) vitals->Save();
    Prefs& p = Eng().prefs;
    if (keys::Mode mode = keys::StoredMode(p); mode != keys::Mode::None)
        p.SetInt(keys::InSlot(mode, keys::kLevelToLoad), level);
    // The world holds still until the new level replaces this one.
    Eng().time.Pause(PauseReason::Loader);
    Eng().LoadSceneAsync("Game");
}

void LoaderScript::LoadScene(std::string_view sceneName) {
    Eng().time.EndSceneReasons();  // the scene is being left: none of its pauses hold
    if (sceneName == "StoryEnd" && keys::StoredMode(Eng().prefs) == keys::Mode::Time)
        EndTimeAttack();
    Eng().LoadSceneAsync(sceneName);
}

void LoaderScript::EndTimeAttack() {
    Prefs& p = Eng().prefs;
    float t = vitals ? vitals->timeAttackSeconds : 0.0f;
    float best = p.GetFloat(keys::kTimeRecord);
    if (best == 0 || t < best) p.SetFloat(keys::kTimeRecord, t);
    for (const std::string& key : keys::TimeRunKeys())
        p.DeleteKey(key);
}

}  // namespace sd
