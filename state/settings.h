// The player's settings: kept in the store beside the saves, but not part of them, so a reset
// of progress leaves them as they are. Every change applies at once.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/engine.h"

namespace sd {

struct Settings {
    static constexpr int kVolumeSteps = 10;
    int effectsVolume = kVolumeSteps;  // in tenths; full by default, the mix is set for it
    bool music = true;
    bool vibration = true;
    bool leftHanded = false;
    bool fullScreen = false;

    // Any stored value, however odd, reads as a setting in range.
    static Settings Load(const Prefs& p);
    void Save(Prefs& p) const;
    float EffectsGain() const { return float(effectsVolume) / float(kVolumeSteps); }
};

// The stored keys. Flags count only when exactly 1, and an absent key reads as 0, so the
// settings that start on are stored as their opposite.
inline constexpr std::string_view kEffectsVolumeKey = "SettingEffectsVolume";
inline constexpr std::string_view kMusicOffKey = "SettingMusicOff";
inline constexpr std::string_view kVibrationOffKey = "SettingVibrationOff";
inline constexpr std::string_view kLeftHandedKey = "SettingLeftHanded";
inline constexpr std::string_view kFullScreenKey = "SettingFullScreen";
inline constexpr std::array<std::string_view, 5> kSettingKeys{
    kEffectsVolumeKey, kMusicOffKey, kVibrationOffKey, kLeftHandedKey, kFullScreenKey};

// Hands the settings to the sound and the device.
void ApplySettings(Engine& engine, const Settings& s);
// Deletes every stored key but the settings.
void DeleteProgressKeepingSettings(Prefs& p);
// A short buzz, where the device has a motor and the player has not turned it off.
void Vibrate(Engine& engine, int milliseconds);

}  // namespace sd
