// The submarine's pictures follow its animator: idle, drilling ahead or drilling down. While it
// drills it hums and shakes the camera a little.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class SubmarineMovement;
class SubmarineSounds;

class SubmarineLook : public Behaviour {
  public:
    SpriteRenderer* rend = nullptr;
    Animator* anim = nullptr;
    SubmarineMovement* movement = nullptr;
    SubmarineSounds* sounds = nullptr;
    Sprite idle;
    Sprite front[2];
    Sprite down[2];
    float frameSeconds = 0.08f;
    float shakeSeconds = 0.1f;
    float humSeconds = 0.5f;

    void OnCreate() override;
    void OnFrame() override;

  private:
    float frameClock_ = 0, shakeClock_ = 0, humClock_ = 0, bobClock_ = 0;
    int frame_ = 0;
    bool wasDrilling_ = false;
};

// Two pictures shown in turn (the drill's sparks).
class SpriteFlipbook : public Behaviour {
  public:
    SpriteRenderer* rend = nullptr;
    Sprite frames[2];
    float frameSeconds = 0.06f;

    void OnCreate() override;
    void OnFrame() override;

  private:
    float clock_ = 0;
    int frame_ = 0;
};

}  // namespace sd
