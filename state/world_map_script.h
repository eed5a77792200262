// The world map: the six locations, which of their treasures are found, and the entry that
// brings the box and the runes together once all six are found.
#pragma once

#include <array>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class LoaderScript;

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

  private:
    float resumeScale_ = 1;
};

// Pauses the game and offers to resume or to return to the main menu (Escape, the phone's back
// button, or the on-screen button).
class PauseMenu : public Behaviour {
  public:
    GameObject* panel = nullptr;
    LoaderScript* loader = nullptr;
    WorldMapScript* worldMap = nullptr;

    void Pause();
    void Resume();
    void ToMainMenu();
    bool IsPaused() const { return panel && panel->activeSelf(); }
    void OnFrame() override;

  private:
    float resumeScale_ = 1;
};

}  // namespace sd
