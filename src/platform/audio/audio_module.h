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
    // `openDevice` false (headless runs, tests) keeps the game silent. Every clip is registered by name at
    // once, but its samples are made only when it is first played on an open device.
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

    // Makes the clip's samples when a device is open and they are not made yet. A long clip (the music) is
    // made on a worker thread: false until it is ready, and the plays asked for meanwhile start then.
    bool Prepare(const AudioClipPtr& clip);

    // Mixer channels, used by the audio sources. Channel -1 means "no device" or "any free channel".
    int PlayOnChannel(int channel, const AudioClipPtr& clip, float volume, bool loop, int owner);
    void HaltOwned(int owner);
    void HaltChannel(int channel);
    bool ChannelPlaying(int channel) const;
    int AcquireChannel();  // a channel of its own for a source's assigned clip
    void ReleaseChannel(int channel);
    int NewOwnerId() { return nextOwner_++; }

private:
    struct PendingPlay {
        AudioClipPtr clip;
        int channel;
        float volume;
        bool loop;
        int owner;
    };
    void Finish(const AudioClipPtr& clip, std::vector<int16_t> pcm);

    World& world_;
    bool device_ = false;
    bool paused_ = false;
    std::map<std::string, AudioClipPtr> clips_;
    std::vector<int> owners_;         // owner of each mixer channel (0: none)
    std::vector<bool> reservedUsed_;  // reserved channels handed to sources
    std::vector<PendingPlay> pending_;  // plays waiting for their clip to be made
    int nextOwner_ = 1;
};

}  // namespace pv
