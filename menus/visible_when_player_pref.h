// Shows an image or text only while a stored flag of the current mode is set.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class VisibleWhenPlayerPref : public Behaviour {
  public:
    std::string playerPref;  // the story name of the flag; "TIME" goes in front in time attack
    UiImage* img = nullptr;
    UiText* text = nullptr;

    void OnCreate() override;
    void OnFrame() override { Apply(); }

  private:
    void Apply();
};

}  // namespace sd
