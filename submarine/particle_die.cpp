/*
 * Each frame this checks whether the object's own particle system or one on a direct child is
 * alive, and destroys the object when none is.
 */
#include "submarine/particle_die.h"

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

void EffectSound::OnStart() {
    if (auto* a = gameObject().Get<AudioSource>()) a->Play();
}

}  // namespace sd
