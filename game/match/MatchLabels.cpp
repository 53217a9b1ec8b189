/*
 * Keeps a list of the enabled text layers and draws each in three passes: labels below the back
 * shapes, the shapes, then labels above them. Labels are made by NewText and changed through the
 * returned reference. Sync must run after such changes and before SubmitAll, which only submits
 * meshes already built.
 */
#include "game/match/MatchLabels.h"

#include <algorithm>
#include <string>

#include "game/draw/Theme.h"
#include "game/draw/VectorBatch.h"
#include "platform/FontLibrary.h"
#include "platform/Mat4.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/TextMeshBuilder.h"

namespace Ovalisk::Game {

namespace {

// Maps each byte to 0 to 1, so 128 becomes about 0.502.
Platform::Vec4 ToRgba(uint32_t c) {
    return {Theme::R(c) / 255.0f, Theme::G(c) / 255.0f, Theme::B(c) / 255.0f, Theme::Alpha(c) / 255.0f};
}

}  // namespace

void MatchLabels::Label::SetColor(Platform::Vec4 c) {
    if (c == Color) return;
    // A fading label takes its outline and shadow with it, or they would linger as a dark smudge.
    if (c.W != Color.W) {
        // Fading starts from the stored full-strength Effect, so repeated calls do not compound:
        // an outline alpha of 0.8 at label alpha 0.5 gives 0.4 each time.
        Platform::TextEffect faded = Effect;
        faded.OutlineColor.W *= c.W;
        faded.UnderlayColor.W *= c.W;
        Text.SetEffect(faded);
    }
    Color = c;
    Text.SetColors(Platform::TextColors::Solid(c));
}

MatchLabels* MatchLabels::Create(std::string_view name, Platform::Node& parent) {
    Platform::Node* node = parent.GetScene().CreateNode(std::string(name), &parent);
    return node->AddComponent<MatchLabels>();
}

std::vector<MatchLabels*>& MatchLabels::Live() {
    static std::vector<MatchLabels*> live;
    return live;
}

MatchLabels::~MatchLabels() {
    // A layer freed with its scene skips OnDisable; it must not stay listed.
    auto& live = Live();
    // Does nothing when OnDisable has already removed the layer.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void MatchLabels::Awake() {
    // Sync and SubmitAll dereference this mesh unchecked, so it has to exist before either runs.
    _backMesh = std::make_unique<Platform::Mesh>();
}

void MatchLabels::OnEnable() {
    Live().push_back(this);
}

void MatchLabels::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

MatchLabels::Label& MatchLabels::NewText(std::string_view font, float size, uint32_t color,
                                         const Platform::TextEffect& effect) {
    auto label = std::make_unique<Label>();
    std::string error;
    label->Text.SetFont(Platform::FontLibrary::Shared().Get(font, error));
    Platform::TextLayoutSettings s;
    s.FontSize = size;
    s.AlignH = Platform::TextAlignH::Center;
    s.AlignV = Platform::TextAlignV::Middle;
    s.Wrap = false;
    // The box is centred on the origin, so scaling grows the text around its anchor. Size 20 gives
    // y from -14 to 14.
    s.Rect = {-120, -0.7f * size, 240, 1.4f * size};
    label->Text.SetSettings(s);
    label->Effect = effect;
    // No real colour equals this, so the SetColor call below passes both of its comparisons and
    // writes colour and effect. Effect must be set before it.
    label->Color = {-1, -1, -1, -1};
    label->SetColor(ToRgba(color));
    _labels.push_back(std::move(label));
    // Labels are held by pointer, so this reference survives later growth of the list.
    return *_labels.back();
}

bool MatchLabels::Warm(Label& label, std::string_view sample, std::string_view text) {
    label.Text.SetText(sample);
    std::string error;
    bool ok = label.Text.Sync(error);
    if (text.empty()) return ok;
    label.Text.SetText(text);
    // Sync stands on the left so that the real text is built even if the sample failed.
    return label.Text.Sync(error) && ok;
}

void MatchLabels::Clear() {
    _labels.clear();
    Back.Clear();
}

bool MatchLabels::Sync() {
    bool ok = Back.WriteTo(*_backMesh);
    std::string error;
    for (auto& label : _labels) {
        // Hidden labels are skipped and catch up in the first Sync after they are shown. One
        // failure does not stop the rest.
        if (label->Visible && !label->Text.Sync(error)) ok = false;
    }
    return ok;
}

void MatchLabels::SubmitAll(Platform::Renderer& renderer) {
    for (MatchLabels* layer : Live()) {
        const Platform::Mat4 world = layer->GetNode()->WorldMatrix();
        layer->SubmitLabels(renderer, world, false);
        if (layer->_backMesh->IndexCount() > 0) {
            // Without the shared material the shapes are left out, but both label passes still
            // run.
            if (Platform::Material* material = VectorBatch::SharedMaterial())
                renderer.Submit(*layer->_backMesh, *material, world, SortingOrder);
        }
        layer->SubmitLabels(renderer, world, true);
    }
}

void MatchLabels::SubmitLabels(Platform::Renderer& renderer, const Platform::Mat4& world,
                               bool overBack) const {
    for (const auto& label : _labels) {
        if (!label->Visible || label->OverBack != overBack || label->Text.Mesh().Empty()) continue;
        // Scales first, then moves to Pos, then applies the layer's transform: at Pos (10, 5) and
        // Scale 2, the text point (3, 0) lands on (16, 5) in the layer.
        const Platform::Mat4 model =
            world * Platform::Mat4::Trs({label->Pos.X, label->Pos.Y, 0}, 0, {label->Scale, label->Scale, 1});
        label->Text.Mesh().Submit(renderer, model, SortingOrder);
    }
}

}  // namespace Ovalisk::Game
