/*
 * Builds the level-select screen, with its chapter cards and animated route, and the popup for a
 * newly unlocked chapter. ShowLevels settles which chapter to show, opens the screen, lets
 * BuildDishes and BuildRoute fill it, and schedules at most one popup. Both builders copy drawn
 * design nodes into an inactive holder first, then use those copies as templates. Locks, stars and
 * seen chapters come from the save data; the popup's button adds its chapter to the seen list and
 * calls ShowLevels again. The route's links are redrawn by a callback that relies on Curve and
 * Particles.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/shell/App.h"
#include "core/Chapters.h"
#include "core/Levels.h"
#include "game/match/Feedback.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/ImageInfo.h"
#include "ui/NodeCopy.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::Vec2;

namespace {

constexpr int Dishes = 5;
constexpr float CelebrationDelay = 0.5f;
constexpr float LockedLabelDrop = 106;
constexpr float TagLift = 133;
constexpr int CurvePoints = 29;
constexpr Vec2 StubReach{520, 160};

// A design point (origin top-left, y down) in the space of a node centred at design point `centre`.
Vec2 DesignToLocal(Vec2 p, Vec2 centre) {
    // For example, {700, 300} seen from a centre at {600, 400} becomes {100, 100}: y is flipped
    // because local y points up.
    return {p.X - centre.X, centre.Y - p.Y};
}

// Where a built node's centre lies in design units (the screen's centre for nodes made in code).
Vec2 DesignCentre(const DesignUI::Screen& s, const Node* node) {
    if (s.Doc && node) {
        for (const DesignUI::Node& n : s.Doc->nodes) {
            if (n.name == node->Name()) return {n.x, n.y};
        }
    }
    return {DesignUI::W / 2, DesignUI::H / 2};
}

// Null in gives null out, so a template missing from the design can be tested where it is used.
Node* CopyInto(Node* tpl, Node* holder) {
    return tpl && holder ? NodeCopy::Copy(tpl, holder) : nullptr;
}

Node* Holder(const DesignUI::Screen& s, const std::string& name) {
    Node* holder = DesignUI::NewRect(s.Root, name);
    holder->SetActive(false);
    return holder;
}

void Haptic(int ms, int amplitude) {
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

uint32_t PlayerColor() {
    return Game::Theme::FactionColor(1, 0);
}

Platform::Vec4 Rgba(uint32_t c) {
    return {Game::Theme::R(c) / 255.0f, Game::Theme::G(c) / 255.0f, Game::Theme::B(c) / 255.0f,
            Game::Theme::Alpha(c) / 255.0f};
}

// The earned and the empty star pictures of the route: the first gold and the first blue-grey
// star image below the level nodes.
struct StarLooks {
    std::shared_ptr<Platform::Texture> Earned, Empty;
};

void FindStars(Node* node, StarLooks& looks) {
    if (!node) return;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->Child(i);
        auto* image = child->GetComponent<Platform::UIImage>();
        auto* info = child->GetComponent<ImageInfo>();
        if (image && info && node->Name().starts_with("Star")) {
            std::shared_ptr<Platform::Texture>& slot = info->Avg.Z < 0.6f ? looks.Earned : looks.Empty;
            if (!slot) slot = image->GetTexture();
        }
        FindStars(child, looks);
    }
}

// With stars at 2, the first two show the earned picture and the third the empty one. If a picture
// was not found, the drawn one stays.
void ShowStars(Node* node, int stars, const StarLooks& looks) {
    for (int k = 1; k <= 3; ++k) {
        Node* star = DesignUI::Screen::FindInQuiet(node, "Star " + std::to_string(k));
        Node* img = star ? star->FindChild("Img") : nullptr;
        auto* image = img ? img->GetComponent<Platform::UIImage>() : nullptr;
        const std::shared_ptr<Platform::Texture>& look = k <= stars ? looks.Earned : looks.Empty;
        if (image && look) image->SetTexture(look);
    }
}

}  // namespace

// An index outside the table counts as locked, which keeps the lookup below in range.
bool App::ChapterUnlocked(int i) {
    if (i < 0 || i >= Core::Chapters::Count) return false;
    return Game::Save::Data().TotalStars() >= Core::Chapters::All()[static_cast<size_t>(i)].StarsRequired;
}

void App::ShowLevels(int chapter) {
    EnsureDemo();
    const int cur = CurrentLevel();
    // An index outside the table stands for the chapter that holds the current level.
    if (chapter < 0 || chapter >= Core::Chapters::Count) chapter = Core::Chapters::Of(cur).Index;
    _chapterShown = chapter;
    Screen s = OpenScreen("levels");
    SetBack([this] { ShowMenu(); });
    DesignButton::Make(s.Find("Back"), [this] { ShowMenu(); });
    BindTopChips(s);
    BindHeaderEntries(s);

    const Core::Chapter& ch = Core::Chapters::All()[static_cast<size_t>(chapter)];
    s.SetText("Chapter", ch.Area + " · " + ch.Name);
    if (Core::Chapters::LevelsIn(chapter) > 0) {
        const int first = ch.FirstLevel();
        s.SetText("Sub", "CHAPTER " + Two(chapter + 1) + " · LEVEL " + Two(first + 1) + "–" + Two(first + 10));
        s.SetText("V", std::to_string(ChapterStars(chapter)));
    } else {
        s.SetText("Sub", "CHAPTER " + Two(chapter + 1) + " · 敬请期待");
        s.SetText("V", "0");
    }
    s.SetText("Of", "/ 30");
    BuildDishes(s, chapter);
    BuildRoute(s, chapter, cur);

    // Offers the lowest chapter after the first that is unlocked, has levels and is not yet in the
    // seen list. The break leaves any further ones for later visits.
    const auto& seen = Game::Save::Data().chaptersSeen;
    for (int ci = 1; ci < Core::Chapters::Count; ++ci) {
        if (!ChapterUnlocked(ci) || Core::Chapters::LevelsIn(ci) == 0) continue;
        if (std::find(seen.begin(), seen.end(), ci) != seen.end()) continue;
        if (s.Root) Anim::Delay(s.Root, CelebrationDelay, [this, ci] { ShowChapterUnlock(ci); });
        break;
    }
}

void App::BuildDishes(const Screen& s, int selected) {
    Node* openDesign = s.Find("Dish 01");
    Node* lockedDesign = s.Find("Dish 02");
    if (!openDesign || !lockedDesign || !s.Root) return;
    // Both designs are copied before the loop, because the loop rewrites and may hide the very
    // cards they come from.
    Node* holder = Holder(s, "Dish Templates");
    Node* openTpl = CopyInto(openDesign, holder);
    Node* lockedTpl = CopyInto(lockedDesign, holder);
    const auto& seen = Game::Save::Data().chaptersSeen;
    for (int i = 0; i < std::min(Dishes, Core::Chapters::Count); ++i) {
        Node* node = s.Find("Dish " + Two(i + 1));
        if (!node) continue;
        const bool unlocked = ChapterUnlocked(i);
        const bool drawnLocked = Screen::FindInQuiet(node, "Lock") != nullptr;
        // Equal flags mean the drawn card contradicts the real state, for instance unlocked but
        // drawn with a lock. A copy of the right template then takes its place and the drawn card
        // is hidden.
        if (unlocked == drawnLocked) {
            Node* copy = NodeCopy::Copy(unlocked ? openTpl : lockedTpl, node->Parent());
            copy->SetName("Dish " + Two(i + 1) + " *");
            copy->SetActive(true);
            UIRect* to = UIRect::Of(copy);
            const UIRect* from = UIRect::Of(node);
            to->SetAnchor(from->AnchorMin);
            to->AnchorMax = from->AnchorMax;
            to->AnchoredPosition = from->AnchoredPosition;
            to->SizeDelta = {UIRect::Of(unlocked ? openTpl : lockedTpl)->Size().X, from->Size().Y};
            node->SetActive(false);
            node = copy;
        }
        const Core::Chapter& ch = Core::Chapters::All()[static_cast<size_t>(i)];
        const bool celebrated = std::find(seen.begin(), seen.end(), i) != seen.end();
        Screen::SetTextIn(node, "N", Two(i + 1));
        Screen::SetTextIn(node, "Name", ch.Name);
        Platform::UIText* req = Screen::TextOf(Screen::FindIn(node, "Req"));
        if (req) {
            if (!unlocked) {
                req->SetText("需 " + std::to_string(ch.StarsRequired) + " ★");
            } else if (i > 0 && !celebrated) {
                // An unlocked chapter reads as new until its popup's button records it; the first
                // chapter is excluded since no popup is scheduled for it.
                req->SetText("NEW · 已解锁");
                req->SetColor(Rgba(PlayerColor()));
            } else {
                req->SetText(std::to_string(ChapterStars(i)) + " / 30 ★");
            }
        }
        FitOneLine(Screen::TextOf(Screen::FindIn(node, "Name")), 0.7f);
        FitOneLine(req, 0.7f);
        if (unlocked && i == selected) {
            if (auto* box = node->GetComponent<DesignBox>()) {
                const Platform::Vec4 player = Rgba(PlayerColor());
                box->HasFill = true;
                box->Fill = {player.X, player.Y, player.Z, 0.15f};
                box->Shadows.push_back({1, {player.X, player.Y, player.Z, 0.6f}, {0, 0}, 13, 0});
                box->SetVerticesDirty();
            }
        }
        // The node is the replacement card if one was made above, so the tap and the shake act on
        // the visible one.
        DesignButton::Make(node, [this, i, unlocked, node] {
            if (!unlocked) {
                Anim::Shake(node, 12, 0.32f);
                Haptic(30, 80);
            } else if (i != _chapterShown) {
                ShowLevels(i);
            }
        });
    }
}

void App::BuildRoute(const Screen& s, int chapter, int cur) {
    Node* nodes = s.Find("Level Nodes");
    if (!nodes || !s.Root) return;
    Node* holder = Holder(s, "Level Templates");
    Node* passedTpl = CopyInto(s.Find("Level 01 · 已通关"), holder);
    Node* currentTpl = CopyInto(s.Find("Level 07 · 当前"), holder);
    Node* lockedTpl = CopyInto(s.Find("Level 08 · 锁定"), holder);
    Node* labelTpl = CopyInto(s.Find("Locked Label"), holder);
    Node* tag = s.Find("Current Tag");
    StarLooks stars;
    FindStars(nodes, stars);
    for (size_t i = 0; i < nodes->ChildCount(); ++i) nodes->Child(i)->SetActive(false);

    const Core::Chapter& ch = Core::Chapters::All()[static_cast<size_t>(chapter)];
    const int first = ch.FirstLevel();
    const int count = Core::Chapters::LevelsIn(chapter);
    const bool open = ChapterUnlocked(chapter);
    // Route point i in the space of the node `space` stands in.
    auto pointIn = [&s](int i, const Node* space) {
        return DesignToLocal(RouteCells[static_cast<size_t>(i)], DesignCentre(s, space));
    };
    auto routePoint = [&](int i) { return pointIn(i, nodes); };

    for (int i = 0; i < static_cast<int>(RouteCells.size()); ++i) {
        const int level = first + i;
        const bool exists = i < count;
        const bool current = exists && open && level == cur;
        // passed also covers the current level, so current is tested first when choosing the
        // template. With first at 10 and cur at 12, points 0 and 1 are passed, 2 is current and 3
        // onwards are locked.
        const bool passed = exists && open && level <= cur;
        Node* tpl = current ? currentTpl : passed ? passedTpl : lockedTpl;
        if (!tpl) continue;
        Node* node = NodeCopy::Copy(tpl, nodes);
        node->SetName("Level " + std::to_string(level + 1));
        node->SetActive(true);
        UIRect* rect = UIRect::Of(node);
        const UIRect* cell = UIRect::Of(Screen::FindInQuiet(node, "Cell"));
        const Vec2 cellOffset = cell ? cell->AnchoredPosition : Vec2{};
        rect->SetAnchor({0.5f, 0.5f});
        // Lines up the cell, not the node's own centre, with the route point: a cell 20 above the
        // centre puts the node 20 below the point.
        rect->AnchoredPosition = routePoint(i) - cellOffset;
        Screen::SetTextIn(node, "Number", Two(level + 1));
        const float delay = 0.05f + 0.04f * i;
        // Locked levels and points past the chapter's last level share this branch. They get a
        // label and a button that shakes the node, and the continue keeps them from being wired to
        // StartLevel.
        if (!passed) {
            if (Node* label = labelTpl ? NodeCopy::Copy(labelTpl, nodes) : nullptr) {
                label->SetActive(true);
                UIRect* labelRect = UIRect::Of(label);
                labelRect->SetAnchor({0.5f, 0.5f});
                labelRect->AnchoredPosition = routePoint(i) - Vec2{0, LockedLabelDrop};
                const std::string note = exists ? "LV." + Two(level + 1) : "敬请期待";
                Screen::SetTextIn(label, "Text", note);
                if (Platform::UIText* own = label->GetComponent<Platform::UIText>()) own->SetText(note);
                Anim::FadeIn(label, delay, 0.25f);
            }
            DesignButton* button = DesignButton::Make(node, [node] {
                Anim::Shake(node, 12, 0.32f);
                Haptic(30, 80);
            });
            button->Silent = true;
            Anim::FadeIn(node, delay, 0.25f);
            continue;
        }
        ShowStars(node, Game::Save::Data().StarsOf(level), stars);
        DesignButton::Make(node, [this, level] { StartLevel(level, false); });
        Anim::PopIn(node, delay, 0.6f, 0.35f);
    }

    auto clock = std::make_shared<float>(0);
    if (tag) {
        // The current level may belong to a chapter other than the one shown, and then the tag is
        // hidden. The check also keeps cur - first within the route.
        const bool here = cur >= first && cur < first + count;
        tag->SetActive(here && open);
        if (here && open) {
            Node* t = Screen::FindIn(tag, "T");
            Platform::UIText* label = Screen::TextOf(t);
            if (label) {
                // Wrapping goes off before measuring, so the width is that of a single line. A
                // text of 120 gives a tag of 160 and a label of 124.
                label->SetWrap(false);
                label->SetText(Core::Levels::All()[static_cast<size_t>(cur)].Name + " ▾");
                const float w = label->PreferredWidth();
                UIRect::Of(tag)->SizeDelta.X = w + 40;
                UIRect* tRect = UIRect::Of(t);
                tRect->SetAnchor({0.5f, 0.5f});
                tRect->SizeDelta.X = w + 4;
                tRect->AnchoredPosition.X = 0;
            }
            tag->SetAsLastSibling();
            UIRect* tagRect = UIRect::Of(tag);
            tagRect->SetAnchor({0.5f, 0.5f});
            const Vec2 home = pointIn(cur - first, tag->Parent()) + Vec2{0, TagLift};
            tagRect->AnchoredPosition = home;
            // The tick may outlive the tag, so the reference is tested before the rectangle is
            // touched.
            Platform::NodeRef ref = tag->Ref();
            SetTick([ref, tagRect, home, clock](float dt) {
                *clock += dt;
                if (ref) tagRect->AnchoredPosition = home + Vec2{0, 6 * std::sin(2.2f * *clock)};
            });
        }
    }

    // The live route behind the nodes: lit links for cleared levels, the stub to the next chapter
    // and the ring that grows round the current node.
    Node* division = s.Find("Division Tentacles");
    Node* parent = division ? division : nodes->Parent();
    UIVector* route = NewVector(parent, "Live Route");
    if (!route) return;
    UIRect* routeRect = UIRect::Of(route->GetNode());
    routeRect->SizeDelta = {DesignUI::W, DesignUI::H};
    if (!division) route->GetNode()->SetSiblingIndex(nodes->SiblingIndex() - 1);
    const Vec2 routeCentre = DesignCentre(s, parent);
    std::array<Vec2, 10> points{};
    for (size_t i = 0; i < points.size(); ++i) points[i] = DesignToLocal(RouteCells[i], routeCentre);
    std::array<bool, 9> lit{};
    // A link needs a star on its first level and an existing level at its far end, so with 6
    // levels at most the first 5 links can light.
    for (int i = 0; i < 9; ++i)
        lit[static_cast<size_t>(i)] = open && i + 1 < count && Game::Save::Data().StarsOf(first + i) >= 1;
    const bool nextChapter = chapter + 1 < Core::Chapters::Count;
    const int currentNode = open && cur >= first && cur < first + count ? cur - first : -1;
    // One buffer serves all the curves and is reused between frames; Curve clears it, so each
    // curve must be drawn before the next call.
    auto path = std::make_shared<std::vector<Vec2>>();
    route->Draw = [=](Game::VectorMesh& m, float dt) {
        *clock += dt;
        const float t = *clock;
        const uint32_t player = PlayerColor();
        const uint32_t neutral = Game::Theme::FactionColor(0, 0);
        for (size_t i = 0; i < lit.size(); ++i) {
            // The bend changes sign from link to link, so the route swings to alternate sides.
            // Both ends stop RouteR short of the points.
            Curve(*path, points[i], RouteR, points[i + 1], RouteR, i % 2 == 0 ? 0.18f : -0.18f, 1);
            if (lit[i]) {
                m.GlowPolyline(*path, 5, 7, Game::Theme::A(player, 0.53333336f), 0);
                const uint32_t c = Game::Theme::A(player, 0.8f);
                m.Polyline(*path, 5, 5, c, c, 0);
                Particles(m, *path, player, t, 0.7f * static_cast<float>(i));
            } else {
                const uint32_t c = Game::Theme::A(neutral, 0.2f);
                m.Polyline(*path, 3, 3, c, c, 0);
            }
        }
        if (nextChapter) {
            // The second radius is 0 because no node stands at the stub's end. The y reach is in
            // design units, downwards, hence the minus sign.
            Curve(*path, points[9], RouteR, points[9] + Vec2{StubReach.X, -StubReach.Y}, 0, 0.25f, 1);
            const size_t n = path->size();
            // Alpha starts at about 0.27 and has dropped to about 0.14 at j = 14. Testing j + 1 <
            // n also copes with an empty path, where n - 1 would wrap around.
            for (size_t j = 0; j + 1 < n; ++j) {
                const float alpha = (1 - static_cast<float>(j) / n) * 68 / 255.0f;
                m.Line((*path)[j].X, (*path)[j].Y, (*path)[j + 1].X, (*path)[j + 1].Y, 3,
                       Game::Theme::A(neutral, alpha), 0);
            }
        }
        if (currentNode >= 0) {
            // b runs from 0 to 1 and restarts every 1.6 of clock time. At 0.5 the radius is 80.5
            // and the alpha about 0.27; by the restart the ring has faded out, which hides the
            // jump back to 70.
            const float b = t / 1.6f - std::floor(t / 1.6f);
            const float radius = 70 * (1 + 0.3f * b);
            const uint32_t c = Game::Theme::A(player, 0.53333336f * (1 - b));
            const Vec2 p = points[static_cast<size_t>(currentNode)];
            m.GlowRing(p.X, p.Y, radius, 3, 7, c, 0);
            m.Ring(p.X, p.Y, radius, 3, c, 0);
        }
    };
}

// Fills path with a quadratic Bezier from a to b, shortened by ra and rb at its ends. Points less
// than 1 apart leave it empty, which also avoids dividing by a zero length.
void App::Curve(std::vector<Vec2>& path, Vec2 a, float ra, Vec2 b, float rb, float bend, float vis) {
    path.clear();
    const Vec2 ab = b - a;
    const float d = std::hypot(ab.X, ab.Y);
    if (d < 1) return;
    const Vec2 u = ab * (1 / d);
    const Vec2 p0 = a + u * ra;
    const Vec2 p2 = b - u * rb;
    // The control point is the midpoint pushed sideways by the distance times bend. From {0, 0} to
    // {100, 0} with no radii and a bend of 0.18 it is {50, 18}, and the curve's middle reaches
    // {50, 9}.
    const Vec2 control = (p0 + p2) * 0.5f + Vec2{-ab.Y, ab.X} * bend;
    for (int k = 0; k < CurvePoints; ++k) {
        // vis is the share of the curve's parameter range covered: 1 reaches p2, while 0.5 spreads
        // the same 29 points over the first half.
        const float s = static_cast<float>(k) / (CurvePoints - 1) * vis;
        const float r = 1 - s;
        path.push_back(p0 * (r * r) + control * (2 * r * s) + p2 * (s * s));
    }
}

void App::Particles(Game::VectorMesh& m, std::span<const Vec2> path, uint32_t c, float t, float seed) {
    if (path.size() < 2) return;
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += std::hypot(path[i].X - path[i - 1].X, path[i].Y - path[i - 1].Y);
    constexpr float Gap = 34;
    // Beads sit 34 apart and advance by 120 per unit of t. At t = 1 and seed 0 the first is at 18
    // and the next at 52. Wrapping at the gap does not show, because each bead has then reached
    // its neighbour's place.
    float s = std::fmod(120 * t + 50 * seed, Gap);
    // Kept across beads: s only grows, so the search resumes where it stopped and the path is
    // walked once.
    size_t seg = 1;
    float segStart = 0;
    for (; s <= length; s += Gap) {
        // Walk to the segment holding distance s.
        while (seg < path.size()) {
            const float segLen = std::hypot(path[seg].X - path[seg - 1].X, path[seg].Y - path[seg - 1].Y);
            // The last segment accepts whatever is left, so rounding in the running sum cannot
            // drop a bead; the clamp holds that bead on the path.
            if (s <= segStart + segLen || seg + 1 == path.size()) {
                const float k = segLen > 0 ? std::clamp((s - segStart) / segLen, 0.0f, 1.0f) : 0;
                const Vec2 p = path[seg - 1] + (path[seg] - path[seg - 1]) * k;
                // Beads fade over the 40 units nearest either end, so one at 10 has alpha 0.25 and
                // none pops into view.
                const float alpha = std::clamp(std::min(s, length - s) / 40, 0.0f, 1.0f);
                const float radius = 4.5f + 1.5f * std::sin(0.13f * s + seed);
                m.GlowCircle(p.X, p.Y, radius, 6, Game::Theme::A(c, 0.9f * alpha), 0);
                m.Circle(p.X, p.Y, radius, Game::Theme::A(Game::Theme::White, alpha), 0);
                break;
            }
            segStart += segLen;
            ++seg;
        }
    }
}

void App::ShowChapterUnlock(int ci) {
    // ShowLevels calls this after a delay, so another modal may be open by then. Returning leaves
    // the chapter unseen, and a later visit offers it again.
    if (HasModal() || ci < 0 || ci >= Core::Chapters::Count) return;
    auto modal = std::make_shared<Screen>();
    *modal = OpenModal("chapter", {"Celebrate Scrim", "Celebrate Layer"}, [this, modal] { CloseModal(*modal); });
    Screen& m = *modal;
    if (!m.Root) return;
    const Core::Chapter& ch = Core::Chapters::All()[static_cast<size_t>(ci)];
    m.SetText("N", Two(ci + 1));
    m.SetText("Eyebrow", "CHAPTER " + Two(ci + 1) + " · UNLOCKED");
    m.SetText("Chapter", ch.Area + " · " + ch.Name);
    Screen::SetTextIn(m.Find("Star Row"), "T",
                      "已集齐 " + std::to_string(ch.StarsRequired) + " ★ · " +
                          std::to_string(Core::Chapters::LevelsIn(ci)) + " 个新关卡等你占领");
    if (Game::Feedback::I) Game::Feedback::I->Win();

    int k = 0;
    for (Node* shard : m.FindAll("Lock Shard")) {
        UIRect* rect = UIRect::Of(shard);
        if (!rect) continue;
        // Dividing by len makes the distance depend on k alone. The first shard has direction
        // {0.6, 0.8}, of length 1, and moves {72, 96} while turning 180; the second covers 150 and
        // turns -240.
        const Vec2 dir{0.6f + 0.15f * k, 0.8f - 0.12f * k};
        const float len = std::hypot(dir.X, dir.Y);
        const Vec2 move = dir * ((120 + 30.0f * k) / len);
        const float turn = (180 + 60.0f * k) * (k % 2 == 1 ? -1 : 1);
        const Vec2 start = rect->AnchoredPosition;
        const float rot = shard->LocalRotation;
        Platform::UICanvasGroup* group = Anim::Group(shard);
        Anim::To(
            shard, 0.5f,
            [rect, shard, group, start, move, rot, turn](float e) {
                rect->AnchoredPosition = start + move * e;
                shard->LocalRotation = rot + turn * e;
                group->Alpha = 1 - e;
            },
            Ease::OutCubic, 0.15f);
        ++k;
    }
    if (Node* rays = m.Find("Light Rays")) {
        const float rot = rays->LocalRotation;
        Anim::To(rays, 3, [rays, rot](float e) { rays->LocalRotation = rot - 360 * e; }, Ease::OutCubic);
    }
    Anim::PopIn(m.Find("Burst Stage"), 0, 0.4f, 0.5f);
    const char* rising[] = {"Eyebrow", "Title", "Chapter", "Star Row", "进入"};
    // Starts are 0.12 apart, from 0.35 to 0.83, so the items rise in the array's order.
    for (size_t i = 0; i < std::size(rising); ++i) Anim::RiseIn(m.Find(rising[i]), 0.35f + 0.12f * i, 30, 0.3f);
    DesignButton::Make(m.Find("进入"), [this, ci] {
        auto& seen = Game::Save::Data().chaptersSeen;
        // The chapter is recorded before ShowLevels runs, because its scan would otherwise
        // schedule this popup again. Tapping the scrim records nothing here, so the popup is
        // offered again on a later visit.
        if (std::find(seen.begin(), seen.end(), ci) == seen.end()) seen.push_back(ci);
        Game::Save::Write();
        ShowLevels(ci);
    });
    if (DesignButton* scrim = DesignButton::Make(m.Find("Celebrate Scrim"), [this, modal] { CloseModal(*modal); }))
        scrim->Silent = true;
}

}  // namespace Ovalisk::UI
