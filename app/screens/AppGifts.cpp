#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/App.h"
#include "game/match/Feedback.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::UIText;

namespace {

using Gifts = std::vector<std::pair<int, int>>;

constexpr std::array<std::string_view, 3> TilePrefixes = {"Reward ·", "Tile ·", "Item ·"};

float X(Node* n) {
    return UIRect::Of(n)->AnchoredPosition.X;
}

// The gift tiles of the dialog, left to right.
std::vector<Node*> Tiles(const App::Screen& s) {
    std::vector<Node*> tiles;
    for (const auto& entry : s.ByName) {
        const std::string& name = entry.first;
        const bool tile = std::any_of(TilePrefixes.begin(), TilePrefixes.end(),
                                      [&name](std::string_view p) { return name.starts_with(p); });
        if (!tile) continue;
        for (Node* n : entry.second) {
            if (UIRect::Of(n)) tiles.push_back(n);
        }
    }
    std::stable_sort(tiles.begin(), tiles.end(), [](Node* a, Node* b) { return X(a) < X(b); });
    return tiles;
}

void ForEachLabel(Node* node, const std::function<void(UIText&)>& visit) {
    if (!node) return;
    if (UIText* t = node->GetComponent<UIText>()) visit(*t);
    for (size_t i = 0; i < node->ChildCount(); ++i) ForEachLabel(node->Child(i), visit);
}

// Writes one gift into its tile; each label is known by the name of the design node holding it.
void FillTile(Node* tile, const Game::ItemDef& item, int count) {
    App::SetArt(App::FindStartIn(tile, "Art ·"), item.Icon);
    UIText* countLabel = nullptr;
    UIText* nameLabel = nullptr;
    UIText* descLabel = nullptr;
    ForEachLabel(tile, [&](UIText& t) {
        Node* holder = t.GetNode()->Parent();
        const std::string& n = holder ? holder->Name() : std::string();
        if (!countLabel && n.find("数量") != std::string::npos) {
            countLabel = &t;
        } else if (!nameLabel && (n.find("名") != std::string::npos || n == "Name" || n == "Title")) {
            nameLabel = &t;
        } else if (!descLabel &&
                   (n.find("Desc") != std::string::npos || n.find("说明") != std::string::npos)) {
            descLabel = &t;
        }
    });
    if (countLabel) countLabel->SetText("×" + std::to_string(count));
    if (nameLabel) nameLabel->SetText(item.Name);
    if (descLabel) descLabel->SetText(item.Short);
}

// The tiles in use keep the row centred where the design put it when fewer gifts than tiles come.
void CentreRow(const std::vector<Node*>& tiles, size_t shown) {
    if (shown == 0 || shown >= tiles.size()) return;
    float all = 0, used = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        all += X(tiles[i]);
        if (i < shown) used += X(tiles[i]);
    }
    const float shift = all / static_cast<float>(tiles.size()) - used / static_cast<float>(shown);
    for (size_t i = 0; i < shown; ++i) UIRect::Of(tiles[i])->AnchoredPosition.X += shift;
}

// The received-items dialog. `taken` runs as soon as the gifts are in the stock, before the
// dialog fades out, so that whatever records the gift is written together with it.
void ItemsGot(App& app, const std::string& tag, const std::string& title, const Gifts& gifts,
              App::Action taken, App::Action done) {
    Gifts valid;
    std::copy_if(gifts.begin(), gifts.end(), std::back_inserter(valid),
                 [](const auto& g) { return g.first >= 0 && g.first < Game::Items::Count && g.second > 0; });
    auto s = std::make_shared<App::Screen>();
    auto over = std::make_shared<bool>(false);
    auto take = [&app, s, over, valid, taken = std::move(taken), done] {
        if (*over) return;
        *over = true;
        for (const auto& [id, n] : valid) Game::Items::Add(id, n);
        if (taken) taken();
        if (Game::Feedback::I) Game::Feedback::I->Connect();
        app.CloseModal(*s, done);
    };
    *s = app.OpenModal("itemget", {"Freeze Scrim", "Modal Layer"}, take, "Game Panel · 获得道具");
    if (!s->Root) {
        take();
        return;
    }
    s->SetText("Title", title);
    if (UIText* t = App::Screen::TextOf(App::FindStart(*s, "Tag ·"))) t->SetText(tag);
    const std::vector<Node*> tiles = Tiles(*s);
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i >= valid.size()) {
            tiles[i]->SetActive(false);
            continue;
        }
        FillTile(tiles[i], Game::Items::All[static_cast<size_t>(valid[i].first)], valid[i].second);
        Anim::PopIn(tiles[i], 0.25f + 0.1f * static_cast<float>(i), 0.6f, 0.35f);
    }
    CentreRow(tiles, valid.size());
    app.SpinRaysAll(*s);
    DesignButton::Make(App::FindStart(*s, "Btn · 收下"), take);
    DesignButton::Make(s->Find("Btn · 关闭"), take);
}

}  // namespace

void App::ShowItemsGot(const std::string& tag, const std::string& title, const Gifts& gifts, Action done) {
    ItemsGot(*this, tag, title, gifts, nullptr, std::move(done));
}

// The new player's boosters. The gift is recorded with the items it adds, so neither a quick tap
// on the map while the dialog fades nor a closed game can hand it out twice.
void App::ShowItemGift(Action after) {
    const Gifts gifts = {{Game::Items::Boost, 2}, {Game::Items::Freeze, 1}, {Game::Items::Wall, 1}};
    auto record = [] {
        Game::Save::Data().itemGiftShown = true;
        Game::Save::Write();
    };
    ItemsGot(*this, "新手礼物", "获得道具！", gifts, record, std::move(after));
}

}  // namespace Ovalisk::UI
