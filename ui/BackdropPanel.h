#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Texture.h"
#include "platform/UICanvasGroup.h"

namespace Ovalisk::UI {

class DesignBox;

// Feeds a backdrop node's DesignBox with a blurred picture of what lies behind it. A snapshot
// panel captures the finished screen once when it is first shown (and again each time it is
// re-enabled), hiding its own screen for that one frame; a live panel shows the picture that the
// backdrop pass rebuilds every frame (Backdrop::LiveB).
class BackdropPanel : public Platform::Component {
public:
    float BlurPx = 0;
    bool Live = false;
    // Hidden (alpha 0) during a capture so that the screen is not in its own snapshot.
    Platform::UICanvasGroup* HideWhileCapturing = nullptr;

    // The radius and the kind are given at creation: a panel registers as live as soon as it is
    // added to an active node.
    BackdropPanel(float blurPx, bool live);
    ~BackdropPanel() override;

    const std::shared_ptr<Platform::Texture>& SnapshotTexture() const { return _snap; }

protected:
    void OnEnable() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Capture();
    void Receive(std::shared_ptr<Platform::Texture> texture);
    void RefreshCanvasScale();
    DesignBox* Box();

    DesignBox* _box = nullptr;
    std::shared_ptr<Platform::Texture> _snap;
    bool _started = false;
    bool _capturing = false;
    bool _registeredLive = false;
    // Read by the capture callback, which may arrive after the panel is gone.
    std::shared_ptr<BackdropPanel*> _self;
};

}  // namespace Ovalisk::UI
