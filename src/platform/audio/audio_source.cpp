// Audio sources: the assigned clip on a channel of its own, one-shots on any free channel.
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_module.h"
#include "platform/core/world.h"

namespace pv {

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip);
    f("volume", volume);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
}

AudioModule* AudioSource::module() const {
    return HasWorld() ? world().GetModule<AudioModule>() : nullptr;
}

void AudioSource::Awake() {
    if (AudioModule* m = module()) owner_ = m->NewOwnerId();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    Stop();
    if (AudioModule* m = module()) m->ReleaseChannel(channel_);
    channel_ = -1;
}

void AudioSource::Play() {
    AudioModule* m = module();
    if (!m || !clip) return;
    if (channel_ < 0) channel_ = m->AcquireChannel();
    m->HaltChannel(channel_);
    m->PlayOnChannel(channel_, clip, volume, loop, owner_);
    playing_ = true;
    // A looping source is the music; every other play is an effect.
    world().events().Emit(loop ? "music" : "sound", {{"clip", clip->name}});
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    AudioModule* m = module();
    if (!m || !c) return;
    m->PlayOnChannel(-1, c, volume * volumeScale, false, owner_);
    world().events().Emit("sound", {{"clip", c->name}});
}

void AudioSource::Stop() {
    playing_ = false;
    if (AudioModule* m = module()) m->HaltOwned(owner_);
}

bool AudioSource::isPlaying() const {
    AudioModule* m = module();
    if (m && m->hasDevice()) return m->ChannelPlaying(channel_);
    return playing_ && loop;
}

}  // namespace pv
