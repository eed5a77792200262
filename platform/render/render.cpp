/*
 * Holds the state that drawing reads and the camera's coordinate maths. Sprite setters drop calls
 * that change nothing and otherwise end in Touch, which moves the scene's terrainVersion so that a
 * drawer knows its terrain list is stale. A particle burst takes two steps: Play sets a flag, and
 * the next OnFrame spawns from it and ages what is there.
 */
#include "platform/render/render.h"

#include <cmath>

#include "platform/core/engine.h"

namespace sd {

namespace {
// Indexed by SortingLayer value, so the order must match the enum.
constexpr const char* kLayerNames[] = {"Background", "Terrain", "Default", "Effects", "UI"};
}

int SortingLayerId(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (name == kLayerNames[i]) return i;
    return kLayerDefault;
}

const char* SortingLayerName(int id) {
    return id >= 0 && id < 5 ? kLayerNames[id] : "Default";
}

void SpriteRenderer::Touch() {
    if (layer_ == kLayerTerrain && awake_) ++scene().terrainVersion;
}

void SpriteRenderer::OnSceneAwake() {
    awake_ = true;
    scene().Register(layer_ == kLayerTerrain ? Reg::TerrainSprite : Reg::Sprite, this);
    Touch();
}

void SpriteRenderer::SetFlipX(bool f) {
    if (f == flipX) return;
    flipX = f;
    Touch();
}

void SpriteRenderer::SetSprite(Sprite s) {
    if (s == sprite) return;
    sprite = s;
    Touch();
}

void SpriteRenderer::SetColor(Color c) {
    if (c == color) return;
    color = c;
    Touch();
}

// Touch looks at layer_, so it runs on both sides of the change: the first call reports a sprite
// leaving the terrain, the last one a sprite joining it.
void SpriteRenderer::MoveToLayer(int layer) {
    Touch();
    layer_ = layer;
    if (awake_) scene().Register(layer_ == kLayerTerrain ? Reg::TerrainSprite : Reg::Sprite, this);
    Touch();
}

void SpriteRenderer::SetEnabled(bool on) {
    if (on == enabled) return;
    enabled = on;
    Touch();
}

// By default the half width is 10.6667 * 0.5625 = 6, so vp.x = 1 lands 6 units right of the
// camera.
Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    Vec3 c = gameObject().Position();
    float hh = orthographicSize, hw = orthographicSize * aspect;
    return {c.x + (vp.x - 0.5f) * 2 * hw, c.y + (vp.y - 0.5f) * 2 * hh, vp.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 c = gameObject().Position();
    float hh = orthographicSize, hw = orthographicSize * aspect;
    return {(w.x - c.x) / (2 * hw) + 0.5f, (w.y - c.y) / (2 * hh) + 0.5f, w.z};
}

void Animator::SetBool(std::string_view name, bool v) {
    for (auto& p : params_)
        if (p.first == name) {
            p.second = v;
            return;
        }
    params_.emplace_back(std::string(name), v);
}

bool Animator::GetBool(std::string_view name) const {
    for (auto& p : params_)
        if (p.first == name) return p.second;
    return false;
}

// The flag covers the time between Play and the next OnFrame, when the burst has no particles yet.
bool ParticleSystem::IsAlive() const {
    return emitting_ || !particles_.empty();
}

void ParticleSystem::Play() {
    emitting_ = true;
}

void ParticleSystem::OnStart() {
    if (playOnStart) Play();
}

void ParticleSystem::OnFrame() {
    float dt = Eng().time.deltaTime;
    Random& rng = Eng().random;
    if (emitting_) {
        emitting_ = false;
        Vec3 origin = gameObject().Position();
        // Clamped because a negative burst would become a huge size_t.
        particles_.reserve(std::size_t(std::max(0, burst)));
        for (int i = 0; i < burst; ++i) {
            float a = rng.Range(0.0f, 6.2831853f);
            float sp = speed * rng.Range(0.3f, 1.0f);
            float life = lifetime + rng.Range(-lifetimeJitter, lifetimeJitter) * lifetime;
            particles_.push_back({origin,
                                  {std::cos(a) * sp, std::sin(a) * sp, 0},
                                  0,
                                  std::max(0.05f, life),
                                  LerpColor(colorA, colorB, rng.Value())});
        }
    }
    // New particles also take a step in the frame that spawns them.
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= gravity * dt;
        p.pos = p.pos + p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace sd
