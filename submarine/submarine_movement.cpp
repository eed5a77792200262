/*
 * Held keys or the joystick become steps of one cell, and each step is finished before the next is
 * read. Move asks CanMove, which may also start drilling, then shifts positionToBe; UpdatePosition
 * glides there and breaks the block on arrival. The block in toDestroy carries a DrillTarget
 * pointing back here, so both sides must let go when either is removed.
 */
#include "submarine/submarine_movement.h"

#include "mining/ore_script.h"
#include "state/submarine_vitals.h"
#include "submarine/joystick_script.h"
#include "submarine/submarine_sounds.h"
#include "vitals/alert_script.h"
#include "world/terrain_generator.h"

namespace sd {

namespace {
constexpr float kRayLength = 1.0f;
constexpr float kShake = 0.05f;
}  // namespace

void SubmarineMovement::OnCreate() {
    GameObject& o = gameObject();
    vitals = o.Get<SubmarineVitals>();
    sounds = o.Get<SubmarineSounds>();
    anim = o.Get<Animator>();
    rend = o.Get<SpriteRenderer>();
    Vec3 p = o.Position();
    positionToBe = {p.x, p.y};
}

void SubmarineMovement::OnFrame() {
    // A bomb may have taken the block this frame; let go of it before the pointer goes stale.
    if (toDestroy && toDestroy->destroyed()) LoseDrillTarget();
    CheckInput();
    UpdatePosition();
}

void SubmarineMovement::OnDetach() {
    // A block can outlive the submarine; clearing its back pointer keeps its own detach from
    // calling into a movement that is gone.
    if (toDestroy && !toDestroy->destroyed())
        if (auto* t = toDestroy->Get<DrillTarget>()) t->movement = nullptr;
}

bool SubmarineMovement::AtRest() const {
    Vec3 p = gameObject().Position();
    // Exact comparison works because UpdatePosition finishes a step by setting the position to
    // positionToBe itself.
    return Vec2(p.x, p.y) == positionToBe;
}

void SubmarineMovement::CheckInput() {
    if (!AtRest()) return;
    const Input& in = Eng().input;
    const JoystickScript* js = joystick;
    if (in.GetKey(Key::Left) || (js && js->left))
        Move('l');
    else if (in.GetKey(Key::Right) || (js && js->right))
        Move('r');
    else if (in.GetKey(Key::Up) || (js && js->up))
        Move('u');
    else if (in.GetKey(Key::Down) || (js && js->down))
        Move('d');
}

void SubmarineMovement::Move(char dir) {
    Vec2 d;
    switch (dir) {
        case 'l':
            d = Vec2::Left();
            break;
        case 'r':
            d = Vec2::Right();
            break;
        case 'u':
            d = Vec2::Up();
            break;
        case 'd':
            d = Vec2::Down();
            break;
        default:
            return;
    }
    // CanMove must run before positionToBe changes, since it places the drill at positionToBe +
    // dir.
    if (!CanMove(d)) return;
    if (sounds) sounds->SoundBubble();
    positionToBe = positionToBe + d;
    if (rend && dir == 'l') rend->SetFlipX(true);
    if (rend && dir == 'r') rend->SetFlipX(false);
}

// More than a query: it sets the speed for the coming step, may raise the alert, and marks the
// block when a drilling step is allowed. A drill equal to the level is enough: 3 digs at level 3,
// while 2 is refused with the alert.
bool SubmarineMovement::CanMove(Vec2 dir) {
    speed = vitals ? vitals->GetSpeed() : 1.0f;
    const float drill = vitals ? vitals->GetDrillUpgrade() : 1.0f;
    const int level = terrain ? terrain->level : 1;
    const int halfWidth = terrain ? terrain->halfWidth : 5;
    const bool up = dir == Vec2::Up();

    Vec3 p = gameObject().Position();
    RaycastHit hit = scene().Raycast({p.x, p.y}, dir, kRayLength);
    bool allowed = true;
    bool drillStep = false;
    if (hit) {
        if (hit.object->tag() == "Drillable" && !up && drill >= float(level)) {
            drillStep = true;
        } else {
            allowed = false;
            if (drill < float(level) && alert)
                alert->MakeAlert("Drill", "The rock is too hard. Needs better drill to continue",
                                 1);
        }
    }
    if (up && p.y == 0) allowed = false;
    // With halfWidth 5, a step right from x = 4 reaches 5, and the next one is refused.
    if (dir == Vec2::Right() && p.x >= float(halfWidth)) allowed = false;
    if (dir == Vec2::Left() && p.x <= float(-halfWidth)) allowed = false;
    if (vitals && vitals->dead) allowed = false;

    // Drilling starts only after every refusal has been checked, so a refused step leaves no
    // marked block or running drill animation.
    if (allowed && drillStep) {
        toDestroy = hit.object;
        toDestroy->Add<DrillTarget>().movement = this;
        speed = vitals ? vitals->GetDrillSpeed() : 0.3f;
        if (drillPrefab)
            drillInstance =
                &scene().Instantiate(drillPrefab, Vec3(positionToBe + dir), gameObject().rotationY);
        if (anim) {
            if (dir == Vec2::Left() || dir == Vec2::Right()) anim->SetBool("FrontDrill", true);
            if (dir == Vec2::Down()) anim->SetBool("DownDrill", true);
        }
    }
    return allowed;
}

void SubmarineMovement::UpdatePosition() {
    GameObject& o = gameObject();
    const float step = speed * Eng().time.deltaTime;
    Vec3 p = o.Position();
    if (positionToBe.x > p.x) p.x += step;
    if (positionToBe.x < p.x) p.x -= step;
    if (positionToBe.y > p.y) p.y += step;
    if (positionToBe.y < p.y) p.y -= step;
    o.SetPosition(p);

    // Less than one step away counts as arrived. With a step of 0.3 towards a cell 1 away, the
    // positions are 0.3, 0.6 and 0.9; the last leaves 0.1, so it snaps to 1. When the step is 0
    // this returns even at the target, as 0 >= 0.
    if (Distance(p, Vec3(positionToBe.x, positionToBe.y, 0)) >= step) return;
    o.SetPosition(Vec3(positionToBe.x, positionToBe.y, 0));
    if (!toDestroy || toDestroy->destroyed()) return;

    GameObject* block = toDestroy;
    if (auto* ore = block->Get<OreScript>()) ore->OnMined();
    if (sounds) sounds->SoundBreak();
    // Cleared before Destroy so that the block's DrillTarget no longer matches and does not report
    // a lost target. The ore is told and the position read first, while the block is still there.
    toDestroy = nullptr;
    const Vec3 at = block->Position();
    scene().Destroy(block);
    if (terrain) terrain->grid.ClearAt(at.x, at.y);
    EndDrill();
    if (vitals) vitals->hp -= 1.0f;
}

void SubmarineMovement::LoseDrillTarget() {
    toDestroy = nullptr;
    EndDrill();
}

void SubmarineMovement::EndDrill() {
    if (drillInstance) scene().Destroy(drillInstance);
    drillInstance = nullptr;
    if (anim) {
        anim->SetBool("FrontDrill", false);
        anim->SetBool("DownDrill", false);
    }
}

void SubmarineMovement::Bomb() {
    if (!vitals || vitals->bomb < 1) return;
    // Bombs drop only between steps, so they sit on a cell, and a refused call costs no bomb.
    if (!AtRest()) return;
    vitals->bomb -= 1;
    if (bombPrefab)
        scene().Instantiate(bombPrefab, gameObject().Position(), gameObject().rotationY);
}

void SubmarineMovement::CameraShake() {
    if (!camera) return;
    Random& rng = Eng().random;
    float dx = rng.Range(-kShake, kShake);
    float dy = rng.Range(-kShake, kShake);
    camera->localPosition = camera->localPosition + Vec3(dx, dy, 0);
}

void DrillTarget::OnDetach() {
    // The comparison ignores a mark on a block that is no longer the current target.
    if (movement && movement->toDestroy == &gameObject()) movement->LoseDrillTarget();
    movement = nullptr;
}

}  // namespace sd
