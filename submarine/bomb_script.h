// A placed timer bomb: when its fuse runs out it clears the 3 x 3 square of diggable blocks and
// boulders around it, leaves an explosion and goes.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "world/level_grid.h"

namespace sd {

class BombScript : public Behaviour {
  public:
    float time = 2.0f;
    Template effect;
    AudioSource* audio = nullptr;

    void OnCreate() override;
    void OnFrame() override;
    void PlayAudio();

  private:
    void Clear(const char* tag, Vec3 at, LevelGrid* grid);
    std::vector<GameObject*> found_;
};

// The bomb's look: it blinks between its two pictures, faster as the fuse burns down, and
// ticks once a second.
class BombLook : public Behaviour {
  public:
    SpriteRenderer* rend = nullptr;
    BombScript* bomb = nullptr;
    Sprite frames[2];
    float tickEvery = 1.0f;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    float sinceTick_ = 0;
    float sinceBlink_ = 0;
    int frame_ = 0;
};

}  // namespace sd
