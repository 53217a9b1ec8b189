#include "ui/TextGlow.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/GlyphTextures.h"
#include "platform/Mat4.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "ui/Blur.h"

namespace Ovalisk::UI {

using Platform::Vec2;
using Platform::Vec4;

namespace {

// A wider blur only spreads the same faint edge further; it would also make the picture huge.
constexpr float MaxBlurPx = 256;
// Pixels of the glow picture's longer side that every GL ES 3.0 device can allocate.
constexpr float MaxSide = 2048;

// v within [lo, hi]; a value that is not a number at all counts as lo.
float Bounded(float v, float lo, float hi) {
    return v >= lo ? std::min(v, hi) : lo;
}

}  // namespace

TextGlow* TextGlow::Add(Platform::Node* owner, Platform::UIText* source, Vec4 color, float blur, Vec2 offset) {
    if (!owner) return nullptr;
    Platform::UIRect* rect = Platform::UIRect::Create(owner, NodeName);
    Platform::Node* node = rect->GetNode();
    node->SetAsFirstSibling();
    rect->SetAnchor({0.5f, 0.5f});
    rect->AnchoredPosition = {0, 0};
    auto* glow = node->AddComponent<TextGlow>();
    glow->Source = source;
    glow->_sourceNode = source ? source->GetNode()->Ref() : Platform::NodeRef();
    glow->Color = color;
    glow->BlurPx = blur;
    glow->Offset = offset;
    glow->_img = node->AddComponent<Platform::UIImage>();
    glow->_img->RaycastTarget = false;
    glow->_img->SetEnabled(false);
    return glow;
}

bool TextGlow::NeedsRender() const {
    if (!_rendered || !_rt) return true;
    if (Source->Text() != _last) return true;
    Vec4 c = Source->Color();
    float dr = c.X - _lastColor.X, dg = c.Y - _lastColor.Y, db = c.Z - _lastColor.Z, da = c.W - _lastColor.W;
    if (dr * dr + dg * dg + db * db + da * da >= 1e-10f) return true;
    return Source->Settings().FontSize != _lastSize;
}

// The first frame of a screen, the splash's above all, is not held up by pictures it does not
// show yet: a label rising in from nothing gets its glow on the frame it starts to appear.
bool TextGlow::Seen() const {
    for (const Platform::Node* n = GetNode(); n; n = n->Parent()) {
        const auto* group = n->GetComponent<Platform::UICanvasGroup>();
        if (group && group->IsLive() && !(group->Alpha > 0)) return false;
    }
    return true;
}

void TextGlow::LateUpdate(float) {
    if (!Source || !_sourceNode) return;
    if (NeedsRender() && Seen()) Rebuild();
    _img->SetColor(Color);
}

Platform::Material* TextGlow::Mask(std::string& error) {
    static std::unique_ptr<Platform::Material> mask;
    if (!mask) {
        std::shared_ptr<Platform::Shader> shader = Platform::Shader::Load(MaskShader, error);
        if (!shader) return nullptr;
        mask = std::make_unique<Platform::Material>(std::move(shader), MaskShader);
        mask->Blend = Platform::BlendMode::Premultiplied;
    }
    return mask.get();
}

void TextGlow::Rebuild() {
    _last = Source->Text();
    _lastColor = Source->Color();
    _lastSize = Source->Settings().FontSize;
    _rendered = true;
    Source->Rebuild();
    const Platform::TextLayoutResult& layout = Source->Layout();
    if (_last.empty() || !layout.HasInk || layout.Ink.Width <= 0) {
        _img->SetEnabled(false);
        return;
    }
    const Platform::TextRect& ink = layout.Ink;
    Vec2 c{ink.X + ink.Width * 0.5f, ink.Y + ink.Height * 0.5f};
    Vec2 e{ink.Width * 0.5f, ink.Height * 0.5f};
    const float blur = Bounded(BlurPx, 0, MaxBlurPx);
    // Three standard deviations and a few units more, so the blur fades out inside the picture.
    float m = 3 * blur / 2 + 4;
    Vec2 min{c.X - e.X - m, c.Y - e.Y - m};
    Vec2 max{c.X + e.X + m, c.Y + e.Y + m};
    Vec2 s = max - min;
    // A huge label gets a coarser picture rather than a texture no device can allocate.
    int tw = static_cast<int>(std::ceil(Bounded(s.X * Scale, 4, MaxSide)));
    int th = static_cast<int>(std::ceil(Bounded(s.Y * Scale, 4, MaxSide)));
    if (!_rt || _rt->Width() != tw || _rt->Height() != th) {
        _rt = Platform::RenderTarget::Create(tw, th, Platform::TextureFormat::RGBA8, _error);
        if (!_rt) return;
    }
    std::unique_ptr<Platform::RenderTarget> temp =
        Platform::RenderTarget::Create(tw, th, Platform::TextureFormat::RGBA8, _error);
    if (!temp || !DrawMask(*temp, min, max)) return;
    if (!Blur::Apply(temp->Color(), *_rt, blur * 0.25f, true, _error)) return;
    ++_renders;

    Platform::UIRect* rect = Platform::UIRect::Of(GetNode());
    rect->SetSize(s);
    rect->AnchoredPosition = {c.X + Offset.X, c.Y - Offset.Y};
    _img->SetTexture(_rt->Color());
    _img->SetUvRect({0, 0, 1, 1});
    _img->SetEnabled(true);
    _img->SetVerticesDirty();
    _img->SetMaterialDirty();
}

bool TextGlow::DrawMask(Platform::RenderTarget& target, Vec2 min, Vec2 max) {
    Platform::Material* mask = Mask(_error);
    if (!mask) return false;
    Platform::Font* font = Source->GetFont();
    // The label's pages may hold glyphs the GPU copy has not seen yet (the canvas sends them
    // only when it draws).
    for (int page = 0; font && page < font->Atlas().PageCount(); ++page) {
        Platform::GlyphTextures::Page(font->Atlas(), page);
    }
    // The outline reaches half its width beyond the letters' edge; in the atlas's stored values
    // (0..1 for the whole distance range, twice the spread) that is a quarter of the width.
    float dilate = Source->Effect().OutlineWidth > 0 ? Source->Effect().OutlineWidth * 0.25f : 0;
    mask->SetFloat("_Dilate", dilate);
    mask->SetFloat(Platform::GlyphTextures::SpreadUniform, font ? font->Padding() : 8.0f);
    // The top of the covered area goes to the texture's first row, the way images are stored,
    // so the picture shows upright on an image.
    Platform::Mat4 projection = Platform::Mat4::Orthographic(min.X, max.X, max.Y, min.Y, -1, 1);

    GLboolean blending = glIsEnabled(GL_BLEND);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    target.Bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (size_t i = 0; i < Source->SectionCount(); ++i) {
        Platform::UIGraphicSection section = Source->Section(i);
        if (!section.Vertices || !section.Mat || section.Vertices->VertexCount() == 0) continue;
        mask->SetTexture("_MainTex", section.Mat->GetTexture(Platform::GlyphTextures::AtlasUniform));
        if (!_cb.Upload(section.Vertices->Streams(), section.Vertices->Indices(), _error)) continue;
        mask->Bind(projection);
        _cb.Draw();
    }
    target.Unbind();
    mask->SetTexture("_MainTex", nullptr);
    if (!blending) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return true;
}

void TextGlow::OnDestroy() {
    _rt.reset();
    _cb.Clear();
}

}  // namespace Ovalisk::UI
