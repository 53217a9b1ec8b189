#include "ui/BackdropPanel.h"

#include <map>

#include "platform/UICanvas.h"
#include "ui/Backdrop.h"
#include "ui/DesignBox.h"

namespace Ovalisk::UI {

namespace {

// Several panels of one screen may capture in the same frame, all hiding the same group. The
// group's own alpha is kept by the first of them and given back by the last, so that no panel
// "restores" the 0 another one set.
struct HiddenGroup {
    Platform::NodeRef Owner;
    float Alpha = 1;
    int Captures = 0;
};

std::map<Platform::UICanvasGroup*, HiddenGroup>& Hidden() {
    static std::map<Platform::UICanvasGroup*, HiddenGroup> hidden;
    return hidden;
}

void Hide(Platform::UICanvasGroup* group) {
    if (!group) return;
    auto& hidden = Hidden();
    auto it = hidden.find(group);
    // An entry whose node is gone belonged to a group that has since been freed (its address may
    // be reused by a new one).
    if (it != hidden.end() && !it->second.Owner) {
        hidden.erase(it);
        it = hidden.end();
    }
    if (it == hidden.end()) it = hidden.emplace(group, HiddenGroup{group->GetNode()->Ref(), group->Alpha, 0}).first;
    ++it->second.Captures;
    group->Alpha = 0;
}

void Show(Platform::UICanvasGroup* group) {
    if (!group) return;
    auto& hidden = Hidden();
    auto it = hidden.find(group);
    if (it == hidden.end()) return;
    if (it->second.Owner && --it->second.Captures > 0) return;
    if (it->second.Owner) group->Alpha = it->second.Alpha;
    hidden.erase(it);
}

}  // namespace

BackdropPanel::BackdropPanel(float blurPx, bool live)
    : BlurPx(blurPx), Live(live), _self(std::make_shared<BackdropPanel*>(this)) {}

BackdropPanel::~BackdropPanel() {
    *_self = nullptr;
}

DesignBox* BackdropPanel::Box() {
    if (!_box) _box = GetNode()->GetComponent<DesignBox>();
    return _box;
}

void BackdropPanel::RefreshCanvasScale() {
    // The root canvas is the topmost one above the panel.
    Platform::UICanvas* root = nullptr;
    for (Platform::Node* n = GetNode(); n; n = n->Parent()) {
        if (auto* canvas = n->GetComponent<Platform::UICanvas>()) root = canvas;
    }
    if (root) Backdrop::CanvasScale = root->Scale();
}

void BackdropPanel::OnEnable() {
    RefreshCanvasScale();
    DesignBox* box = Box();
    if (box) {
        box->Backdrop = true;
        box->SetVerticesDirty();
    }
    if (Live) {
        Backdrop::AddLiveUser(BlurPx);
        _registeredLive = true;
        return;
    }
    if (box) {
        box->BackdropTex = nullptr;
        box->SetMaterialDirty();
    }
    if (_started) Capture();
}

void BackdropPanel::Update(float) {
    if (_started) return;
    _started = true;
    if (!Live) Capture();
}

void BackdropPanel::Capture() {
    if (_capturing) return;
    RefreshCanvasScale();
    _capturing = true;
    Hide(HideWhileCapturing);
    std::weak_ptr<BackdropPanel*> self = _self;
    Platform::UICanvasGroup* group = HideWhileCapturing;
    Backdrop::Snapshot(BlurPx, [self, group](std::shared_ptr<Platform::Texture> texture) {
        // Show only touches the group while its node is alive; a gone one is just forgotten.
        Show(group);
        std::shared_ptr<BackdropPanel*> alive = self.lock();
        if (alive && *alive) (*alive)->Receive(std::move(texture));
    });
}

void BackdropPanel::Receive(std::shared_ptr<Platform::Texture> texture) {
    _capturing = false;
    if (!texture) return;
    _snap = std::move(texture);
    if (DesignBox* box = Box()) {
        box->BackdropTex = _snap;
        box->BackdropFlip = Backdrop::SnapshotFlipped();
        box->SetVerticesDirty();
        box->SetMaterialDirty();
    }
}

void BackdropPanel::LateUpdate(float) {
    if (!Live) return;
    DesignBox* box = Box();
    if (!box) return;
    std::shared_ptr<Platform::Texture> live = Backdrop::LiveB ? Backdrop::LiveB->Color() : nullptr;
    if (live != box->BackdropTex) {
        box->BackdropTex = std::move(live);
        box->SetVerticesDirty();
    }
    // The live picture changes every frame behind the same texture: the canvas must draw this
    // panel anew each frame rather than keep it in a cached layer.
    box->SetMaterialDirty();
}

void BackdropPanel::OnDisable() {
    if (_registeredLive) {
        Backdrop::RemoveLiveUser();
        _registeredLive = false;
    }
}

void BackdropPanel::OnDestroy() {
    *_self = nullptr;
    _snap.reset();
}

}  // namespace Ovalisk::UI
