// Grid movement: one cell per step in four directions, drilling into diggable blocks at the
// drill speed, and breaking the block on arrival. Also drops timer bombs and shakes the camera.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class SubmarineVitals;
class SubmarineSounds;
class JoystickScript;
class TerrainGenerator;
class AlertScript;

class SubmarineMovement : public Behaviour {
  public:
    SubmarineVitals* vitals = nullptr;
    Vec2 positionToBe{};
    GameObject* toDestroy = nullptr;
    float speed = 0;
    Template bombPrefab;
    Template drillPrefab;
    Animator* anim = nullptr;
    SpriteRenderer* rend = nullptr;
    GameObject* camera = nullptr;
    GameObject* drillInstance = nullptr;
    TerrainGenerator* terrain = nullptr;
    AlertScript* alert = nullptr;
    SubmarineSounds* sounds = nullptr;
    JoystickScript* joystick = nullptr;

    void OnCreate() override;
    void OnFrame() override;
    void OnDetach() override;

    void CheckInput();
    void UpdatePosition();
    void Move(char dir);
    bool CanMove(Vec2 dir);
    void Bomb();
    void CameraShake();

    bool AtRest() const;
    bool Drilling() const { return toDestroy != nullptr; }

    // Called when the block being drilled goes by other means (a bomb): the step goes on to
    // the cell, but there is nothing left to break.
    void LoseDrillTarget();

  private:
    void EndDrill();
};

// Put on the block being drilled, so the movement hears of it whatever removes the block.
class DrillTarget : public Component {
  public:
    SubmarineMovement* movement = nullptr;
    void OnDetach() override;
};

}  // namespace sd
