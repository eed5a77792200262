/*
 * Records every request, even one without a clip, before passing clips numbered 0 or more to the
 * engine's sink.
 */
#include "platform/audio/audio.h"

#include "platform/core/engine.h"

namespace sd {

void AudioSource::Play() {
    ++playCount;
    lastClip = clip;
    lastVolume = volume;
    if (clip >= 0) Eng().audio.Play(this, clip, volume);
}

void AudioSource::PlayOneShot(ClipId c, float vol) {
    ++playCount;
    lastClip = c;
    lastVolume = vol;
    if (c >= 0) Eng().audio.PlayOneShot(c, vol);
}

}  // namespace sd
