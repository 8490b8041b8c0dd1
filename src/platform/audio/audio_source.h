// An audio source: an assigned clip with volume and looping, and one-shots that overlap on it.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace pv {

class AudioModule;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

    // Plays the assigned clip from the start (replacing its previous play).
    void Play();
    // Plays `c` once, overlapping whatever this source plays; the assigned clip stays.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
    // Stops the assigned clip and every one-shot of this source.
    void Stop();
    bool isPlaying() const;

private:
    AudioModule* module() const;
    int owner_ = 0;
    int channel_ = -1;
    bool playing_ = false;  // without a device: the assigned clip was started and not stopped
};

}  // namespace pv
