// The audio module: the mixer device (when there is one), the clips by name, channels and the global pause.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"

namespace pv {

class AudioModule : public WorldModule {
public:
    // `openDevice` false (headless runs, tests) keeps the game silent; clips are made either way.
    AudioModule(World& world, bool openDevice);
    ~AudioModule() override;

    bool hasDevice() const { return device_; }
    World& world() { return world_; }

    AudioClipPtr FindClip(const std::string& name) const;  // exact name; null when missing
    void AddClip(AudioClipPtr clip);
    const std::map<std::string, AudioClipPtr>& clips() const { return clips_; }

    // Pauses and resumes everything that plays (the app going to the background).
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Mixer channels, used by the audio sources. Channel -1 means "no device".
    int PlayOnChannel(int channel, const AudioClip& clip, float volume, bool loop, int owner);
    void HaltOwned(int owner);
    void HaltChannel(int channel);
    bool ChannelPlaying(int channel) const;
    int AcquireChannel();  // a channel of its own for a source's assigned clip
    void ReleaseChannel(int channel);
    int NewOwnerId() { return nextOwner_++; }

private:
    void PrepareChunk(AudioClip& clip);

    World& world_;
    bool device_ = false;
    bool paused_ = false;
    std::map<std::string, AudioClipPtr> clips_;
    std::vector<int> owners_;         // owner of each mixer channel (0: none)
    std::vector<bool> reservedUsed_;  // reserved channels handed to sources
    int nextOwner_ = 1;
};

}  // namespace pv
