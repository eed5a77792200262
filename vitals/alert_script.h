// The alert box: every message of the game goes through it; the last call wins.
#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "state/message_sink.h"

namespace sd {

class AlertScript : public Behaviour, public MessageSink {
  public:
    UiText* titleText = nullptr;
    UiText* messageText = nullptr;
    GameObject* alert = nullptr;    // the visible box
    UiRect* alertDialog = nullptr;  // the panel whose height follows `size`
    AudioSource* audio = nullptr;
    float oriSize = 0;
    int lastSize = 0;  // for the driver's dump

    AlertScript() { stepsEachFrame = false; }
    void OnCreate() override;
    void MakeAlert(std::string_view title, std::string_view message, int size) override;
};

}  // namespace sd
