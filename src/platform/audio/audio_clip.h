// An audio clip: a name and its mono samples, with the mixer's copy when a device is open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"

struct Mix_Chunk;

namespace pv {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }

    // The device-format copy; made by the audio module when it has a device.
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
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
