// AudioManager: clip lookup, the sound and music rules and the single-instance rule.
#include "services/audio_manager.h"

#include <cctype>

#include "platform/core/world.h"
#include "progress/pref_manager.h"

namespace pv {
namespace {

// Plays sound effects and music by clip name through two scene-assigned sources. A play request
// reads the player's switch and the source first, then resolves the name through GetClip, and does
// nothing when a step fails. Awake claims the shared instance and starts the music, so the scene
// fields must be filled before it runs. The two stop methods ignore the switches.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Equal lengths keep b[i] in range. The casts matter because std::tolower is undefined for
    // negative values other than EOF, which a plain char may hold for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Without a profile (tools, some tests) both switches count as on.
bool SoundOn() {
    return !PrefManager::pref || PrefManager::pref->Sound();
}
bool MusicOn() {
    return !PrefManager::pref || PrefManager::pref->Music();
}

}  // namespace

void AudioManager::Fields(FieldVisitor& f) {
    f("audioClips", audioClips);
    f("audioSound", audioSound);
    f("audioMusic", audioMusic);
}

void AudioManager::Awake() {
    // A later copy removes its whole game object and returns before it could start the music
    // again.
    if (Instance && Instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    Instance.Reset(this);
    PlayMusic("Music");
}

AudioClipPtr AudioManager::GetClip(const std::string& soundName) const {
    for (const AudioClipPtr& c : audioClips)
        if (c && SameIgnoringCase(c->name, soundName)) return c;
    return nullptr;
}

void AudioManager::PlaySound(const std::string& clipName, int loopTimes, float soundVolume) {
    if (!SoundOn() || !audioSound) return;
    // The assigned clip (a looped request) blocks requests of the very same name.
    if (audioSound->clip && audioSound->clip->name == clipName) return;
    AudioClipPtr clip = GetClip(clipName);
    if (!clip) return;
    // Set only once the clip is found, so an unknown name leaves the source's volume alone.
    audioSound->volume = soundVolume;
    if (loopTimes < 2) {
        audioSound->PlayOneShot(clip);
        return;
    }
    _loop = 0;
    audioSound->clip = clip;
}

void AudioManager::PlayMusic(const std::string& clipName) {
    if (!MusicOn() || !audioMusic) return;
    AudioClipPtr clip = GetClip(clipName);
    if (!clip) return;
    audioMusic->clip = clip;
    audioMusic->Play();
}

void AudioManager::StopMusic() {
    if (audioMusic) audioMusic->Stop();
}

void AudioManager::StopSound() {
    if (audioSound) audioSound->Stop();
}

}  // namespace pv
