/*
 * Each frame the animator's drill flags choose between the idle picture and a two-picture drilling
 * loop. The animator is only read here, so whoever sets those flags also starts and stops the hum
 * and the camera shake. Three clocks, restarted when drilling begins, time the pictures, shakes
 * and hums separately.
 */
#include "submarine/submarine_look.h"

#include <cmath>

#include "submarine/submarine_movement.h"
#include "submarine/submarine_sounds.h"

namespace sd {

void SubmarineLook::OnCreate() {
    GameObject& o = gameObject();
    rend = o.Get<SpriteRenderer>();
    anim = o.Get<Animator>();
    movement = o.Get<SubmarineMovement>();
    sounds = o.Get<SubmarineSounds>();
}

void SubmarineLook::OnFrame() {
    if (!rend || !anim) return;
    const float dt = Eng().time.deltaTime;
    const bool front = anim->GetBool("FrontDrill");
    const bool downward = anim->GetBool("DownDrill");
    const bool drilling = front || downward;

    bobClock_ += dt;
    // The bob shifts the drawn picture only; the object's position, which movement compares
    // exactly, stays untouched.
    rend->offset.y = drilling ? 0.0f : 0.03f * std::sin(bobClock_ * 3.0f);

    if (!drilling) {
        wasDrilling_ = false;
        rend->SetSprite(idle);
        return;
    }
    // The first drilling frame hums at once instead of waiting out humSeconds.
    if (!wasDrilling_) {
        wasDrilling_ = true;
        frameClock_ = shakeClock_ = humClock_ = 0;
        if (sounds) sounds->SoundDrill();
    }
    frameClock_ += dt;
    shakeClock_ += dt;
    humClock_ += dt;
    if (frameClock_ >= frameSeconds) {
        // The remainder is dropped: at 60 frames a second, 0.08 s is passed on the fifth frame, so
        // pictures change about every 0.083 s.
        frameClock_ = 0;
        frame_ ^= 1;
    }
    rend->SetSprite(front ? this->front[frame_] : down[frame_]);
    if (shakeClock_ >= shakeSeconds) {
        shakeClock_ = 0;
        if (movement) movement->CameraShake();
    }
    if (humClock_ >= humSeconds) {
        humClock_ = 0;
        if (sounds) sounds->SoundDrill();
    }
}

void SpriteFlipbook::OnCreate() {
    rend = gameObject().Get<SpriteRenderer>();
}

void SpriteFlipbook::OnFrame() {
    clock_ += Eng().time.deltaTime;
    if (clock_ < frameSeconds || !rend) return;
    clock_ = 0;
    frame_ ^= 1;
    rend->SetSprite(frames[frame_]);
}

}  // namespace sd
