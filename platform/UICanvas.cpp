/*
 * Lays out a tree of UI nodes, finds what a touch hits and draws the result. A walk over the tree
 * fills _items and _clips in drawing order, and both Raycast and Render work from these lists.
 * Render then compares them with what was last drawn, splits the items into still and changing
 * runs, and keeps long still runs as pictures in layers. The other runs are drawn from batches
 * that are composed again only when something changed. History, runs and layers refer to items by
 * index, so Track has to move them along when items come or go.
 */
#include "platform/UICanvas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>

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
    // Any corner can end up outermost once the node is turned or mirrored, so all four are
    // transformed.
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

// Bits, because one class can be several of these at once.
enum PartKind : uint8_t { RectPart = 1, GroupPart = 2, ClipPart = 4, GraphicPart = 8 };

// Which of the parts the walk looks for a component's class is. Found with dynamic_cast once
// per class: the walk meets every component of the UI each frame, and a dynamic_cast that fails
// compares type names all the way up the class tree.
uint8_t KindsOf(Component& c) {
    // One list per thread needs no lock. It grows by one entry for each new class met, so the
    // linear search stays short.
    thread_local std::vector<std::pair<const std::type_info*, uint8_t>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, kinds] : known) {
        if (t == type) return kinds;
    }
    const uint8_t kinds = (dynamic_cast<UIRect*>(&c) ? RectPart : 0) | (dynamic_cast<UICanvasGroup*>(&c) ? GroupPart : 0) |
                          (dynamic_cast<UIClip*>(&c) ? ClipPart : 0) | (dynamic_cast<UIGraphic*>(&c) ? GraphicPart : 0);
    known.emplace_back(type, kinds);
    return kinds;
}

// A node's parts as GetComponent finds them (the first of each kind not destroyed), in one look
// at its components.
struct NodeParts {
    UIRect* Rect = nullptr;
    UICanvasGroup* Group = nullptr;
    UIClip* Clip = nullptr;
    UIGraphic* Graphic = nullptr;
};

NodeParts PartsOf(const Node& n) {
    NodeParts parts;
    for (size_t i = 0; i < n.ComponentCount(); ++i) {
        Component* c = n.ComponentAt(i);
        if (c->IsDestroyed()) continue;
        const uint8_t kinds = KindsOf(*c);
        // The static_cast is enough here, as KindsOf has already established that the object's
        // class has this base.
        if ((kinds & RectPart) && !parts.Rect) parts.Rect = static_cast<UIRect*>(c);
        if ((kinds & GroupPart) && !parts.Group) parts.Group = static_cast<UICanvasGroup*>(c);
        if ((kinds & ClipPart) && !parts.Clip) parts.Clip = static_cast<UIClip*>(c);
        if ((kinds & GraphicPart) && !parts.Graphic) parts.Graphic = static_cast<UIGraphic*>(c);
    }
    return parts;
}

// Puts `value` at `at` of a list the walk refills in place, noting whether it differs from what
// the last walk left there: a still screen rewrites nothing and is compared as it is walked.
template <typename T>
void Refill(std::vector<T>& list, size_t at, const T& value, bool& changed) {
    // `at` is at most the list's size, because the walk fills positions in order from 0. Entries
    // left over from a longer last walk are not seen here; Walk finds those by comparing counts.
    if (at < list.size()) {
        if (list[at] == value) return;
        list[at] = value;
    } else {
        list.push_back(value);
    }
    changed = true;
}

// parent * n.LocalMatrix(). An unturned node (nearly every one) needs neither the sine and cosine
// nor the two products of the full transform: its matrix is a scale and a translation, and
// multiplying by it term by term in the full product's order gives the same values.
Mat4 Placed(const Mat4& parent, const Node& n) {
    // Matrices are stored by column, with the translation in elements 12 to 14. For a parent with
    // scale 2 and x offset 10, a child at x 5 with scale 3 gets scale 6 and offset 2 * 5 + 10 =
    // 20.
    if (n.LocalRotation != 0) return parent * n.LocalMatrix();
    const Vec3 t = n.LocalPosition, s = n.LocalScale;
    const float* p = parent.M;
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        r.M[row] = p[row] * s.X;
        r.M[4 + row] = p[4 + row] * s.Y;
        r.M[8 + row] = p[8 + row] * s.Z;
        r.M[12 + row] = p[row] * t.X + p[4 + row] * t.Y + p[8 + row] * t.Z + p[12 + row];
    }
    return r;
}

}  // namespace

UICanvas::UICanvas()
    : _events(std::make_unique<UIEventSystem>(*this)), _batcher(std::make_unique<UIBatcher>()) {}

// Defined here, where UIEventSystem and UIBatcher are complete types, as unique_ptr needs in order
// to delete them.
UICanvas::~UICanvas() = default;

UICanvas* UICanvas::Create(Scene& scene, std::string name) {
    Node* node = scene.CreateNode(std::move(name));
    // Without a UIRect on its node, WalkFrom would skip the root and the canvas would stay empty.
    node->AddComponent<UIRect>();
    return node->AddComponent<UICanvas>();
}

void UICanvas::SetScreenSize(int width, int height) {
    // At least 1 by 1, so that neither the aspect nor the scale divides by zero.
    _screen = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    // A wide screen fixes the canvas height and lets its width follow; a narrow one fixes the
    // width instead. Were WideReference.Y 1000, a wide screen of 2400 by 1200 would get scale 1.2
    // and a canvas of 2000 by 1000 units.
    if (_screen.X / _screen.Y >= WideAspect) {
        _reference = WideReference;
        _scale = _screen.Y / WideReference.Y;
    } else {
        _reference = NarrowReference;
        _scale = _screen.X / NarrowReference.X;
    }
    _size = {_screen.X / _scale, _screen.Y / _scale};
    // With both anchors on the same point, SizeDelta is the size itself, so the root's rectangle
    // runs from 0, 0 to the canvas size.
    if (UIRect* rect = UIRect::Of(GetNode())) {
        rect->AnchorMin = {0, 0};
        rect->AnchorMax = {0, 0};
        rect->Pivot = {0, 0};
        rect->AnchoredPosition = {0, 0};
        rect->SizeDelta = _size;
    }
}

// Screen y runs down from the top and canvas y up from the bottom. With scale 1.2 and a screen
// 1200 high, the point 600, 300 becomes 500, 750.
Vec2 UICanvas::ScreenToCanvas(Vec2 screen) const {
    return {screen.X / _scale, (_screen.Y - screen.Y) / _scale};
}

Vec2 UICanvas::CanvasToScreen(Vec2 canvas) const {
    return {canvas.X * _scale, _screen.Y - canvas.Y * _scale};
}

// One texel shared by all canvases. The first call creates it and so needs a current GL context.
std::shared_ptr<Texture> UICanvas::WhiteTexture() {
    static std::shared_ptr<Texture> white;
    if (!white) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white = Texture::FromPixels(1, 1, pixel);
    }
    return white;
}

// The result can be null: a failed load leaves its message in _error and is tried again on the
// next call. The reference is to the member, so it stays good as long as the canvas.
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

bool UICanvas::Walk(bool rebuild) {
    bool changed = false;
    size_t items = 0, clips = 0;
    _stack.clear();
    Node* root = GetNode();
    if (root && root->ActiveInHierarchy()) WalkFrom(*root, rebuild, items, clips, changed);
    // Catches a list that only got shorter: if 5 items became 3 and those 3 are equal, Refill
    // noted no change. The resizes below then cut off the leftovers.
    changed = changed || items != _items.size() || clips != _clips.size();
    _items.resize(items);
    _clips.resize(clips);
    return changed;
}

// Walks depth first with an explicit stack. What a node inherits (matrix, parent rectangle, alpha,
// clip and the two input flags) travels in its entry, so a node is complete when popped.
void UICanvas::WalkFrom(Node& root, bool rebuild, size_t& items, size_t& clips, bool& changed) {
    UIRect* rootRect = UIRect::Of(&root);
    // Each node is laid out inside its parent's rectangle, handed down the walk, so that no node
    // climbs the tree to find it.
    _stack.push_back(
        {&root, Mat4::Identity(), rootRect ? rootRect->ParentRect() : RectF{}, 1.0f, -1, true, true});
    while (!_stack.empty()) {
        WalkEntry e = _stack.back();
        _stack.pop_back();
        Node* n = e.N;
        // Skipping a node here also skips its whole subtree, because its children are never
        // pushed. That is why ActiveSelf is enough without asking the parents.
        if (n->IsDestroyed() || !n->ActiveSelf()) continue;
        const NodeParts parts = PartsOf(*n);
        UIRect* rect = parts.Rect;
        if (!rect) continue;
        Mat4 toCanvas = Mat4::Identity();
        // The root keeps the identity, since its own space is canvas space.
        if (n != &root) {
            // As UIRect::ApplyLayout lays the node out.
            const Vec2 at = rect->PivotIn(e.ParentRect);
            n->LocalPosition = {at.X, at.Y, 0};
            toCanvas = Placed(e.ToCanvas, *n);
        }
        const RectF own = rect->RectIn(e.ParentRect);
        float alpha = e.Alpha;
        bool blocks = e.Blocks, interactable = e.Interactable;
        if (UICanvasGroup* group = parts.Group; group && group->IsLive()) {
            // Nested groups multiply, so 0.5 inside 0.5 shows at 0.25, while the two flags below
            // can only be switched off on the way down. The node's own graphics are affected too,
            // as they are added afterwards.
            alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
            blocks = blocks && group->BlocksRaycasts;
            interactable = interactable && group->Interactable;
        }
        for (UIGraphic* g = parts.Graphic; g; g = g->NextOnNode()) {
            if (!g->IsLive()) continue;
            // Has to run before Version is read for the item, so that the item carries the number
            // that holds after the rebuild.
            if (rebuild && g->Rebuild(own)) ++_stats.MeshesRebuilt;
            Refill(_items, items++,
                   {g, toCanvas, alpha, g->Maskable ? e.ClipIndex : -1, blocks, interactable, g->Version()}, changed);
        }
        int clip = e.ClipIndex;
        // Comes after the node's own graphics, so a clip affects only its descendants. A clip on
        // the root is ignored.
        if (UIClip* c = parts.Clip; c && c->IsLive() && n != &root) {
            RectF box = CanvasBounds(toCanvas, own);
            // The enclosing clip was refilled earlier in this same walk, so its entry is current.
            // Intersecting here means an item needs only one clip index, however deep the nesting.
            if (clip >= 0) box = _clips[static_cast<size_t>(clip)].Intersect(box);
            clip = static_cast<int>(clips);
            Refill(_clips, clips++, box, changed);
        }
        // Pushed last to first, so the first child is popped first and its subtree comes before
        // its siblings. This gives the drawing order in which later siblings lie on top.
        for (size_t i = n->ChildCount(); i-- > 0;) {
            _stack.push_back({n->Child(i), toCanvas, own, alpha, clip, blocks, interactable});
        }
    }
}

// The two flags stay set until Render deals with them. A walk made for a touch between frames
// already overwrites the lists, so Render's walk would find no difference and the change would not
// be drawn.
bool UICanvas::Gather(bool rebuild) {
    const bool changed = Walk(rebuild);
    _composePending = _composePending || changed;
    _untracked = _untracked || changed;
    return changed;
}

UIGraphic* UICanvas::Raycast(Vec2 point, bool* interactable) {
    // Touches need places, not vertices: nothing is rebuilt here (and no GL is needed).
    Gather(false);
    // Backwards, because the item drawn last lies on top.
    for (size_t i = _items.size(); i-- > 0;) {
        const Item& item = _items[i];
        if (!item.Graphic->RaycastTarget || !item.Blocks) continue;
        if (item.ClipIndex >= 0 && !_clips[static_cast<size_t>(item.ClipIndex)].Contains(point)) continue;
        const Mat4& m = item.ToCanvas;
        float det = m.At(0, 0) * m.At(1, 1) - m.At(0, 1) * m.At(1, 0);
        // A graphic scaled to nothing has no inverse and cannot be hit.
        if (std::fabs(det) < 1e-12f) continue;
        Vec3 local = m.InverseAffine().TransformPoint({point.X, point.Y, 0});
        Vec2 p{local.X, local.Y};
        if (!item.Graphic->PixelAdjustedRect().Contains(p) || !item.Graphic->HitsAt(p)) continue;
        // Written only on a hit. A graphic that is not interactable is still returned, and so
        // covers what lies behind it.
        if (interactable) *interactable = item.Interactable;
        return item.Graphic;
    }
    return nullptr;
}

bool UICanvas::IsOverUI(Vec2 screenPoint) {
    return Raycast(ScreenToCanvas(screenPoint)) != nullptr;
}

void UICanvas::SetCaching(bool on) {
    _caching = on;
    if (!on) DropLayers();
}

// Assigning an empty Layer releases its target, material and quad; RenderLayer creates them again
// when Target is null.
void UICanvas::DropLayers() {
    for (Layer& layer : _layers) layer = Layer{};
}

// Brings _history, _drawn and the layers' index ranges in line with the current items. A history
// notes the frame of an item's last change and how many frames it had been still before that. On
// return, _history has one entry per item at the same index.
void UICanvas::Track() {
    ++_frame;
    // A still screen: every graphic as it was drawn, every history as it was.
    if (!_untracked) return;
    _untracked = false;
    if (_items == _drawn && _clips == _drawnClips) return;
    const size_t n = _items.size(), m = _drawn.size();
    // A graphic that appears or goes away shifts the ones after it; they keep their history.
    size_t head = 0;
    while (head < n && head < m && _items[head].Graphic == _drawn[head].Graphic) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && _items[n - 1 - tail].Graphic == _drawn[m - 1 - tail].Graphic)
        ++tail;
    // Starts every item as changed in this frame; the loop replaces this for those that were drawn
    // unchanged.
    _shifted.assign(n, {_frame, 0});
    for (size_t i = 0; i < n; ++i) {
        // Maps an item to its old index, with m for none. If A B C D becomes A X B C D, head is 1
        // and tail 3, so B at index 2 maps to 2 + 4 - 5 = 1 and X has no old index.
        const size_t before = i < head ? i : i >= n - tail ? i + m - n : m;
        if (before >= m) continue;
        const History& was = _history[before];
        const int clip = _items[i].ClipIndex;
        // An item holds only the index of its clip, so the rectangle itself is compared too:
        // moving it changes the pixels of an otherwise equal item.
        const bool sameClip =
            clip < 0 || (static_cast<size_t>(clip) < _drawnClips.size() &&
                         _clips[static_cast<size_t>(clip)] == _drawnClips[static_cast<size_t>(clip)]);
        if (sameClip && _items[i] == _drawn[before]) {
            _shifted[i] = was;
        } else {
            // The count of still frames between two changes: changed in frame 10 and again in
            // frame 15, it was still for 4.
            _shifted[i].StillBefore = _frame - was.ChangedAt - 1;
        }
    }
    for (Layer& layer : _layers) {
        // A layer before the altered stretch keeps its range, one behind it shifts with its items,
        // and one that overlaps the stretch no longer matches them.
        if (layer.Last <= head) continue;
        if (layer.First >= m - tail) {
            layer.First = layer.First + n - m;
            layer.Last = layer.Last + n - m;
        } else {
            layer.Valid = false;
        }
    }
    _history.swap(_shifted);
    _drawn = _items;
    _drawnClips = _clips;
}

namespace {

// Run.Layer while the runs are planned: a run of still items long enough for a layer, and one
// of those chosen for a layer.
constexpr int Candidate = -2;
constexpr int Picked = -3;

}  // namespace

// Splits the items into runs that cover them all in order without gaps, each either given a layer
// or drawn directly with Layer below 0. Needs the histories that Track has just updated.
void UICanvas::Plan() {
    _plan.clear();
    const size_t n = _items.size();
    if (!_caching || _layerWidth < 1 || _layerHeight < 1) {
        if (n > 0) _plan.push_back({0, n});
        return;
    }
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && Settled(j) == Settled(i)) ++j;
        // A still run that is too short gets no layer and can merge with its neighbours below.
        _plan.push_back({i, j, Settled(i) && j - i >= MinLayerItems ? Candidate : -1});
        i = j;
    }
    PickLayers();
    // Runs without a layer next to each other draw as one.
    size_t out = 0;
    for (const Run& run : _plan) {
        // Merges in place, as `out` never passes the run being read. Were MinLayerItems 4, the
        // runs 0-2 still, 2-3 changing and 3-20 still would become 0-3 direct and 3-20 in a layer.
        if (out > 0 && run.Layer < 0 && _plan[out - 1].Layer < 0) {
            _plan[out - 1].Last = run.Last;
        } else {
            _plan[out++] = run;
        }
    }
    _plan.resize(out);
}

void UICanvas::PickLayers() {
    // The longest runs get the layers.
    for (size_t k = 0; k < MaxLayers; ++k) {
        Run* best = nullptr;
        for (Run& run : _plan) {
            if (run.Layer == Candidate && (!best || run.Last - run.First > best->Last - best->First))
                best = &run;
        }
        if (!best) break;
        best->Layer = Picked;
    }
    bool taken[MaxLayers] = {};
    // Runs that a layer already shows claim it first. Handing out layers in a single pass could
    // give a new run the picture a later run still needs, and force both to be drawn again.
    for (Run& run : _plan) {
        if (run.Layer == Candidate) run.Layer = -1;
        if (run.Layer != Picked) continue;
        for (size_t k = 0; k < MaxLayers; ++k) {
            const Layer& layer = _layers[k];
            if (taken[k] || !layer.Valid || layer.First != run.First || layer.Last != run.Last ||
                !Holds(layer, run.First, run.Last))
                continue;
            run.Layer = static_cast<int>(k);
            taken[k] = true;
            break;
        }
    }
    for (Run& run : _plan) {
        if (run.Layer != Picked) continue;
        // A free index is certain to exist, since at most MaxLayers runs were picked and each
        // takes one.
        size_t k = 0;
        while (taken[k]) ++k;
        taken[k] = true;
        // The old picture belongs to other items, so RenderLayer has to redraw it; its target is
        // reused.
        _layers[k].Valid = false;
        run.Layer = static_cast<int>(k);
    }
}

bool UICanvas::Settled(size_t item) const {
    const History& h = _history[item];
    // An item has to stay still longer than it did before its last change. One that changes every
    // 30 frames has StillBefore 29 and needs 30, which it never reaches unless SettleFramesAtMost
    // is lower, so a blinking item does not keep spoiling a layer.
    return _frame - h.ChangedAt >= std::clamp(h.StillBefore + 1, SettleFrames, SettleFramesAtMost);
}

bool UICanvas::Holds(const Layer& layer, size_t first, size_t last) const {
    for (size_t i = first; i < last; ++i) {
        // A change in the very frame the layer was drawn is already in its picture, hence the
        // strict comparison.
        if (_history[i].ChangedAt > layer.Frame) return false;
    }
    return true;
}

void UICanvas::Compose() {
    const std::shared_ptr<Material>& fallback = DefaultMaterial();
    _batcher->Begin();
    for (Run& run : _runs) {
        // Keeps a batch from spanning two runs, so that FirstBatch to LastBatch belongs to this
        // run alone. A run that is already shown ends up with an empty range.
        _batcher->Break();
        run.FirstBatch = _batcher->Count();
        for (size_t i = run.First; i < run.Last && !Shown(run); ++i) {
            const Item& item = _items[i];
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
        run.LastBatch = _batcher->Count();
    }
}

// Draws the run's composed batches into its layer and builds the quad that shows it. On failure it
// returns false with the layer still not valid, and Render draws the same batches directly.
bool UICanvas::RenderLayer(Run& run, const Mat4& viewProj) {
    Layer& layer = _layers[static_cast<size_t>(run.Layer)];
    if (!layer.Target) {
        const std::shared_ptr<Material>& base = DefaultMaterial();
        if (!base) return false;
        layer.Target = RenderTarget::Create(_layerWidth, _layerHeight, TextureFormat::RGBA8, _error);
        if (!layer.Target) return false;
        // The layer holds colour already multiplied by coverage, as blending into a cleared
        // target leaves it.
        layer.Mat = std::make_unique<Material>(base->GetShader(), "UI Layer");
        layer.Mat->Blend = BlendMode::Premultiplied;
        layer.Mat->SetTexture(UIGraphic::MainTextureUniform, layer.Target->Color());
        layer.Quad = std::make_unique<Mesh>();
    }
    // The clear colour is shared GL state, so it is put back once the layer is cleared and drawn.
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    layer.Target->Bind();
    // glClear obeys the scissor, so a leftover one would keep old pixels in the layer.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const int vp[4] = {0, 0, _layerWidth, _layerHeight};
    _batcher->Draw(viewProj, _clips, _size, vp, run.FirstBatch, run.LastBatch);
    layer.Target->Unbind();
    glClearColor(clear[0], clear[1], clear[2], clear[3]);

    // The quad covers the whole pixels the run touched, so each pixel reads exactly its texel.
    const RectF box = _batcher->Bounds(run.FirstBatch, run.LastBatch);
    const float sx = static_cast<float>(_layerWidth) / _size.X,
                sy = static_cast<float>(_layerHeight) / _size.Y;
    auto pixel = [](float v, int limit) { return std::clamp(static_cast<int>(v), 0, limit); };
    // With 1.2 pixels per unit, a box from 11 to 21 spans 13.2 to 25.2 and gives pixels 13 to 26.
    // The limits cut off whatever sticks out of the canvas.
    const int x0 = pixel(std::floor(box.X * sx), _layerWidth),
              x1 = pixel(std::ceil((box.X + box.Width) * sx), _layerWidth);
    const int y0 = pixel(std::floor(box.Y * sy), _layerHeight),
              y1 = pixel(std::ceil((box.Y + box.Height) * sy), _layerHeight);
    // A run with nothing visible leaves the quad empty. The layer still counts as valid, and
    // DrawLayer skips it.
    layer.Quad->Clear();
    if (x1 > x0 && y1 > y0) {
        Vec3 pos[4];
        Vec4 uv[4];
        const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
        // Bit 0 of k picks the x and bit 1 the y, giving bottom-left, bottom-right, top-left,
        // top-right. v is not flipped, as a target's texture has v = 0 at its bottom.
        for (int k = 0; k < 4; ++k) {
            const float x = static_cast<float>(xs[k & 1]), y = static_cast<float>(ys[k >> 1]);
            pos[k] = {x / sx, y / sy, 0};
            uv[k] = {x / static_cast<float>(_layerWidth), y / static_cast<float>(_layerHeight), 0, 0};
        }
        const uint32_t indices[6] = {0, 1, 2, 2, 1, 3};
        if (!layer.Quad->Upload({pos, {}, {uv, {}, {}, {}, {}}}, indices, _error)) return false;
    }
    layer.First = run.First;
    layer.Last = run.Last;
    layer.Frame = _frame;
    layer.Valid = true;
    return true;
}

void UICanvas::DrawLayer(const Layer& layer, const Mat4& viewProj) {
    if (layer.Quad->IndexCount() == 0) return;
    // The clips were applied when the layer was drawn.
    glDisable(GL_SCISSOR_TEST);
    layer.Mat->Bind(viewProj);
    layer.Quad->Draw();
}

void UICanvas::Render() {
    // Reset before Refresh, as the walk counts rebuilt meshes into it.
    _stats = {};
    Refresh();
    _stats.Graphics = static_cast<int>(_items.size());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int vp[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    // A layer matches the screen texel for pixel only at the viewport's own size, so any other
    // size starts afresh.
    if (!_caching || vp[2] != _layerWidth || vp[3] != _layerHeight) {
        DropLayers();
        _layerWidth = vp[2];
        _layerHeight = vp[3];
    }
    Track();
    Plan();
    auto same = [](const Run& a, const Run& b) {
        return a.First == b.First && a.Last == b.Last && a.Layer == b.Layer;
    };
    // Batch ranges are left out of the comparison because a new plan has none yet. When the plans
    // agree, _runs stays as it is and keeps the ranges of the last Compose.
    const bool replanned = !std::equal(_plan.begin(), _plan.end(), _runs.begin(), _runs.end(), same);
    if (replanned) _runs.swap(_plan);
    bool layersDue = false;
    for (const Run& run : _runs) {
        layersDue = layersDue || (run.Layer >= 0 && !Shown(run));
        // Graphics shown from a finished layer are not drawn this frame, so they get no BeforeDraw
        // call.
        if (Shown(run)) continue;
        for (size_t i = run.First; i < run.Last; ++i) {
            if (_items[i].Alpha <= 0) continue;
            _items[i].Graphic->BeforeDraw();
            if (run.Layer < 0) ++_stats.DirectItems;
        }
    }
    // Otherwise the batches uploaded in an earlier frame are still right and are simply drawn
    // again.
    if (_composePending || replanned || layersDue) {
        Compose();
        if (!_batcher->Upload(_error)) return;
        _composePending = false;
        _stats.Recomposed = true;
    }
    _stats.Batches = static_cast<int>(_batcher->Count());
    Mat4 viewProj = Mat4::Orthographic(0, _size.X, 0, _size.Y, -1, 1);
    // Layers and direct runs are drawn alternately in item order, which keeps the stacking right.
    for (Run& run : _runs) {
        if (run.Layer >= 0) {
            Layer& layer = _layers[static_cast<size_t>(run.Layer)];
            if (!layer.Valid && RenderLayer(run, viewProj)) ++_stats.LayersRendered;
            if (layer.Valid) {
                DrawLayer(layer, viewProj);
                ++_stats.CachedLayers;
                continue;
            }
            // Its batches are composed: this frame draws it directly, the next ones all.
            _caching = false;
        }
        _batcher->Draw(viewProj, _clips, _size, vp, run.FirstBatch, run.LastBatch);
    }
}

}  // namespace Ovalisk::Platform
