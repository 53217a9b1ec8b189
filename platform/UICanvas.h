#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Mat4.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/RenderTarget.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/UIRect.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

class UIBatcher;
class UIEventSystem;
class UIGraphic;

// The root of the UI: scales a reference layout to the screen, processes pointer input for the
// UI nodes below it (in its Update) and draws them over the frame in one pass (Render). Canvas
// space is UI units with the origin at the bottom-left, y up. On screens of aspect 16:9 or wider
// the canvas is 1080 units high (reference 2400 x 1080, following the height); on narrower
// screens it is 1920 units wide (reference 1920 x 1080, following the width). Only nodes with a
// UIRect take part; a node without one hides its subtree from the canvas. Call SetScreenSize with
// the drawable's size at start and on every resize, and Render last in the frame (over the field).
//
// Most of a screen stands still while the match moves behind it, so the canvas draws the runs of
// graphics that have stood still for a while once into cached layers (premultiplied
// RGBA8 pictures of the viewport's size holding only the UI, never the field) and shows each with
// one textured quad a frame; the graphics that keep changing (a fading panel, a vector redrawn
// every frame) are drawn directly between the layers. Any change of a graphic (place, size, fade,
// clip, version), of the clips or of the viewport's size redraws the layers it touches. A graphic
// whose picture changes without a new version (a texture redrawn every frame) must call
// SetMaterialDirty each frame, or it is shown as it was when its layer was drawn.
class UICanvas : public Component {
public:
    static constexpr float WideAspect = 1.7777778f;
    static constexpr Vec2 WideReference{2400, 1080};
    static constexpr Vec2 NarrowReference{1920, 1080};
    static constexpr const char* DefaultShader = "UIDefault";

    UICanvas();
    ~UICanvas() override;

    // A node `name` at the scene's root with a UIRect and a UICanvas.
    static UICanvas* Create(Scene& scene, std::string name = "UI");

    // The drawable's size in pixels; sizes the canvas.
    void SetScreenSize(int width, int height);
    Vec2 ScreenSize() const { return _screen; }
    // The canvas in UI units, the reference in use, and pixels per UI unit.
    Vec2 Size() const { return _size; }
    Vec2 ReferenceResolution() const { return _reference; }
    float Scale() const { return _scale; }
    // Pixels (top-left origin, y down) <-> canvas units (bottom-left origin, y up).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;

    // The input whose touches the canvas turns into pointer events each Update (nullptr: none).
    void SetInput(const Input* input) { _input = input; }
    UIEventSystem& Events() { return *_events; }

    // The topmost graphic that takes a touch at a canvas point: reverse drawing order, honouring
    // rotation, clipping and canvas groups. `interactable` tells whether its groups let events
    // through. nullptr when nothing takes it.
    UIGraphic* Raycast(Vec2 canvasPoint, bool* interactable = nullptr);
    // Whether a screen point (pixels) lies over a UI element that takes touches.
    bool IsOverUI(Vec2 screenPoint);

    // Lays out, rebuilds dirty graphics and draws every visible graphic into the bound framebuffer,
    // mapping the canvas onto its whole viewport.
    void Render();

    static constexpr size_t MaxLayers = 3;
    // A graphic stands still once it has not changed for as many frames as it stood still before
    // its last change, plus one (at least SettleFrames, at most SettleFramesAtMost): one that
    // ticks every few frames stays drawn directly instead of redrawing its layer at each tick.
    static constexpr uint64_t SettleFrames = 2;
    static constexpr uint64_t SettleFramesAtMost = 60;
    // Shorter runs of still graphics are drawn directly: a layer would cost more than it saves.
    static constexpr size_t MinLayerItems = 4;
    // On by default. Off draws every graphic every frame and frees the layers. When a layer
    // cannot be made, caching goes off and the reason is in LastError.
    void SetCaching(bool on);
    bool Caching() const { return _caching; }

    // One graphic as the last Refresh found it: placed on the canvas, faded, clipped.
    struct Item {
        UIGraphic* Graphic = nullptr;
        Mat4 ToCanvas;
        float Alpha = 1;
        // Index into Clips(), -1 when unclipped.
        int ClipIndex = -1;
        // Every canvas group above lets touches hit it / deliver events.
        bool Blocks = true;
        bool Interactable = true;
        uint64_t Version = 0;
        bool operator==(const Item&) const = default;
    };
    const std::vector<Item>& Items() const { return _items; }
    // Clip rectangles in canvas units (already intersected with the clips around them).
    const std::vector<RectF>& Clips() const { return _clips; }

    struct FrameStats {
        int Graphics = 0;
        int Batches = 0;
        int MeshesRebuilt = 0;
        bool Recomposed = false;
        // Layers shown, layers drawn anew, and graphics drawn directly this frame.
        int CachedLayers = 0;
        int LayersRendered = 0;
        int DirectItems = 0;
    };
    const FrameStats& LastFrame() const { return _stats; }

    // A 1 x 1 white texture shared by every graphic without one.
    static std::shared_ptr<Texture> WhiteTexture();
    // The "UIDefault" material; nullptr (and the message in LastError) without the shader.
    const std::shared_ptr<Material>& DefaultMaterial();
    const std::string& LastError() const { return _error; }

    // Lays out the tree, rebuilds dirty graphics and gathers what is drawn and hit; true when
    // anything changed since the last look at the tree. Render calls it; exposed for tests and tools.
    bool Refresh() { return Gather(true); }

protected:
    void Update(float dt) override;

private:
    struct WalkEntry {
        Node* N;
        Mat4 ToCanvas;
        // The parent's rectangle in its own space.
        RectF ParentRect;
        float Alpha;
        int ClipIndex;
        bool Blocks;
        bool Interactable;
    };
    // One look at the tree (with or without refilling dirty vertex lists); a change seen here is
    // kept until the next Render composes the batches.
    bool Gather(bool rebuild);
    // Refills the items and clips in place; true when they differ from the last walk's.
    bool Walk(bool rebuild);
    void WalkFrom(Node& root, bool rebuild, size_t& items, size_t& clips, bool& changed);

    // Consecutive items drawn one way: from layer `Layer`, or (-1) from the batches
    // FirstBatch..LastBatch composed for them.
    struct Run {
        size_t First = 0, Last = 0;
        int Layer = -1;
        size_t FirstBatch = 0, LastBatch = 0;
    };
    // A cached picture of the items First..Last-1 as they were at frame Frame.
    struct Layer {
        std::unique_ptr<RenderTarget> Target;
        std::unique_ptr<Material> Mat;
        std::unique_ptr<Mesh> Quad;
        size_t First = 0, Last = 0;
        uint64_t Frame = 0;
        bool Valid = false;
    };
    // Notes which items changed since the last Render, following items that only moved up or
    // down the list because others appeared or went before them.
    void Track();
    void Plan();
    void PickLayers();
    // When an item last changed, and for how many frames it had stood still before that.
    struct History {
        uint64_t ChangedAt = 0;
        uint64_t StillBefore = 0;
    };
    bool Settled(size_t item) const;
    bool Holds(const Layer& layer, size_t first, size_t last) const;
    bool Shown(const Run& run) const {
        return run.Layer >= 0 && _layers[static_cast<size_t>(run.Layer)].Valid;
    }
    void Compose();
    bool RenderLayer(Run& run, const Mat4& viewProj);
    void DrawLayer(const Layer& layer, const Mat4& viewProj);
    void DropLayers();

    Vec2 _screen{1, 1};
    Vec2 _size{2400, 1080};
    Vec2 _reference{2400, 1080};
    float _scale = 1;
    const Input* _input = nullptr;
    std::unique_ptr<UIEventSystem> _events;
    std::unique_ptr<UIBatcher> _batcher;
    std::shared_ptr<Material> _defaultMaterial;
    std::string _error;
    FrameStats _stats;
    std::vector<Item> _items;
    std::vector<RectF> _clips;
    std::vector<WalkEntry> _stack;
    bool _composePending = true;
    // A walk found a change that Track has not followed yet.
    bool _untracked = false;

    bool _caching = true;
    uint64_t _frame = 0;
    std::vector<Item> _drawn;
    std::vector<RectF> _drawnClips;
    std::vector<History> _history;
    std::vector<History> _shifted;
    std::vector<Run> _runs;
    std::vector<Run> _plan;
    Layer _layers[MaxLayers];
    int _layerWidth = 0, _layerHeight = 0;
};

}  // namespace Ovalisk::Platform
