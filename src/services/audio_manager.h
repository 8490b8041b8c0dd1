// The game's audio player: sound effects and the background music by clip name, honouring the player's
// sound and music switches. The first manager created stays in charge.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class AudioManager : public Component {
public:
    static inline Ref<AudioManager> Instance;

    // --- scene-set fields
    std::vector<AudioClipPtr> audioClips;
    Ref<AudioSource> audioSound;
    Ref<AudioSource> audioMusic;
    int _loop = 0;

    void Fields(FieldVisitor& f) override;
    void Awake() override;

    void PlaySound(const std::string& clipName, int loopTimes, float soundVolume);
    void PlayMusic(const std::string& clipName);
    void StopMusic();
    void StopSound();
    // The first clip of audioClips whose name equals `soundName` ignoring letter case; null if none.
    AudioClipPtr GetClip(const std::string& soundName) const;
};

}  // namespace pv
