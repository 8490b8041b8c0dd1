// The mixer device, clip registry and channel bookkeeping over SDL_mixer.
#include "platform/audio/audio_module.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/clip_synth.h"
#include "platform/core/log.h"

namespace pv {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kReserved = 4;  // channels kept for sources' assigned clips (music and looped effects)

}  // namespace

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

AudioModule::AudioModule(World& world, bool openDevice) : world_(world) {
    if (openDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogInfo(Format("audio: no audio device ({}); the game runs silently", SDL_GetError()));
        } else if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            LogInfo(Format("audio: no audio device ({}); the game runs silently", Mix_GetError()));
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            device_ = true;
            Mix_AllocateChannels(kChannels);
            Mix_ReserveChannels(kReserved);
        }
    }
    owners_.assign(kChannels, 0);
    reservedUsed_.assign(kReserved, false);
    for (const std::string& name : SynthClipNames()) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = kRate;
        SynthesizeClip(name, kRate, clip->samples);
        AddClip(std::move(clip));
    }
}

AudioModule::~AudioModule() {
    if (!device_) return;
    Mix_HaltChannel(-1);
    // Chunks must go before the device closes.
    for (auto& [name, clip] : clips_)
        if (clip->chunk) {
            Mix_FreeChunk(clip->chunk);
            clip->chunk = nullptr;
        }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioModule::PrepareChunk(AudioClip& clip) {
    if (!device_ || clip.chunk) return;
    clip.pcm.resize(clip.samples.size() * 2);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        auto v = static_cast<int16_t>(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f);
        clip.pcm[2 * i] = clip.pcm[2 * i + 1] = v;
    }
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()),
                                   static_cast<Uint32>(clip.pcm.size() * sizeof(int16_t)));
}

AudioClipPtr AudioModule::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioModule::AddClip(AudioClipPtr clip) {
    PrepareChunk(*clip);
    clips_[clip->name] = std::move(clip);
}

void AudioModule::SetPaused(bool paused) {
    paused_ = paused;
    if (!device_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int AudioModule::PlayOnChannel(int channel, const AudioClip& clip, float volume, bool loop, int owner) {
    if (!device_ || !clip.chunk) return -1;
    int ch = Mix_PlayChannel(channel, clip.chunk, loop ? -1 : 0);
    if (ch < 0) return -1;
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (ch < static_cast<int>(owners_.size())) owners_[ch] = owner;
    if (paused_) Mix_Pause(ch);
    return ch;
}

void AudioModule::HaltOwned(int owner) {
    if (!device_) return;
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] == owner) {
            Mix_HaltChannel(static_cast<int>(ch));
            owners_[ch] = 0;
        }
}

void AudioModule::HaltChannel(int channel) {
    if (device_ && channel >= 0) Mix_HaltChannel(channel);
}

bool AudioModule::ChannelPlaying(int channel) const {
    return device_ && channel >= 0 && Mix_Playing(channel);
}

int AudioModule::AcquireChannel() {
    for (int i = 0; i < kReserved; ++i)
        if (!reservedUsed_[i]) {
            reservedUsed_[i] = true;
            return i;
        }
    return -1;
}

void AudioModule::ReleaseChannel(int channel) {
    if (channel >= 0 && channel < kReserved) reservedUsed_[channel] = false;
}

bool FieldTraits<AudioClipPtr>::FromJson(AudioClipPtr& v, const nlohmann::json& j, RefResolver& r,
                                         std::string& error) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) {
        error = "expected a clip name";
        return false;
    }
    World* w = r.GetWorld();
    AudioModule* m = w ? w->GetModule<AudioModule>() : nullptr;
    if (!m) {
        error = "audio is not installed in this world";
        return false;
    }
    v = m->FindClip(j.get<std::string>());
    if (!v) error = "no clip '" + j.get<std::string>() + "'";
    return v != nullptr;
}

}  // namespace pv
