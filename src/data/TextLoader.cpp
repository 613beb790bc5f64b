/*
 * Turns raw file bytes into UTF-8 text kept in _data. loadData passes the bytes to decode, which
 * picks the encoding from a leading byte-order mark: marked UTF-16 is converted, and everything
 * else has to be well-formed UTF-8 already. Failures come back as an empty optional with an error
 * text, which loadData logs before it returns false. _data is assigned only after decoding
 * succeeds, so a failed load leaves the earlier text in place.
 */
#include "data/TextLoader.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "platform/log.h"
#include "platform/utf8.h"

namespace rf {
namespace {

// char may be signed, so without the cast a byte such as 0xEF could compare as negative and miss
// the range tests.
unsigned char byteAt(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// The offset of the first byte that is not part of well-formed UTF-8 (overlong forms, surrogates
// and code points above U+10FFFF included), or nothing when all of `s` is well formed.
std::optional<size_t> firstInvalidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = byteAt(s, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            // E0 9F would be an overlong form of U+07DF, and ED A0 would start the surrogates at
            // U+D800.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        // i + extra is the sequence's last byte, so this must come before the reads below: E2 82
        // at the end of the data gives 0 + 2 >= 2.
        if (i + extra >= s.size()) return i;  // truncated sequence
        if (byteAt(s, i + 1) < lo || byteAt(s, i + 1) > hi) return i;
        for (size_t k = 2; k <= extra; ++k) {
            if ((byteAt(s, i + k) & 0xC0) != 0x80) return i;
        }
        i += extra + 1;
    }
    return std::nullopt;
}

// UTF-16 code units (after the byte-order mark) to UTF-8; `error` tells what was wrong.
std::optional<std::string> utf16ToUtf8(std::string_view s, bool bigEndian, std::string& error) {
    if (s.size() % 2 != 0) {
        error = "UTF-16 text has an odd number of bytes";
        return std::nullopt;
    }
    auto unit = [&](size_t i) -> uint32_t {
        const uint32_t a = byteAt(s, i), b = byteAt(s, i + 1);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // At the end of the data next becomes 0, which fails the low-surrogate test like a
            // wrong follower does.
            const uint32_t next = i + 2 < s.size() ? unit(i + 2) : 0;
            if (next < 0xDC00 || next > 0xDFFF) {
                error = "unpaired UTF-16 surrogate at byte " + std::to_string(i + 2);
                return std::nullopt;
            }
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            error = "unpaired UTF-16 surrogate at byte " + std::to_string(i + 2);
            return std::nullopt;
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::optional<std::string> decode(std::string_view bytes, std::string& error) {
    size_t mark = 0;
    if (bytes.size() >= 3 && byteAt(bytes, 0) == 0xEF && byteAt(bytes, 1) == 0xBB &&
        byteAt(bytes, 2) == 0xBF) {
        mark = 3;
        bytes.remove_prefix(mark);
    } else if (bytes.size() >= 2 && byteAt(bytes, 0) == 0xFE && byteAt(bytes, 1) == 0xFF) {
        return utf16ToUtf8(bytes.substr(2), true, error);
    } else if (bytes.size() >= 2 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xFE) {
        return utf16ToUtf8(bytes.substr(2), false, error);
    }
    // Empty input, or a mark alone, passes and yields an empty string, which counts as success.
    if (auto bad = firstInvalidUtf8(bytes)) {
        // Offsets count from the start of the data, mark included, as a hex viewer shows them.
        error = "invalid UTF-8 at byte " + std::to_string(*bad + mark);
        return std::nullopt;
    }
    return std::string(bytes);
}

}  // namespace

TextLoader::TextLoader() {
    _basename = "";
}

bool TextLoader::loadData(std::string_view bytes) {
    std::string error;
    try {
        if (std::optional<std::string> text = decode(bytes, error)) {
            _data = std::move(*text);
            return true;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    PlatformLog::error("[TextLoader] load data error : " + error);
    return false;
}

}  // namespace rf
