// The line that tells the player saves are not landing (the disk is full, the game is open
// elsewhere, the save was damaged), shown while the store has something to say.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class SaveNotice : public Behaviour {
  public:
    UiText* text = nullptr;
    GameObject* strip = nullptr;  // shown and hidden with the line
    GameObject* below = nullptr;  // moved down by `height` while the line shows
    float height = 0;

    void OnStart() override;
    void OnFrame() override;
    bool Shown() const { return shown_; }

  private:
    std::string said_;
    bool shown_ = false;
    float belowY_ = 0;
};

}  // namespace sd
