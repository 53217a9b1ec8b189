#pragma once

#include "platform/Component.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {
class Camera;
}

namespace Ovalisk::Game {

// Keeps the current level's content in view on any screen shape: the orthographic half height
// eases towards the smallest one that shows the whole content rectangle. The screen size is the
// driven camera's viewport, which the frame loop sets to the drawable size before the update.
class CameraFit : public Platform::Component {
public:
    // Half size of the field's default content, in world units.
    static constexpr Platform::Vec2 DefaultContent{660, 380};
    // Rate of the exponential ease: about 63 % of the way in the first 1/6 s.
    static constexpr float EaseRate = 6;

    explicit CameraFit(Platform::Camera& camera) : _cam(&camera) {}

    // The half size that must stay visible from the next frame on (the last match set up decides).
    static void SetContent(Platform::Vec2 halfSize);
    static Platform::Vec2 Content() { return _content; }

    // One frame of fitting for a screen of width x height pixels after dt real seconds.
    void Fit(int width, int height, float dt);
    // The half height being eased towards.
    float Target() const { return _target; }

protected:
    void Update(float dt) override;

private:
    static inline Platform::Vec2 _content = DefaultContent;
    static inline bool _dirty = true;

    Platform::Camera* _cam;
    int _w = 0;
    int _h = 0;
    float _target = 0;
};

}  // namespace Ovalisk::Game
