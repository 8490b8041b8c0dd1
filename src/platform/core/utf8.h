// UTF-8 text from outside (data files, remote settings, stored values): checking, repairing, cutting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pv {

// Length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes there are not one (overlong
// forms, surrogates and values beyond U+10FFFF count as malformed).
size_t Utf8SequenceLength(std::string_view text, size_t at);

bool IsValidUtf8(std::string_view text);

// The text with every malformed byte replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

// At most `maxBytes` bytes of the text, cut only between whole characters (the text itself is
// repaired first).
std::string TruncateUtf8(std::string_view text, size_t maxBytes);

}  // namespace pv
