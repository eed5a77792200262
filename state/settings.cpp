/*
 * Moves settings between the store, the sound and the device. Load turns stored values into a
 * valid struct, Save writes one back, and the reset of progress uses the pair to carry settings
 * across DeleteAll.
 */
#include "state/settings.h"

#include <algorithm>

namespace sd {

Settings Settings::Load(const Prefs& p) {
    Settings s;
    // A value of another type reads as absent, like everywhere in the store: the default.
    const bool other =
        !p.GetString(kEffectsVolumeKey).empty() || p.GetFloat(kEffectsVolumeKey) != 0;
    // HasKey tells a stored 0, which is silence, from an absent key, which keeps the default 10. A
    // stored 14 becomes 10.
    if (p.HasKey(kEffectsVolumeKey) && !other)
        s.effectsVolume = std::clamp(p.GetInt(kEffectsVolumeKey), 0, kVolumeSteps);
    s.music = p.GetInt(kMusicOffKey) != 1;
    s.vibration = p.GetInt(kVibrationOffKey) != 1;
    s.leftHanded = p.GetInt(kLeftHandedKey) == 1;
    s.fullScreen = p.GetInt(kFullScreenKey) == 1;
    return s;
}

void Settings::Save(Prefs& p) const {
    p.SetInt(kEffectsVolumeKey, std::clamp(effectsVolume, 0, kVolumeSteps));
    p.SetInt(kMusicOffKey, music ? 0 : 1);
    p.SetInt(kVibrationOffKey, vibration ? 0 : 1);
    p.SetInt(kLeftHandedKey, leftHanded ? 1 : 0);
    p.SetInt(kFullScreenKey, fullScreen ? 1 : 0);
}

void ApplySettings(Engine& engine, const Settings& s) {
    engine.audio.SetEffectsVolume(s.EffectsGain());
    engine.audio.SetMusicOn(s.music);
    if (engine.device->CanFullScreen()) engine.device->SetFullScreen(s.fullScreen);
}

void DeleteProgressKeepingSettings(Prefs& p) {
    // Only what was stored comes back, so a fresh store stays fresh.
    bool had = false;
    for (std::string_view k : kSettingKeys)
        had = had || p.HasKey(k);
    // Read before DeleteAll; afterwards every key is absent and Load would give the defaults.
    Settings kept = Settings::Load(p);
    p.DeleteAll();
    if (had) kept.Save(p);
}

void Vibrate(Engine& engine, int milliseconds) {
    if (!engine.device->CanVibrate()) return;
    // Read from the store on each call, so a saved change counts from the next buzz.
    if (!Settings::Load(engine.prefs).vibration) return;
    engine.device->Vibrate(milliseconds);
}

}  // namespace sd
