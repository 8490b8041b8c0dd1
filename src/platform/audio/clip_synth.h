// The game's sounds, made by code at start-up: every clip is a few voices with soft envelopes.
#pragma once

#include <string>
#include <vector>

namespace pv {

// The clip names this synthesiser knows, in a stable order.
const std::vector<std::string>& SynthClipNames();
// Mono samples in -1..1 at `sampleRate`; false for a name it does not know.
bool SynthesizeClip(const std::string& name, int sampleRate, std::vector<float>& out);

}  // namespace pv
