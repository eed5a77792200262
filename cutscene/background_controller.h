// The background picture of a cutscene, changed by name at once or through a fade to black.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class ChangeBGCommand;

class BackgroundController : public Behaviour {
  public:
    BackgroundController() { stepsEachFrame = false; }

    UiImage* BG = nullptr;

    void ChangeBG(std::string_view BGName, float fadeTime, ChangeBGCommand* cmd);
    // By value: the routine outlives the caller's strings. Counts scaled time.
    Routine ChangeBGRoutine(std::string BGName, float fadeTime, ChangeBGCommand* cmd);
    // An unknown name keeps the current picture.
    void ChangeImageByName(std::string_view BGName);
};

}  // namespace sd
