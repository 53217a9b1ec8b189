/*
 * Keeps the GPU copies in one process-wide map keyed by atlas id and page index, and brings a copy
 * up to date at the moment it is asked for. Texture and material requests both pass through Sync
 * first, so neither returns a stale page. After Release the next request builds texture, shader
 * and material anew.
 */
#include "platform/GlyphTextures.h"

#include "platform/Font.h"

namespace Ovalisk::Platform {

std::map<std::pair<uint64_t, int>, GlyphTextures::Entry>& GlyphTextures::Entries() {
    static std::map<std::pair<uint64_t, int>, Entry> entries;
    return entries;
}

std::shared_ptr<Shader>& GlyphTextures::TextShader() {
    static std::shared_ptr<Shader> shader;
    return shader;
}

GlyphTextures::Entry* GlyphTextures::Sync(GlyphAtlas& atlas, int page) {
    if (page < 0 || page >= atlas.PageCount()) return nullptr;
    const GlyphAtlasPage& pixels = atlas.Page(page);
    Entry& entry = Entries()[{atlas.Id(), page}];
    if (!entry.Tex) {
        entry.Tex = Texture::Create(pixels.Size, pixels.Size, TextureFormat::R8);
        // The entry stays in the map without a texture, so the next call tries again.
        if (!entry.Tex) return nullptr;
        entry.Tex->Update(0, 0, pixels.Size, pixels.Size, pixels.Pixels);
    } else if (entry.Version != pixels.Version && pixels.DirtyBottom > pixels.DirtyTop) {
        // Rows lie end to end, so the changed band is one slice: rows 10 to 13 of a 1024-texel
        // page start at byte 10240 and take 4096 bytes.
        const size_t offset = static_cast<size_t>(pixels.DirtyTop) * pixels.Size;
        const size_t length = static_cast<size_t>(pixels.DirtyBottom - pixels.DirtyTop) * pixels.Size;
        entry.Tex->Update(0, pixels.DirtyTop, pixels.Size, pixels.DirtyBottom - pixels.DirtyTop,
                          std::span<const uint8_t>(pixels.Pixels).subspan(offset, length));
    }
    entry.Version = pixels.Version;
    atlas.MarkUploaded(page);
    return &entry;
}

std::shared_ptr<Texture> GlyphTextures::Page(GlyphAtlas& atlas, int page) {
    Entry* entry = Sync(atlas, page);
    return entry != nullptr ? entry->Tex : nullptr;
}

std::shared_ptr<Material> GlyphTextures::MaterialFor(GlyphAtlas& atlas, int page, std::string& error) {
    Entry* entry = Sync(atlas, page);
    if (entry == nullptr) {
        error = "glyph atlas page " + std::to_string(page) + " does not exist";
        return nullptr;
    }
    if (entry->Mat) return entry->Mat;
    std::shared_ptr<Shader>& shader = TextShader();
    if (!shader) shader = Shader::Load(ShaderName, error);
    if (!shader) return nullptr;
    entry->Mat = std::make_shared<Material>(shader, "Text");
    entry->Mat->Blend = BlendMode::Premultiplied;
    // This is the texture object Sync updates in place, so a cached material shows later glyphs
    // without being changed.
    entry->Mat->SetTexture(AtlasUniform, entry->Tex);
    entry->Mat->SetFloat(SpreadUniform, static_cast<float>(Font::Spread));
    return entry->Mat;
}

void GlyphTextures::Release() {
    Entries().clear();
    TextShader().reset();
}

}  // namespace Ovalisk::Platform
