#pragma once

#include <string>
#include <string_view>

namespace Ovalisk::Platform {

// UTF-8 to code points for text drawing. Texts come from design documents and save data, so a
// damaged byte must not derail the rest of the string: every malformed sequence (stray
// continuation byte, truncated sequence, overlong form, surrogate, value past U+10FFFF) becomes
// one U+FFFD and decoding resumes at the next byte that can start a character.
class TextUtf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;

    static std::u32string Decode(std::string_view utf8);
    // The same into `out`, replacing its contents but keeping its storage.
    static void Decode(std::string_view utf8, std::u32string& out);
    static std::string Encode(std::u32string_view text);
};

}  // namespace Ovalisk::Platform
