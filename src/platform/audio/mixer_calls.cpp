// The SDL_mixer functions the audio module calls, forwarded to the library opened on the first call (see
// platform/core/deferred_library.h): a run without an audio device never loads the mixer and its codecs.
// Without the library the device does not open and the game runs silently, as without a sound card.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/deferred_library.h"

#ifndef PV_MIXER_SONAME
#define PV_MIXER_SONAME "libSDL2_mixer-2.0.so.0"
#endif

namespace {

pv::DeferredLibrary& Mixer() {
    static pv::DeferredLibrary lib(PV_MIXER_SONAME);
    return lib;
}

}  // namespace

extern "C" {

int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                        int allowed_changes) {
    static auto* fn = reinterpret_cast<decltype(&::Mix_OpenAudioDevice)>(Mixer().Find("Mix_OpenAudioDevice"));
    if (!fn) {
        SDL_SetError("%s", Mixer().error().c_str());
        return -1;
    }
    return fn(frequency, format, channels, chunksize, device, allowed_changes);
}

// The calls below follow an opened device, so the library is there; without it they do nothing.
int Mix_AllocateChannels(int numchans) {
    PV_DEFERRED_CALL(Mixer(), Mix_AllocateChannels, 0, numchans);
}
int Mix_ReserveChannels(int num) {
    PV_DEFERRED_CALL(Mixer(), Mix_ReserveChannels, 0, num);
}
Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    PV_DEFERRED_CALL(Mixer(), Mix_QuickLoad_RAW, nullptr, mem, len);
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
    PV_DEFERRED_CALL(Mixer(), Mix_FreeChunk, void(), chunk);
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    PV_DEFERRED_CALL(Mixer(), Mix_PlayChannel, -1, channel, chunk, loops);
}
int Mix_Volume(int channel, int volume) {
    PV_DEFERRED_CALL(Mixer(), Mix_Volume, 0, channel, volume);
}
int Mix_HaltChannel(int channel) {
    PV_DEFERRED_CALL(Mixer(), Mix_HaltChannel, 0, channel);
}
void Mix_Pause(int channel) {
    PV_DEFERRED_CALL(Mixer(), Mix_Pause, void(), channel);
}
void Mix_Resume(int channel) {
    PV_DEFERRED_CALL(Mixer(), Mix_Resume, void(), channel);
}
int Mix_Playing(int channel) {
    PV_DEFERRED_CALL(Mixer(), Mix_Playing, 0, channel);
}
void Mix_CloseAudio(void) {
    PV_DEFERRED_CALL(Mixer(), Mix_CloseAudio, void());
}

}  // extern "C"
