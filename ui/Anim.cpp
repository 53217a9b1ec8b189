/*
 * Runs the interface's tweens and delays as small state machines, and builds the ready-made
 * effects on top of them. Run gives a routine its first part at once and lists it if it has more
 * to do; Update then resumes the listed ones frame by frame and removes the finished ones.
 * Stopping only marks an entry, so the list never shrinks while Update walks it. Effects set their
 * starting look directly and leave the rest to a step function. Shake also keeps a list of its own
 * with the resting places of shaking nodes. The lists are shared and unlocked, so all calls belong
 * on one thread.
 */
#include "ui/Anim.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/UIRect.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UICanvasGroup;
using Platform::UIRect;
using Platform::Vec2;

bool Anim::Routine::OwnerAlive() {
    if (_owner.Get()) return true;
    _phase = Phase::Ended;
    return false;
}

// Time is compared before dt is added, so the first step always shows progress 0. With a duration
// of 1 and frames of 0.25 the steps get 0, 0.25, 0.5 and 0.75, and the fifth call makes the final
// step and calls done. A delay of 0.25 with frames of 0.125 waits for two calls and goes on in the
// third.
bool Anim::Routine::Resume(float dt) {
    if (_phase == Phase::Ended) return false;
    if (_phase == Phase::Start) {
        _phase = _delay > 0 ? Phase::Waiting : Phase::Running;
        _d = 0;
        _t = 0;
    }
    if (_phase == Phase::Waiting) {
        if (_d < _delay) {
            if (!OwnerAlive()) return false;
            _d += dt;
            return true;
        }
        // No return here: the call that finds the delay over also makes the first step.
        _phase = Phase::Running;
        _t = 0;
    }
    Ease::Fn ease = _ease ? _ease : &Ease::OutCubic;
    if (_t < _dur) {
        if (!OwnerAlive()) return false;
        if (_step) _step(ease(std::clamp(_t / _dur, 0.0f, 1.0f)));
        _t += dt;
        return true;
    }
    _phase = Phase::Ended;
    if (_owner.Get()) {
        // The loop above may stop short of the end, so the last step is made with exactly 1. A
        // duration of 0 comes straight here.
        if (_step) _step(ease(1));
        if (_done) _done();
    }
    return false;
}

std::vector<Anim::Entry>& Anim::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

Anim::Handle Anim::Run(Routine routine) {
    // Counted up before use, so the first handle is 1 and 0 stays free for "no routine".
    Handle id = ++_nextId;
    // The first part runs inside the call, with the duration of the frame being played.
    if (!routine.Resume(_lastFrame)) return id;
    // Started outside Update, the entry is fresh and the coming Update skips it. Started by a
    // callback inside Update, it already lies behind the loop's count, and marking it fresh would
    // cost it a frame.
    Entries().push_back({id, std::move(routine), false, !_updating});
    return id;
}

void Anim::Stop(Handle handle) {
    for (Entry& e : Entries()) {
        if (e.Id == handle) e.Stopped = true;
    }
}

Anim::Routine Anim::ToCo(Node* owner, float dur, Step step, Ease::Fn ease, float delay, Action done) {
    Routine r;
    r._owner = owner ? owner->Ref() : Platform::NodeRef{};
    r._dur = dur;
    r._step = std::move(step);
    r._ease = ease;
    r._delay = delay;
    r._done = std::move(done);
    return r;
}

Anim::Handle Anim::To(Node* owner, float dur, Step step, Ease::Fn ease, float delay, Action done) {
    return Run(ToCo(owner, dur, std::move(step), ease, delay, std::move(done)));
}

Anim::Routine Anim::DelayCo(Node* owner, float sec, Action a) {
    // A delay is a tween of no duration and no step: it waits, then calls `a`.
    Routine r;
    r._owner = owner ? owner->Ref() : Platform::NodeRef{};
    r._delay = sec;
    r._done = std::move(a);
    return r;
}

Anim::Handle Anim::Delay(Node* owner, float sec, Action a) {
    return Run(DelayCo(owner, sec, std::move(a)));
}

void Anim::Update(float frameSeconds) {
    _lastFrame = frameSeconds;
    std::vector<Entry>& entries = Entries();
    // Routines started by callbacks land behind `count` and first advance next frame. The vector
    // may grow during the loop, so entries are addressed by index.
    const size_t count = entries.size();
    _updating = true;
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].Stopped) continue;
        if (entries[i].Fresh) {
            entries[i].Fresh = false;
            continue;
        }
        // Moved out while it runs: a callback may start another routine, and the growing vector
        // would then move the very function being executed.
        Routine r = std::move(entries[i].R);
        bool running = r.Resume(frameSeconds);
        entries[i].R = std::move(r);
        // Only ever set, never cleared, so a routine stopped by its own callback stays stopped
        // even if Resume returned true.
        if (!running) entries[i].Stopped = true;
    }
    _updating = false;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.Stopped; }),
                  entries.end());
}

// Stopped entries stay listed until the next Update erases them, so they are left out here.
size_t Anim::Running() {
    return static_cast<size_t>(
        std::count_if(Entries().begin(), Entries().end(), [](const Entry& e) { return !e.Stopped; }));
}

// The handle counter goes on, so a handle from before can't match a routine started later.
void Anim::Clear() {
    Entries().clear();
    Shakes().clear();
}

UICanvasGroup* Anim::Group(Node* node) {
    if (!node) return nullptr;
    if (auto* g = node->GetComponent<UICanvasGroup>()) return g;
    return node->AddComponent<UICanvasGroup>();
}

void Anim::RiseIn(Node* node, float delay, float dist, float dur) {
    UIRect* rect = UIRect::Of(node);
    if (!rect) return;
    UICanvasGroup* group = Group(node);
    Vec2 base = rect->AnchoredPosition;
    // Set at once, because no step runs during the delay and the node would show at its final
    // place until then.
    group->Alpha = 0;
    rect->AnchoredPosition = {base.X, base.Y - dist};
    Platform::NodeRef ref = node->Ref();
    To(
        node, dur,
        [ref, base, dist](float k) {
            Node* n = ref.Get();
            if (!n) return;
            if (auto* g = n->GetComponent<UICanvasGroup>()) g->Alpha = k;
            // With dist 40 and k 0.25 the node is still 30 units below its place.
            if (auto* r = UIRect::Of(n)) r->AnchoredPosition = {base.X, base.Y - (1 - k) * dist};
        },
        &Ease::OutCubic, delay);
}

void Anim::PopIn(Node* node, float delay, float from, float dur) {
    if (!node) return;
    UICanvasGroup* group = Group(node);
    group->Alpha = 0;
    node->LocalScale = {from, from, from};
    Platform::NodeRef ref = node->Ref();
    To(
        node, dur,
        [ref, from](float k) {
            Node* n = ref.Get();
            if (!n) return;
            // Full opacity is reached at k = 0.625, before the growth ends. OutBack also goes
            // beyond 1, which the clamp cuts off for the alpha but the scale below lets through.
            if (auto* g = n->GetComponent<UICanvasGroup>()) g->Alpha = std::clamp(1.6f * k, 0.0f, 1.0f);
            float s = from + (1 - from) * k;
            n->LocalScale = {s, s, s};
        },
        &Ease::OutBack, delay);
}

void Anim::FadeIn(Node* node, float delay, float dur) {
    if (!node) return;
    Group(node)->Alpha = 0;
    Platform::NodeRef ref = node->Ref();
    To(
        node, dur,
        [ref](float k) {
            Node* n = ref.Get();
            if (!n) return;
            if (auto* g = n->GetComponent<UICanvasGroup>()) g->Alpha = k;
        },
        &Ease::OutQuad, delay);
}

// A node shaken again while it still shakes: the running shake stops and the new one starts from
// the node's resting place, so repeated taps never walk it off its place.
void Anim::Pulse(Node* node, float amount, float dur) {
    if (!node) return;
    Platform::NodeRef ref = node->Ref();
    To(
        node, dur,
        [ref, amount](float k) {
            Node* n = ref.Get();
            if (!n) return;
            // Half a sine wave: 1 at both ends and 1 + amount in the middle. The scale is set
            // outright, so a node scaled otherwise before ends at about 1.
            const float s = 1 + amount * std::sin(std::numbers::pi_v<float> * k);
            n->LocalScale = {s, s, 1};
        },
        Ease::Linear);
}

void Anim::Shake(Node* node, float amp, float dur) {
    UIRect* rect = UIRect::Of(node);
    if (!rect) return;
    std::vector<Shaking>& shaking = Shakes();
    // A destroyed node's routine ends without calling done, so its record has to be dropped here.
    std::erase_if(shaking, [](const Shaking& s) { return !s.Ref; });
    Vec2 base = rect->AnchoredPosition;
    auto running = std::find_if(shaking.begin(), shaking.end(), [node](const Shaking& s) { return s.Ref.Get() == node; });
    if (running != shaking.end()) {
        // The current position is somewhere in mid-swing; the recorded one is where the first
        // shake began.
        base = running->Base;
        Stop(running->Id);
        shaking.erase(running);
    }
    Platform::NodeRef ref = node->Ref();
    auto place = [ref](Vec2 at) {
        if (auto* r = UIRect::Of(ref.Get())) r->AnchoredPosition = at;
    };
    const Handle id = To(
        node, dur,
        [place, base, amp](float k) {
            // With amp 12 the first peak is near k = 1/12, where the sine is 1 and the offset 11.
            float x = (1 - k) * std::sin(6 * std::numbers::pi_v<float> * k) * amp;
            place({base.X + x, base.Y});
        },
        &Ease::Linear, 0,
        [place, base, node] {
            place(base);
            // Without its record, a later shake takes the node's position at that time as the
            // resting place.
            std::erase_if(Shakes(), [node](const Shaking& s) { return s.Ref.Get() == node; });
        });
    if (ref) shaking.push_back({ref, id, base});
}

std::vector<Anim::Shaking>& Anim::Shakes() {
    static std::vector<Shaking> shakes;
    return shakes;
}

std::string Anim::Thousands(int64_t value) {
    bool negative = value < 0;
    // Negated as unsigned, since the smallest int64_t has no positive counterpart in the signed
    // type.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: for 1234567 before the 2
        // and the 5. The test for i keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

void Anim::Count(Platform::UIText* label, int32_t from, int32_t to, float dur, const std::string& prefix,
                 float delay, std::function<void(int32_t)> onTick) {
    if (!label) return;
    Node* node = label->GetNode();
    Platform::NodeRef ref = node->Ref();
    // Kept behind a shared pointer because the step's captures are const, and copies of the step
    // must agree on the last value shown.
    auto last = std::make_shared<int64_t>(INT32_MIN);
    To(
        node, dur,
        [ref, label, from, to, prefix, onTick, last](float k) {
            if (!ref.Get()) return;
            // In double: a float loses whole units above 2^24 and could end beside `to`.
            double span = static_cast<double>(to) - static_cast<double>(from);
            auto v = static_cast<int64_t>(std::nearbyint(std::clamp(k, 0.0f, 1.0f) * span + from));
            // Late frames of an easing out tween often round to the same number; the label and
            // onTick are then left alone.
            if (v == *last) return;
            *last = v;
            label->SetText(prefix + Thousands(v));
            if (onTick) onTick(static_cast<int32_t>(v));
        },
        &Ease::OutCubic, delay);
}

}  // namespace Ovalisk::UI
