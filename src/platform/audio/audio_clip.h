// An audio clip: a name, and once it is first played on an open device, its samples in the mixer's format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"

struct Mix_Chunk;

namespace pv {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;

    // The only copy of the samples: 16-bit stereo, what the device plays; the chunk points into it.
    // Both stay empty while no device is open, and until the clip is first asked for.
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
    bool making = false;  // being made on a worker thread
    ~AudioClip();
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Clip fields name a clip of the audio module ("Star"); an unknown name is a load error.
template <>
struct FieldTraits<AudioClipPtr> {
    static void ToJson(nlohmann::json& j, const AudioClipPtr& v) {
        if (v)
            j = v->name;
        else
            j = nullptr;
    }
    static bool FromJson(AudioClipPtr& v, const nlohmann::json& j, RefResolver& r, std::string& error);
    static void Remap(AudioClipPtr&, const RemapTable&) {}
};

}  // namespace pv
