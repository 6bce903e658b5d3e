// UTF-8 checks for texts that come from outside (peers, typed fields): a
// well-formed sequence is one of RFC 3629's (no overlong forms, no
// surrogates, nothing above U+10FFFF).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

// Bytes of the well-formed sequence at text[at], or 0 when none starts there.
inline size_t SequenceAt(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < n) return 0;
    if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return n;
}

inline bool IsValid(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t n = SequenceAt(text, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

// The text with every byte that starts no well-formed sequence replaced.
inline std::string Replaced(std::string_view text, char replacement = '?') {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t n = SequenceAt(text, at);
        if (n == 0) {
            out.push_back(replacement);
            ++at;
            continue;
        }
        out.append(text.substr(at, n));
        at += n;
    }
    return out;
}

// The longest length of at most max bytes that splits no sequence of the text.
inline size_t CutPoint(std::string_view text, size_t max) {
    if (text.size() <= max) return text.size();
    size_t n = max;
    // Back over continuation bytes to the start of the sequence the cut falls in.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80 && max - n < 3) --n;
    if ((static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) return max;  // not UTF-8 there: a byte cut
    return n;
}

}  // namespace utf8
