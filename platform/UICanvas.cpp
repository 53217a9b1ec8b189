#include "platform/UICanvas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/Shader.h"
#include "platform/UIBatcher.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIEventSystem.h"
#include "platform/UIGraphic.h"

namespace Ovalisk::Platform {

namespace {

// The canvas-space box around a node's rectangle (clips are axis-aligned).
RectF CanvasBounds(const Mat4& toCanvas, const RectF& r) {
    const Vec3 corners[4] = {
        {r.X, r.Y, 0}, {r.X + r.Width, r.Y, 0}, {r.X, r.Y + r.Height, 0}, {r.X + r.Width, r.Y + r.Height, 0}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& c : corners) {
        Vec3 p = toCanvas.TransformPoint(c);
        x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

UICanvas::UICanvas()
    : _events(std::make_unique<UIEventSystem>(*this)), _batcher(std::make_unique<UIBatcher>()) {}

UICanvas::~UICanvas() = default;

UICanvas* UICanvas::Create(Scene& scene, std::string name) {
    Node* node = scene.CreateNode(std::move(name));
    node->AddComponent<UIRect>();
    return node->AddComponent<UICanvas>();
}

void UICanvas::SetScreenSize(int width, int height) {
    _screen = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    if (_screen.X / _screen.Y >= WideAspect) {
        _reference = WideReference;
        _scale = _screen.Y / WideReference.Y;
    } else {
        _reference = NarrowReference;
        _scale = _screen.X / NarrowReference.X;
    }
    _size = {_screen.X / _scale, _screen.Y / _scale};
    if (UIRect* rect = UIRect::Of(GetNode())) {
        rect->AnchorMin = {0, 0};
        rect->AnchorMax = {0, 0};
        rect->Pivot = {0, 0};
        rect->AnchoredPosition = {0, 0};
        rect->SizeDelta = _size;
    }
}

Vec2 UICanvas::ScreenToCanvas(Vec2 screen) const {
    return {screen.X / _scale, (_screen.Y - screen.Y) / _scale};
}

Vec2 UICanvas::CanvasToScreen(Vec2 canvas) const {
    return {canvas.X * _scale, _screen.Y - canvas.Y * _scale};
}

std::shared_ptr<Texture> UICanvas::WhiteTexture() {
    static std::shared_ptr<Texture> white;
    if (!white) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white = Texture::FromPixels(1, 1, pixel);
    }
    return white;
}

const std::shared_ptr<Material>& UICanvas::DefaultMaterial() {
    if (!_defaultMaterial) {
        std::shared_ptr<Shader> shader = Shader::Load(DefaultShader, _error);
        if (shader) _defaultMaterial = std::make_shared<Material>(shader, DefaultShader);
    }
    return _defaultMaterial;
}

void UICanvas::Update(float) {
    if (_input) _events->Process(*_input);
}

void UICanvas::Walk(bool rebuild) {
    _items.clear();
    _clips.clear();
    _stack.clear();
    Node* root = GetNode();
    if (!root || !root->ActiveInHierarchy()) return;
    _stack.push_back({root, Mat4::Identity(), 1.0f, -1, true, true});
    while (!_stack.empty()) {
        WalkEntry e = _stack.back();
        _stack.pop_back();
        Node* n = e.N;
        if (n->IsDestroyed() || !n->ActiveSelf()) continue;
        UIRect* rect = UIRect::Of(n);
        if (!rect) continue;
        Mat4 toCanvas = n == root ? Mat4::Identity() : e.ToCanvas * rect->ApplyLayout();
        float alpha = e.Alpha;
        bool blocks = e.Blocks, interactable = e.Interactable;
        if (auto* group = n->GetComponent<UICanvasGroup>(); group && group->IsLive()) {
            alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
            blocks = blocks && group->BlocksRaycasts;
            interactable = interactable && group->Interactable;
        }
        for (UIGraphic* g = UIGraphic::FirstOn(n); g; g = g->NextOnNode()) {
            if (!g->IsLive()) continue;
            if (rebuild && g->Rebuild()) ++_stats.MeshesRebuilt;
            _items.push_back(
                {g, toCanvas, alpha, g->Maskable ? e.ClipIndex : -1, blocks, interactable, g->Version()});
        }
        int clip = e.ClipIndex;
        if (auto* c = n->GetComponent<UIClip>(); c && c->IsLive() && n != root) {
            RectF box = CanvasBounds(toCanvas, rect->Rect());
            if (clip >= 0) box = _clips[static_cast<size_t>(clip)].Intersect(box);
            _clips.push_back(box);
            clip = static_cast<int>(_clips.size()) - 1;
        }
        for (size_t i = n->ChildCount(); i-- > 0;) {
            _stack.push_back({n->Child(i), toCanvas, alpha, clip, blocks, interactable});
        }
    }
}

bool UICanvas::Gather(bool rebuild) {
    _previous.swap(_items);
    _previousClips.swap(_clips);
    Walk(rebuild);
    bool changed = _items != _previous || _clips != _previousClips;
    _composePending = _composePending || changed;
    return changed;
}

UIGraphic* UICanvas::Raycast(Vec2 point, bool* interactable) {
    // Touches need places, not vertices: nothing is rebuilt here (and no GL is needed).
    Gather(false);
    for (size_t i = _items.size(); i-- > 0;) {
        const Item& item = _items[i];
        if (!item.Graphic->RaycastTarget || !item.Blocks) continue;
        if (item.ClipIndex >= 0 && !_clips[static_cast<size_t>(item.ClipIndex)].Contains(point)) continue;
        const Mat4& m = item.ToCanvas;
        float det = m.At(0, 0) * m.At(1, 1) - m.At(0, 1) * m.At(1, 0);
        if (std::fabs(det) < 1e-12f) continue;
        Vec3 local = m.InverseAffine().TransformPoint({point.X, point.Y, 0});
        Vec2 p{local.X, local.Y};
        if (!item.Graphic->PixelAdjustedRect().Contains(p) || !item.Graphic->HitsAt(p)) continue;
        if (interactable) *interactable = item.Interactable;
        return item.Graphic;
    }
    return nullptr;
}

bool UICanvas::IsOverUI(Vec2 screenPoint) {
    return Raycast(ScreenToCanvas(screenPoint)) != nullptr;
}

void UICanvas::Render() {
    _stats = {};
    Refresh();
    _stats.Graphics = static_cast<int>(_items.size());
    const std::shared_ptr<Material>& fallback = DefaultMaterial();
    for (const Item& item : _items) {
        if (item.Alpha > 0) item.Graphic->BeforeDraw();
    }
    if (_composePending) {
        _batcher->Begin();
        for (const Item& item : _items) {
            if (item.Alpha <= 0) continue;
            if (item.ClipIndex >= 0) {
                const RectF& c = _clips[static_cast<size_t>(item.ClipIndex)];
                if (c.Width <= 0 || c.Height <= 0) continue;
            }
            for (size_t s = 0; s < item.Graphic->SectionCount(); ++s) {
                UIGraphicSection section = item.Graphic->Section(s);
                if (!section.Mat) {
                    // The default material always samples its main texture: plain white unless set.
                    section.Mat = fallback.get();
                    if (!section.MainTexture) section.MainTexture = WhiteTexture().get();
                }
                _batcher->Add(*item.Graphic, section, item.ToCanvas, item.Alpha, item.ClipIndex);
            }
        }
        if (!_batcher->Upload(_error)) return;
        _composePending = false;
        _stats.Recomposed = true;
    }
    _stats.Batches = static_cast<int>(_batcher->Count());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int vp[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    Mat4 viewProj = Mat4::Orthographic(0, _size.X, 0, _size.Y, -1, 1);
    _batcher->Draw(viewProj, _clips, _size, vp);
}

}  // namespace Ovalisk::Platform
