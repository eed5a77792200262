#include "submarine/mother_ship_animation.h"

#include <algorithm>
#include <cmath>

#include "state/submarine_vitals.h"

namespace sd {

void MotherShipAnimation::OnCreate() {
    anim = gameObject().Get<Animator>();
}

void MotherShipAnimation::OnFrame() {
    if (!anim || !vitals) return;
    // A timer at 0 or below means the trip is over: the craft is at home.
    anim->SetBool("helicopter", vitals->timeToUpgrade <= 0);
    anim->SetBool("vehicle", vitals->timeToSell <= 0);
}

void MotherShipLook::OnCreate() {
    anim = gameObject().Get<Animator>();
    for (Craft* c : {&helicopter, &ship})
        if (c->object) c->rend = c->object->Get<SpriteRenderer>();
}

void MotherShipLook::OnFrame() {
    if (!anim) return;
    const float dt = Eng().time.unscaledDeltaTime;
    clock_ += dt;
    Step(helicopter, anim->GetBool("helicopter"), dt);
    Step(ship, anim->GetBool("vehicle"), dt);
    first_ = false;
}

void MotherShipLook::Step(Craft& c, bool atHome, float dt) {
    if (!c.object) return;
    const float goal = atHome ? 0.0f : 1.0f;
    const float before = c.progress;
    if (first_) {
        c.progress = goal;  // a trip under way when the level loads is simply out of sight
    } else {
        const float rate = tripSeconds > 0 ? dt / tripSeconds : 1.0f;
        c.progress = goal > c.progress ? std::min(goal, c.progress + rate)
                                       : std::max(goal, c.progress - rate);
    }
    // Ease in and out, and a gentle bob while at sea or in the air.
    const float t = c.progress * c.progress * (3 - 2 * c.progress);
    Vec3 p = c.home + (c.away - c.home) * t;
    p.y += 0.04f * std::sin(clock_ * 2.5f + c.home.x);
    c.object->localPosition = p;
    c.object->SetActive(c.progress < 1.0f);
    if (c.rend && c.progress != before)
        c.rend->SetFlipX(goal > before ? c.faceAwayFlipped : !c.faceAwayFlipped);
}

}  // namespace sd
