// The world map: the six locations, which of their treasures are found, and the entry that
// brings the box and the runes together once all six are found.
#pragma once

#include <array>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class LoaderScript;
class SettingsPanel;
class HelpPanel;
class SubmarineVitals;

class WorldMapScript : public Behaviour {
  public:
    GameObject* panel = nullptr;
    std::array<UiButton*, 6> levelButtons{};
    UiButton* endingButton = nullptr;
    LoaderScript* loader = nullptr;

    void Open();
    void Close();
    bool IsOpen() const { return panel && panel->activeSelf(); }
    // Level 1 always; level n once the treasure of level n - 1 is found in the current mode.
    bool Offered(int level) const;
    bool EndingOffered() const;
    void OnFrame() override;
};

// Pauses the game and offers to resume, the settings, how to play, or to return to the main
// menu (the on-screen button). Back (Escape, the phone's back button) closes the topmost panel
// first and pauses only when none is open.
class PauseMenu : public Behaviour {
  public:
    GameObject* panel = nullptr;  // the dimming under the pause panel, and the panel
    LoaderScript* loader = nullptr;
    WorldMapScript* worldMap = nullptr;
    SettingsPanel* settings = nullptr;
    HelpPanel* help = nullptr;
    GameObject* alertBox = nullptr;
    SubmarineVitals* vitals = nullptr;
    GameObject* leavePanel = nullptr;  // asks before cargo not yet docked is lost

    void Pause();
    void Resume();
    void ToMainMenu();
    void ConfirmLeave();
    void CancelLeave();
    void OpenSettings();
    void OpenHelp();
    // What Back does now: closes one thing, or pauses.
    void Back();
    bool IsPaused() const { return panel && panel->activeSelf(); }
    void OnFrame() override;
};

}  // namespace sd
