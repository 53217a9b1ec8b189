/*
 * Turns finger phases into one of three outcomes: a link between cells, a cut across tentacles, or
 * a cell handed to PickCell. Began opens a TouchState, Moved extends it and keeps reclassifying
 * it, and Ended_ removes it and settles the outcome from where the finger lifted. LinkTarget is
 * the shared test of what a drag aims at, so the preview through AimedDrag and the final link
 * agree. Each trail is held by both the touch and _trails, so emptying it here also removes it
 * from the drawing.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Cfg.h"
#include "core/Fac.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/match/MatchRenderer.h"
#include "game/draw/Theme.h"
#include "platform/Camera.h"
#include "platform/Input.h"

namespace Ovalisk::Game {

using Core::CreateResult;
using Core::Fac;

namespace {

float Dist(Core::V2 a, float x, float y) {
    return Core::World::Dist(a.X, a.Y, x, y);
}

void Haptic(int ms, int amplitude) {
    if (Feedback::I) Feedback::I->Haptic(ms, amplitude);
}

}  // namespace

// The name becomes the tail of LastGesture, so a Blocked result reads "link Blocked".
const char* GameView::ResultName(CreateResult r) {
    switch (r) {
        case CreateResult::Ok: return "Ok";
        case CreateResult::NotOwner: return "NotOwner";
        case CreateResult::Same: return "Same";
        case CreateResult::NoSlot: return "NoSlot";
        case CreateResult::Exists: return "Exists";
        case CreateResult::Blocked: return "Blocked";
        case CreateResult::NoEnergy: return "NoEnergy";
    }
    return "Unknown";
}

// The platform already reports the left mouse button as finger -1 with the same phases as a
// finger (a click between two frames still shows Began, then Ended), so one loop serves both.
void GameView::HandleInput() {
    if (InputSource == nullptr) return;
    for (const Platform::Touch& t : InputSource->Touches()) {
        switch (t.Phase) {
            case Platform::TouchPhase::Moved:
            case Platform::TouchPhase::Stationary: Moved(t.FingerId, t.Position); break;
            case Platform::TouchPhase::Ended: Ended_(t.FingerId, t.Position, false); break;
            case Platform::TouchPhase::Cancelled: Ended_(t.FingerId, t.Position, true); break;
            case Platform::TouchPhase::Began:
                // Only the start of a touch is tested against the UI. A finger refused here gets
                // no entry, so its later phases find nothing to act on, while a drag begun on the
                // field may pass over UI freely.
                if (!(OverUI && OverUI(t.Position))) Began(t.FingerId, t.Position);
                break;
        }
    }
}

// The shake offsets the camera; taking it out keeps the finger where the player sees the field.
Core::V2 GameView::ToWorld(Platform::Vec2 screen) const {
    // Without a camera, pixels are taken as world units unchanged.
    if (_cam == nullptr) return {screen.X, screen.Y};
    const Platform::Vec2 p = _cam->ScreenToWorld(screen);
    // With the base at x 0 and the camera shaken to x 3, a point read as 13 becomes 10.
    return {p.X - (_cam->Position.X - _camBase.X), p.Y - (_cam->Position.Y - _camBase.Y)};
}

// The pointer leads into _touches, so it holds only until an entry is added or erased.
GameView::TouchState* GameView::FindTouch(int64_t id) {
    for (auto& [key, st] : _touches) {
        if (key == id) return &st;
    }
    return nullptr;
}

void GameView::Began(int64_t id, Platform::Vec2 screen) {
    if (!_world) return;
    const Core::V2 p = ToWorld(screen);
    if (PickCell) {
        // The pick owns this finger: it makes no gesture, whatever the callback says.
        Core::Cell* c = _world->CellNear(p.X, p.Y, 40, nullptr);
        if (c == nullptr || c->Faction != Fac::Player) {
            // PickCell is emptied before the call, so a new pick installed by the callback
            // survives it.
            auto callback = std::move(PickCell);
            PickCell = nullptr;
            callback(nullptr);
        } else {
            // Calling a copy keeps the running function alive if the callback assigns PickCell
            // itself. Returning true clears PickCell afterwards, whatever it then holds.
            auto callback = PickCell;
            if (callback(c)) PickCell = nullptr;
        }
        return;
    }
    Core::Cell* c = _world->CellNear(p.X, p.Y, 34, nullptr);
    TouchState st;
    st.Pos = p;
    st.Src = c != nullptr && c->Faction == Fac::Player ? c : nullptr;
    st.Path = std::make_shared<Trail>();
    st.Path->push_back({p, _t});
    // For a radius of 20 the touch counts as on the cell up to 36 units from its centre. Between
    // that and CellNear's reach it still has a source, but may turn into a swipe.
    st.OnCell = st.Src != nullptr && Dist(p, st.Src->X, st.Src->Y) <= 1.2f * st.Src->Radius() + 12;
    st.Link = st.Src != nullptr;
    _trails.push_back(st.Path);
    // An id already in the list is overwritten in place, which keeps its position in the touch
    // order that AimedDrag follows. The earlier trail stays in _trails.
    if (TouchState* old = FindTouch(id))
        *old = std::move(st);
    else
        _touches.emplace_back(id, std::move(st));
}

void GameView::Moved(int64_t id, Platform::Vec2 screen) {
    TouchState* st = FindTouch(id);
    if (st == nullptr) return;
    const Core::V2 p = ToWorld(screen);
    // Pos is left alone for tiny moves, so slow motion adds up: with steps of 0.2 one way, the
    // third is 0.6 from the last recorded point and is kept.
    if (Dist(p, st->Pos.X, st->Pos.Y) < 0.5f) return;
    st->Path->push_back({p, _t});
    // This must precede LinkTarget below, which measures from Pos.
    st->Pos = p;
    // A drag from the cell itself stays a link wherever it goes; one from beside the cell turns
    // into a swipe once it leaves the cell's surroundings without aiming at anything.
    if (st->OnCell || LinkTarget(*st) != nullptr)
        st->Link = true;
    else if (st->Src != nullptr)
        st->Link = Dist(p, st->Src->X, st->Src->Y) < 1.2f * st->Src->Radius() + 34;
    else
        st->Link = false;
}

void GameView::Ended_(int64_t id, Platform::Vec2 screen, bool cancel) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [id](const auto& e) { return e.first == id; });
    if (it == _touches.end()) return;
    // The state is taken out and erased before anything else happens, so listeners of
    // OnPlayerAction no longer see this finger among the touches.
    TouchState st = std::move(it->second);
    _touches.erase(it);

    const Core::V2 p = ToWorld(screen);
    if (Dist(p, st.Pos.X, st.Pos.Y) >= 0.5f) {
        st.Path->push_back({p, _t});
        st.Pos = p;
    }
    // The whole trail starts fading now.
    for (TrailPt& pt : *st.Path) pt.T = _t;
    if (cancel) {
        st.Path->clear();
        return;
    }
    // The release position decides, not the Link flag. If the source cell was lost during the drag
    // there is no target either, and the gesture falls to the branch below.
    Core::Cell* target = LinkTarget(st);
    if (target == nullptr) {
        // A drag from the cell itself that aims at nothing is dropped without cutting. Other
        // gestures cut, and keep their trail so that it can fade.
        if (st.OnCell) {
            st.Path->clear();
            LastGesture = "none";
        } else {
            LastGesture = "cut " + std::to_string(CutAlong(*st.Path));
        }
        return;
    }
    st.Path->clear();
    const CreateResult r = _world->CreateTentacle(*st.Src, *target, Fac::Player);
    LastGesture = std::string("link ") + ResultName(r);
    if (r == CreateResult::Ok) {
        OnPlayerAction.Raise();
        Haptic(12, 90);
    } else {
        Haptic(40, 60);
        if (_renderer) _renderer->FailRetract(*st.Src, st.Pos);
    }
}

Core::Cell* GameView::LinkTarget(const TouchState& st) const {
    // Ownership is checked again on every call because the source can change hands while the
    // finger is down.
    if (st.Src == nullptr || st.Src->Faction != Fac::Player || !_world) return nullptr;
    return _world->CellNear(st.Pos.X, st.Pos.Y, SnapGap, st.Src);
}

int GameView::CutAlong(const Trail& trail) {
    // A tap leaves a single point and so cuts nothing.
    if (trail.size() < 2 || !_world) return 0;
    int count = 0;
    const size_t last = trail.size() - 1;
    for (size_t i = 1; i <= last; ++i) {
        Core::V2 a = trail[i - 1].P;
        Core::V2 b = trail[i].P;
        const float dx = b.X - a.X;
        const float dy = b.Y - a.Y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // The cut line reaches a little beyond both ends of the swipe, so a swipe that stops
        // just short of a tentacle still cuts it.
        if (len > 0) {
            const float ux = dx / len;
            const float uy = dy / len;
            // A single segment from (0, 0) to (30, 40) has length 50 and direction (0.6, 0.8), so
            // it is cut from (-7.2, -9.6) to (37.2, 49.6). In longer trails only the outer ends
            // are stretched; inner joints stay where the finger passed.
            if (i == 1) a = {a.X - ux * CutSlack, a.Y - uy * CutSlack};
            if (i == last) b = {b.X + ux * CutSlack, b.Y + uy * CutSlack};
        }
        count += _world->Cut(Fac::Player, a.X, a.Y, b.X, b.Y);
    }
    // Raised once per swipe, however many cuts it made.
    if (count > 0) OnPlayerAction.Raise();
    return count;
}

// Some player cell holds enough energy to pay for a tentacle reaching c, with 40 units to spare.
bool GameView::InReach(const Core::Cell& c) const {
    if (!_world) return false;
    for (const Core::Cell& p : _world->Cells) {
        if (p.Faction != Fac::Player) continue;
        // The distance runs from rim to rim, since the radii at both ends need no tentacle.
        const float gap = Core::World::Dist(p.X, p.Y, c.X, c.Y) - p.Radius() - c.Radius();
        if (gap <= p.Energy / Core::Cfg::CostPerPx + 40) return true;
    }
    return false;
}

// CanCreate only asks, so this can run every frame. When nullptr is returned, `result` keeps the
// caller's value.
const GameView::TouchState* GameView::AimedDrag(CreateResult& result) const {
    for (const auto& [id, st] : _touches) {
        if (!st.Link) continue;
        Core::Cell* target = LinkTarget(st);
        if (target == nullptr) continue;
        result = _world->CanCreate(*st.Src, *target, Fac::Player);
        return &st;
    }
    return nullptr;
}

void GameView::UpdateBubble(const TouchState* st, CreateResult r, float dt) {
    std::string& text = _bubbleText;
    text.clear();
    bool error = false;
    if (st != nullptr && st->Src != nullptr) {
        if (r == CreateResult::NoSlot) {
            // The same number stands on both sides because NoSlot means every slot is taken: a
            // maximum of 2 reads 2/2.
            const std::string n = std::to_string(_world->MaxOut(*st->Src));
            text.append("触手已满 ").append(n).append("/").append(n);
            error = true;
        } else if (r == CreateResult::Exists) {
            text = "已连接";
        } else if (r == CreateResult::Blocked) {
            text = "被阻挡";
            error = true;
        }
    }
    if (text.empty()) {
        _bubbleLook.Shown = false;
        // Forgetting the key makes the next text count as new, even if it is the same one, so an
        // error shakes and buzzes again and the bubble starts at the finger.
        _bubbleKey.clear();
        return;
    }
    // `st` is non-null here, since text is only written when it is.
    const Core::V2 target{st->Pos.X, st->Pos.Y + 58.67f};
    // Colours, shake and haptic are set only when the text changes; repeating them each frame
    // would restart the shake and buzz without end.
    if (text != _bubbleKey) {
        const bool wasShowing = !_bubbleKey.empty();
        _bubbleKey = text;
        _bubbleLook.Text = text;
        ++_bubbleLook.Revision;
        _bubbleLook.Error = error;
        _bubbleLook.Background = PackRgba(14, 10, 20, 235);
        _bubbleLook.Accent = Theme::FactionColor(error ? Fac::Red : Fac::Player, _t);
        _bubbleLook.LabelColor = error ? PackRgba(255, 150, 160, 255) : _bubbleLook.Accent;
        if (error) {
            _bubbleShake = 0.16f;
            Haptic(15, 60);
        }
        // A bubble that was hidden jumps to the finger, while one that merely changes its text
        // glides on from where it is.
        if (!wasShowing) _bubblePos = target;
    }
    _bubbleLook.Shown = true;
    // The exponential makes the glide independent of frame rate: 1/60 s closes about 46% of the
    // gap, and two such steps close as much as one of 1/30 s.
    const float k = std::clamp(1.0f - std::exp(-37.5f * dt), 0.0f, 1.0f);
    _bubblePos = {_bubblePos.X + (target.X - _bubblePos.X) * k, _bubblePos.Y + (target.Y - _bubblePos.Y) * k};
    float shift = 0;
    if (_bubbleShake > 0) {
        _bubbleShake -= dt;
        // Two full wobbles in 0.16 s, sideways only.
        shift = 5 * std::sin(_bubbleShake / 0.16f * 4 * std::numbers::pi_v<float>);
    }
    _bubbleLook.Pos = {_bubblePos.X + shift, _bubblePos.Y};
}

}  // namespace Ovalisk::Game
