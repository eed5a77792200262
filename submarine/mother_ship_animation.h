// The mothership tells its animator whether the transport helicopter (delivery) and the
// transport ship (sale) are at home; its look flies and sails them away and back.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class SubmarineVitals;

class MotherShipAnimation : public Behaviour {
  public:
    SubmarineVitals* vitals = nullptr;
    Animator* anim = nullptr;

    void OnCreate() override;
    void OnFrame() override;
};

// Moves the helicopter and the ship between their berths and a point off screen. Trips run on
// real time, like the timers behind them, so they show while the dock menu pauses the game.
class MotherShipLook : public Behaviour {
  public:
    Animator* anim = nullptr;
    struct Craft {
        GameObject* object = nullptr;
        SpriteRenderer* rend = nullptr;
        Vec3 home{}, away{};
        bool faceAwayFlipped = false;  // sprite flip while heading out
        float progress = 0;            // 0 at home, 1 gone
    };
    Craft helicopter, ship;
    float tripSeconds = 2.0f;

    void OnCreate() override;
    void OnFrame() override;

  private:
    void Step(Craft& c, bool atHome, float dt);
    bool first_ = true;
    float clock_ = 0;
};

}  // namespace sd
