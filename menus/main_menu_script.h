// The main menu: start or continue the story or the time attack, or wipe all progress.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class SettingsPanel;
class HelpPanel;

class MainMenuScript : public Behaviour {
  public:
    UiText* timeAttackText = nullptr;
    GameObject* timeAttackButton = nullptr;
    GameObject* confirmPanel = nullptr;  // asks before DeleteProgress wipes every save
    SettingsPanel* settings = nullptr;
    HelpPanel* help = nullptr;

    void StartStory();
    void StartTimeAttack();
    void DeleteProgress();
    void AskDeleteProgress();
    void CancelDeleteProgress();
    void OpenSettings();
    void OpenHelp();
    // Back closes the topmost panel; with none open it does nothing.
    void Back();
    void OnFrame() override;

  private:
    std::string text_;
};

}  // namespace sd
