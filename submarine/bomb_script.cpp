/*
 * Counts a bomb's fuse down, then destroys the nearby blocks, clears their grid cells, shakes the
 * camera and removes the bomb. BombLook works beside it on the same object: it reads the fuse to
 * set its blink rate and calls back for the tick sound.
 */
#include "submarine/bomb_script.h"

#include "state/settings.h"
#include "submarine/submarine_movement.h"
#include "world/terrain_generator.h"

namespace sd {

namespace {
constexpr float kRadius = 1.5f;  // the cell, its four neighbours and its four diagonals
}

void BombScript::OnCreate() {
    audio = gameObject().Get<AudioSource>();
}

void BombScript::OnFrame() {
    time -= Eng().time.deltaTime;
    if (time > 0) return;
    const Vec3 at = gameObject().Position();
    LevelGrid* grid = nullptr;
    if (GameObject* g = scene().FindWithTag("Generator"))
        if (auto* t = g->Get<TerrainGenerator>()) grid = &t->grid;
    Clear("Drillable", at, grid);
    Clear("Ground", at, grid);
    if (effect) scene().Instantiate(effect, at, gameObject().rotationY);
    if (GameObject* player = scene().FindWithTag("Player"))
        if (auto* m = player->Get<SubmarineMovement>()) m->CameraShake();
    Vibrate(Eng(), 80);  // felt as well as seen, on a phone
    scene().Destroy(&gameObject());
}

void BombScript::Clear(const char* tag, Vec3 at, LevelGrid* grid) {
    scene().FindAllWithTag(tag, found_);
    for (GameObject* o : found_) {
        const Vec3 p = o->Position();
        // With blocks one unit apart, a diagonal neighbour at about 1.41 goes, while a block two
        // cells away stays.
        if (Distance(p, at) >= kRadius) continue;
        scene().Destroy(o);
        // The grid is updated along with the scene, so the cell does not stay filled after its
        // object is gone.
        if (grid) grid->ClearAt(p.x, p.y);
    }
}

void BombScript::PlayAudio() {
    if (audio) audio->Play();
}

void BombLook::OnCreate() {
    rend = gameObject().Get<SpriteRenderer>();
    bomb = gameObject().Get<BombScript>();
}

void BombLook::OnStart() {
    if (bomb) bomb->PlayAudio();
}

void BombLook::OnFrame() {
    const float dt = Eng().time.deltaTime;
    sinceTick_ += dt;
    sinceBlink_ += dt;
    if (sinceTick_ >= tickEvery) {
        // Subtracting keeps the leftover, so late frames do not slow the ticking: at 1.02 seconds
        // the next count starts from 0.02.
        sinceTick_ -= tickEvery;
        if (bomb) bomb->PlayAudio();
    }
    // Blink twice a second, four times in the last half second.
    const float blink = bomb && bomb->time < 0.5f ? 0.125f : 0.25f;
    if (sinceBlink_ >= blink) {
        sinceBlink_ = 0;
        frame_ ^= 1;
        if (rend) rend->SetSprite(frames[frame_]);
    }
}

}  // namespace sd
