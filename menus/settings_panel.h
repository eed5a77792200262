// The settings panel and the how-to-play pages, both reachable from the main menu and from the
// pause panel, and the music of a scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "state/settings.h"

namespace sd {

class SettingsPanel : public Behaviour {
  public:
    GameObject* panel = nullptr;
    UiText* volumeText = nullptr;
    UiButton* musicButton = nullptr;
    UiButton* vibrationButton = nullptr;
    UiButton* leftHandedButton = nullptr;
    UiButton* fullScreenButton = nullptr;
    // Rows from the top, laid out when the panel opens; rows of things this device lacks hide.
    std::vector<GameObject*> rows;
    float firstRowY = 0, rowStep = 0;
    // The panel shrinks to its rows from a fixed top edge; the close button follows the last.
    UiRect* panelRect = nullptr;
    GameObject* closeButton = nullptr;
    float panelTop = 0;

    void Open();
    void Close();
    bool IsOpen() const { return panel && panel->activeSelf(); }
    void EffectsDown();
    void EffectsUp();
    void ToggleMusic();
    void ToggleVibration();
    void ToggleLeftHanded();
    void ToggleFullScreen();

    void OnStart() override;

  private:
    void Change(void (*edit)(Settings&));
    void Show();
    std::string text_;
};

class HelpPanel : public Behaviour {
  public:
    GameObject* panel = nullptr;
    std::vector<GameObject*> pages;
    UiText* pageText = nullptr;  // "1 / 2"
    GameObject* nextButton = nullptr;
    GameObject* previousButton = nullptr;

    void Open();
    void Close();
    bool IsOpen() const { return panel && panel->activeSelf(); }
    void Next();
    void Previous();
    int page() const { return page_; }

  private:
    void Show();
    int page_ = 0;
};

// Starts the scene's music loop and hands the stored settings to the sound and the device.
class SceneMusic : public Behaviour {
  public:
    ClipId clip = -1;
    float volume = 1;
    void OnStart() override;
};

}  // namespace sd
