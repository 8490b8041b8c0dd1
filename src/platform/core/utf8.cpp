// UTF-8 checks by the rules of RFC 3629: the shortest form only, no surrogates, nothing past U+10FFFF.
#include "platform/core/utf8.h"

namespace pv {

namespace {

// Walks text one sequence at a time: Utf8SequenceLength judges the bytes at an offset, and the
// other functions advance by its result, taking 0 as a malformed byte. Truncation repairs first,
// so its own walk never meets a 0.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

size_t Utf8SequenceLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    unsigned char c = byte(0);
    if (c < 0x80) return 1;
    size_t n = 0;
    // The second byte's range is narrowed for the first bytes that would allow overlong or out-of-range
    // forms.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 could only begin overlong forms, so the range starts at C2.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate.
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end is malformed; this also keeps the reads below inside the view.
    if (at + n > text.size()) return 0;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (!IsContinuation(byte(i))) return 0;
    return n;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            out += kReplacement;
            // Only one byte is skipped, so E2 82 at the end of the text becomes two replacement
            // characters.
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

std::string TruncateUtf8(std::string_view text, size_t maxBytes) {
    std::string valid = ToValidUtf8(text);
    if (valid.size() <= maxBytes) return valid;
    size_t end = 0;
    while (end < valid.size()) {
        size_t n = Utf8SequenceLength(valid, end);
        // For sequences of 1, 3 and 3 bytes, a limit of 6 cuts at 4.
        if (end + n > maxBytes) break;
        end += n;
    }
    valid.resize(end);
    return valid;
}

}  // namespace pv
