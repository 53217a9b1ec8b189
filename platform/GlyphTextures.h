#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/GlyphAtlas.h"
#include "platform/Material.h"
#include "platform/Texture.h"

namespace Ovalisk::Platform {

// The GPU side of the glyph atlases: one single-channel texture per atlas page, sent again
// (only the rows that changed) whenever glyphs were added, and one material per page that draws
// text meshes with the "Text" shader. Shared by every text of the process; needs the GL context
// current. A texel value v (0..1 as sampled) holds the signed distance to the nearest outline,
// (v * 255 - 128) / 128 * Font::Spread atlas texels, positive inside the glyph.
class GlyphTextures {
public:
    // The page's texture, up to date with the atlas. nullptr for a page the atlas does not have.
    static std::shared_ptr<Texture> Page(GlyphAtlas& atlas, int page);
    // The text material of the page (premultiplied blending). nullptr and a message when the
    // "Text" shader cannot be loaded or the page does not exist.
    static std::shared_ptr<Material> MaterialFor(GlyphAtlas& atlas, int page, std::string& error);
    // Drops every texture and material, for a GL context that is going away.
    static void Release();

    static constexpr const char* ShaderName = "Text";
    static constexpr const char* AtlasUniform = "uAtlas";
    static constexpr const char* SpreadUniform = "uSpread";

private:
    struct Entry {
        std::shared_ptr<Texture> Tex;
        std::shared_ptr<Material> Mat;
        uint32_t Version = 0;
    };
    static Entry* Sync(GlyphAtlas& atlas, int page);
    static std::map<std::pair<uint64_t, int>, Entry>& Entries();
    static std::shared_ptr<Shader>& TextShader();
};

}  // namespace Ovalisk::Platform
