// The game's sounds, made by code when first needed: every clip is a few voices with soft envelopes.
#pragma once

#include <string>
#include <vector>

namespace pv {

// The clip names this synthesiser knows, in a stable order.
const std::vector<std::string>& SynthClipNames();
// Clips that take long enough to make that the mixer makes them off the main thread (the music loop).
bool SynthClipIsLong(const std::string& name);
// Mono samples in -1..1 at `sampleRate`; false for a name it does not know. Safe on any thread.
bool SynthesizeClip(const std::string& name, int sampleRate, std::vector<float>& out);

}  // namespace pv
