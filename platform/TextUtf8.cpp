/*
 * Converts text between UTF-8 bytes and code points. Decoding takes the expected length from the
 * lead byte, gathers six bits from each continuation byte and checks the finished value before
 * storing it; encoding turns down the same surrogates and too large values. Neither direction
 * reports a failure: bad input becomes Replacement and the loop goes on.
 */
#include "platform/TextUtf8.h"

namespace Ovalisk::Platform {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could start only overlong two-byte forms, and F5 and above only values past
    // U+10FFFF, so these leads fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::u32string TextUtf8::Decode(std::string_view utf8) {
    std::u32string out;
    Decode(utf8, out);
    return out;
}

void TextUtf8::Decode(std::string_view utf8, std::u32string& out) {
    out.clear();
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = SequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0 || i + length > utf8.size()) {
            // Consume the lead and any continuation bytes that follow it as one bad character.
            ++i;
            while (length != 0 && i < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i]))) ++i;
            out.push_back(Replacement);
            continue;
        }
        // Keeps the payload bits of the lead: five, four or three for lengths 2, 3 and 4. For E2
        // 82 AC, cp starts as 0x2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = lead & (0xFF >> (length + 1));
        int taken = 1;
        for (; taken < length; ++taken) {
            const auto b = static_cast<unsigned char>(utf8[i + taken]);
            if (!IsContinuation(b)) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Only the bytes that matched are consumed, so the byte that broke the sequence is read
        // again as a possible lead.
        if (taken < length) {
            out.push_back(Replacement);
            i += taken;
            continue;
        }
        // Overlong two-byte forms cannot get here, as SequenceLength refuses their leads.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        out.push_back(overlong || surrogate || cp > 0x10FFFF ? Replacement : cp);
        i += length;
    }
}

std::string TextUtf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace Ovalisk::Platform
