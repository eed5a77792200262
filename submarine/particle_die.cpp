#include "submarine/particle_die.h"

#include <algorithm>

namespace sd {

void ParticleDie::OnCreate() {
    part = gameObject().Get<ParticleSystem>();
}

void ParticleDie::OnFrame() {
    if (part && part->IsAlive()) return;
    for (GameObject* child : gameObject().children())
        if (auto* p = child->Get<ParticleSystem>(); p && p->IsAlive()) return;
    scene().Destroy(&gameObject());
}

void ParticleSprites::OnCreate() {
    part = gameObject().Get<ParticleSystem>();
}

void ParticleSprites::OnFrame() {
    if (!part) return;
    const auto& ps = part->particles();
    GameObject& self = gameObject();
    // The burst comes all at once, so the sprites are made in one go on the first frame.
    while (sprites_.size() < ps.size()) {
        GameObject& o = scene().Create("Particle", &self);
        auto& r = o.Add<SpriteRenderer>();
        r.sprite = sprite;
        r.SetLayer(sortingLayer);
        scene().Awake(o);
        sprites_.push_back(&r);
    }
    const Vec3 origin = self.Position();
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        SpriteRenderer* r = sprites_[i];
        const bool shown = i < ps.size();
        r->SetEnabled(shown);
        if (!shown) continue;
        const ParticleSystem::Particle& p = ps[i];
        r->gameObject().localPosition = p.pos - origin;
        r->size = {part->size, part->size};
        Color c = p.color;
        c.a *= p.life > 0 ? std::clamp(1 - p.age / p.life, 0.0f, 1.0f) : 0.0f;
        r->SetColor(c);
    }
}

void EffectSound::OnStart() {
    if (auto* a = gameObject().Get<AudioSource>()) a->Play();
}

}  // namespace sd
