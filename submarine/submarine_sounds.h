// The submarine's sound effects. One-shots, so a bubble never cuts off a break.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace sd {

class SubmarineSounds : public Behaviour {
  public:
    AudioSource* audio = nullptr;
    ClipId drill = -1;
    ClipId bubble = -1;
    ClipId breaking = -1;

    SubmarineSounds() { stepsEachFrame = false; }
    void OnCreate() override;
    void SoundBubble();  // at a random volume, so steps do not sound mechanical
    void SoundBreak();
    void SoundDrill();
};

}  // namespace sd
