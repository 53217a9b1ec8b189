#pragma once

namespace Ovalisk::UI {

// Easing curves of the interface's motion: progress t in 0..1 (not clamped) to eased progress.
class Ease {
public:
    using Fn = float (*)(float);

    static float Linear(float t);
    static float OutQuad(float t);
    static float OutCubic(float t);
    static float InOutSine(float t);
    static float InCubic(float t);
    // Overshoots above 1 before settling at exactly 1.
    static float OutBack(float t);
};

}  // namespace Ovalisk::UI
