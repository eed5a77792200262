/*
 * Each effect is a one-shot on the object's own audio source; without a source the calls do
 * nothing.
 */
#include "submarine/submarine_sounds.h"

namespace sd {

void SubmarineSounds::OnCreate() {
    audio = gameObject().Get<AudioSource>();
}

void SubmarineSounds::SoundBubble() {
    if (audio) audio->PlayOneShot(bubble, Eng().random.Range(0.0f, 1.0f));
}

void SubmarineSounds::SoundBreak() {
    if (audio) audio->PlayOneShot(breaking, 1.0f);
}

void SubmarineSounds::SoundDrill() {
    if (audio) audio->PlayOneShot(drill, 1.0f);
}

}  // namespace sd
