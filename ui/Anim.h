#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIText.h"
#include "ui/Ease.h"

namespace Ovalisk::UI {

// Tweens and delays of the interface. Each routine belongs to an owner node and ends silently
// (no further step, no done, no action) once that node is destroyed. Routines advance once per
// displayed frame through Update, which the frame loop calls with the real frame duration after
// the frame's updates and before the owner-less delayed actions run. A routine started during a
// frame's updates has already done that frame's part inside the call, so the frame's own Update
// passes it over: its second step comes with the next frame, and no frame's time counts twice.
class Anim {
public:
    using Step = std::function<void(float)>;
    using Action = std::function<void()>;

    // A tween or delay, not yet started. Started through Run, it does its first part at once
    // (a tween without delay makes its first step inside the call).
    class Routine {
    public:
        // Runs up to the next frame wait; false once the routine has ended.
        bool Resume(float frameSeconds);

    private:
        // False, and the routine ended silently, once the owner node is gone.
        bool OwnerAlive();

        friend class Anim;
        enum class Phase { Start, Waiting, Running, Ended };

        Phase _phase = Phase::Start;
        Platform::NodeRef _owner;
        float _dur = 0;
        Step _step;
        Ease::Fn _ease = nullptr;
        float _delay = 0;
        Action _done;
        float _t = 0;
        float _d = 0;
    };

    // Identifies a started routine for Stop; 0 is no routine.
    using Handle = uint64_t;

    static Handle Run(Routine routine);
    // Stops the routine if it is still running; nothing otherwise.
    static void Stop(Handle handle);

    // Tween over `dur` real seconds calling step(ease(progress)); `ease` nullptr is OutCubic.
    static Handle To(Platform::Node* owner, float dur, Step step, Ease::Fn ease = nullptr, float delay = 0,
                     Action done = nullptr);
    static Routine ToCo(Platform::Node* owner, float dur, Step step, Ease::Fn ease = nullptr, float delay = 0,
                        Action done = nullptr);
    // Calls `a` after `sec` real seconds (at once when sec <= 0).
    static Handle Delay(Platform::Node* owner, float sec, Action a);
    static Routine DelayCo(Platform::Node* owner, float sec, Action a);

    // The node's canvas group, added when it has none; nullptr for no node.
    static Platform::UICanvasGroup* Group(Platform::Node* node);

    // Fade in while sliding up by `dist` UI units into the current position.
    static void RiseIn(Platform::Node* node, float delay = 0, float dist = 40, float dur = 0.35f);
    // Fade in while growing from scale `from` to 1 (overshooting a little).
    static void PopIn(Platform::Node* node, float delay = 0, float from = 0.85f, float dur = 0.3f);
    static void FadeIn(Platform::Node* node, float delay = 0, float dur = 0.25f);
    // Horizontal shake of three oscillations, decaying linearly, back to the start position (the
    // resting place of a shake still running on the node, when there is one).
    static void Shake(Platform::Node* node, float amp = 12, float dur = 0.35f);
    // Swells the node by `amount` of its size and back, on linear time: the tap that worked.
    static void Pulse(Platform::Node* node, float amount, float dur = 0.3f);
    // Counts the label's number from `from` to `to`, shown with comma separators after `prefix`;
    // onTick gets every distinct value shown.
    static void Count(Platform::UIText* label, int32_t from, int32_t to, float dur = 0.5f,
                      const std::string& prefix = "", float delay = 0,
                      std::function<void(int32_t)> onTick = nullptr);

    // 1234567 -> "1,234,567"; -1234 -> "-1,234".
    static std::string Thousands(int64_t value);

    // Advances every routine once; routines started since the previous call, or during this one,
    // first advance with the next call.
    static void Update(float frameSeconds);
    // Routines still running.
    static size_t Running();
    // Drops every routine without calling anything (tests, shutdown).
    static void Clear();

private:
    struct Entry {
        Handle Id;
        Routine R;
        bool Stopped;
        // Started during the frame whose Update comes next: that Update leaves it alone.
        bool Fresh;
    };
    static std::vector<Entry>& Entries();
    struct Shaking {
        Platform::NodeRef Ref;
        Handle Id;
        Platform::Vec2 Base;
    };
    static std::vector<Shaking>& Shakes();
    static inline float _lastFrame = 1.0f / 60.0f;
    static inline Handle _nextId = 0;
    static inline bool _updating = false;
};

}  // namespace Ovalisk::UI
