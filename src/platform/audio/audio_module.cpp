// The mixer device, clip registry, lazy clip making and channel bookkeeping over SDL_mixer.
#include "platform/audio/audio_module.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/clip_synth.h"
#include "platform/core/log.h"

namespace pv {
namespace {

// Keeps the mixer behind a registry of named clips, so callers use the same calls with or without
// a device. A play enters at PlayOnChannel, which asks Prepare for samples: short clips are made
// on the spot, while a long one goes to a worker and its play waits in pending_. Finish then
// attaches the samples and sends the waiting plays back through PlayOnChannel. owners_ links
// channels to sources, which is how HaltOwned finds what to stop.
constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kReserved = 4;  // channels kept for sources' assigned clips (music and looped effects)

}  // namespace

// The body runs before the members are destroyed, so pcm still exists while the chunk pointing
// into it is freed. The chunk does not own those samples.
AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

AudioModule::AudioModule(World& world, bool openDevice) : world_(world) {
    if (openDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogInfo(Format("audio: no audio device ({}); the game runs silently", SDL_GetError()));
        } else if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            LogInfo(Format("audio: no audio device ({}); the game runs silently", Mix_GetError()));
            // Balances the successful init above; with device_ left false, the destructor returns
            // before its own quit call.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            device_ = true;
            Mix_AllocateChannels(kChannels);
            // Takes channels 0 to 3 out of the mixer's search for a free one, so a play on -1
            // lands on 4 to 31 and cannot occupy a source's own channel.
            Mix_ReserveChannels(kReserved);
        }
    }
    owners_.assign(kChannels, 0);
    reservedUsed_.assign(kReserved, false);
    for (const std::string& name : SynthClipNames()) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = kRate;
        AddClip(std::move(clip));
    }
}

AudioModule::~AudioModule() {
    pending_.clear();
    if (!device_) return;
    Mix_HaltChannel(-1);
    // Chunks must go before the device closes.
    for (auto& [name, clip] : clips_)
        if (clip->chunk) {
            Mix_FreeChunk(clip->chunk);
            // Clips are shared and may outlive the module; a pointer left here would be freed
            // again by ~AudioClip.
            clip->chunk = nullptr;
        }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Mono samples to the device's 16-bit stereo.
std::vector<int16_t> ToDeviceFormat(const std::vector<float>& mono) {
    std::vector<int16_t> pcm(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) {
        // Clamping first keeps the product within 16 bits: 1.5 gives 32767, 0.5 gives 16383 and -1
        // gives -32767.
        auto v = static_cast<int16_t>(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f);
        pcm[2 * i] = pcm[2 * i + 1] = v;
    }
    return pcm;
}

}  // namespace

// False covers both "not yet" and "cannot be made"; PlayOnChannel tells them apart by the clip's
// making flag.
bool AudioModule::Prepare(const AudioClipPtr& clip) {
    if (!device_ || !clip) return false;
    if (clip->chunk) return true;
    if (clip->making) return false;
    const std::string name = clip->name;
    const int rate = clip->sampleRate;
    if (SynthClipIsLong(name)) {
        clip->making = true;
        // The worker uses only copied values and its own buffers; the clip's fields change later,
        // in Finish. The samples travel by shared pointer because a std::function must be
        // copyable.
        world_.scheduler().RunInBackground([this, clip, name, rate]() -> std::function<void()> {
            std::vector<float> mono;
            SynthesizeClip(name, rate, mono);
            auto pcm = std::make_shared<std::vector<int16_t>>(ToDeviceFormat(mono));
            // Back on the main thread, inside a frame of this module's world.
            return [this, clip, pcm] { Finish(clip, std::move(*pcm)); };
        });
        return false;
    }
    std::vector<float> mono;
    if (!SynthesizeClip(name, rate, mono)) return false;
    Finish(clip, ToDeviceFormat(mono));
    return clip->chunk != nullptr;
}

void AudioModule::Finish(const AudioClipPtr& clip, std::vector<int16_t> pcm) {
    // Cleared before the early return, so a clip that got no samples can be tried again.
    clip->making = false;
    if (!device_ || clip->chunk || pcm.empty()) return;
    clip->pcm = std::move(pcm);
    // The length is in bytes, and the samples are not copied, so pcm must not be resized while the
    // chunk exists. One second is 88200 values, or 176400 bytes.
    clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->pcm.data()),
                                    static_cast<Uint32>(clip->pcm.size() * sizeof(int16_t)));
    std::vector<PendingPlay> due;
    // Due plays are moved out before any starts, because PlayOnChannel may itself change pending_.
    std::erase_if(pending_, [&](PendingPlay& p) {
        if (p.clip != clip) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (const PendingPlay& p : due)
        PlayOnChannel(p.channel, p.clip, p.volume, p.loop, p.owner);
}

AudioClipPtr AudioModule::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioModule::AddClip(AudioClipPtr clip) {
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

int AudioModule::PlayOnChannel(int channel, const AudioClipPtr& clip, float volume, bool loop, int owner) {
    if (!device_ || !clip) return -1;
    if (!Prepare(clip)) {
        if (!clip->making) return -1;  // a clip nobody can make
        // A later play on the same channel replaces this one, as it would a playing clip.
        if (channel >= 0) std::erase_if(pending_, [channel](const PendingPlay& p) { return p.channel == channel; });
        pending_.push_back({clip, channel, volume, loop, owner});
        // For a waiting play this is the requested channel, so a one-shot gets -1 here although it
        // is queued.
        return channel;
    }
    int ch = Mix_PlayChannel(channel, clip->chunk, loop ? -1 : 0);
    if (ch < 0) return -1;
    // The channel is known only once the play has started, so its volume follows; 0.5 becomes 64
    // of 128.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (ch < static_cast<int>(owners_.size())) owners_[ch] = owner;
    // SetPaused only reached the channels playing at that moment, so a play started during the
    // pause must be held here.
    if (paused_) Mix_Pause(ch);
    return ch;
}

// Waiting plays are dropped too, or a stopped source would start sounding once its clip was ready.
void AudioModule::HaltOwned(int owner) {
    std::erase_if(pending_, [owner](const PendingPlay& p) { return p.owner == owner; });
    if (!device_) return;
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] == owner) {
            Mix_HaltChannel(static_cast<int>(ch));
            owners_[ch] = 0;
        }
}

void AudioModule::HaltChannel(int channel) {
    // To the mixer -1 means every channel, so a source without a channel would silence all the
    // others.
    if (channel < 0) return;
    std::erase_if(pending_, [channel](const PendingPlay& p) { return p.channel == channel; });
    if (device_) Mix_HaltChannel(channel);
}

// A play still waiting for its samples counts as playing.
bool AudioModule::ChannelPlaying(int channel) const {
    if (!device_ || channel < 0) return false;
    for (const PendingPlay& p : pending_)
        if (p.channel == channel) return true;
    return Mix_Playing(channel);
}

// With all four taken the result is -1, and the source's play then goes to any free channel.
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

// A JSON null is a valid empty clip, while an unknown name leaves v null and fails with an error.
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
