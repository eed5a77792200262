// One-shot effects: they remove themselves once spent, and may carry their own sound.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class ParticleDie : public Behaviour {
  public:
    ParticleSystem* part = nullptr;
    void OnCreate() override;
    void OnFrame() override;
};

// Plays the object's audio source once, when the effect starts.
class EffectSound : public Behaviour {
  public:
    EffectSound() { stepsEachFrame = false; }
    void OnStart() override;
};

}  // namespace sd
