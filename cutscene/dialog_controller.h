// The dialog box: a panel with the line, typed one character per frame, and a name box.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class CharactersController;
class TextComand;

class DialogController : public Behaviour {
  public:
    DialogController() { stepsEachFrame = false; }

    GameObject* dialogPanel = nullptr;  // shown while open
    GameObject* headerBox = nullptr;    // holds the speaker's name, inside the panel
    UiText* header = nullptr;
    UiText* dialog = nullptr;
    bool isDialogOpen = false;
    CharactersController* characters = nullptr;
    AudioSource* typeSound = nullptr;  // a soft tick as letters appear; none: silent
    // A title card line is typed here, large and alone, with the box put away; the line is
    // typed into `dialog` as well, so it reads the same to whoever asks. None: in the box.
    GameObject* titleCard = nullptr;
    UiText* titleText = nullptr;

    void OnCreate() override { CloseDialog(); }

    // Opens the box if needed and starts typing the line; `cmd` is marked done once the
    // whole line is shown.
    void Say(std::string_view headerText, std::string_view dialogText, TextComand* cmd);
    // By value: the routine outlives the caller's strings.
    Routine SayRoutine(std::string headerText, std::string dialogText, TextComand* cmd);
    void OpenDialog();
    void CloseDialog();

  private:
    void ShowCard(bool card);  // the card or the box, while the dialog is open
};

}  // namespace sd
