// Registration of the audio components and installation of the audio module.
#include "platform/audio/register.h"

#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"

namespace pv {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Add<AudioSource>("AudioSource");
}

void InstallAudio(World& world, const PlatformConfig& config) {
    if (!world.GetModule<AudioModule>()) world.AddModule<AudioModule>(world, !config.headless);
}

}  // namespace pv
