#include <cmath>
#include <memory>

#include "app/shell/App.h"
#include "game/progress/TestAdProvider.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/UIFactory.h"

namespace Ovalisk::UI {

using Platform::Node;

namespace {

// The countdown text below has its own 3, so the two have to change together.
constexpr float AdSeconds = 3;
constexpr float CloseMargin = 60;

}  // namespace

// The simulated ad: a dark full-screen card with a countdown; closing it early forfeits the reward.
void App::InitTestAds() {
    Game::TestAdProvider::Overlay = [this](std::function<void(bool)> completed) {
        Platform::UIRect* screen = UIFactory::Stretch(_modalLayer, "Test Ad");
        Node* node = screen->GetNode();
        auto* image = node->AddComponent<Platform::UIImage>();
        image->SetColor({0.01f, 0.02f, 0.05f, 0.97f});
        NewTmp(node, "测试广告（正式版接入广告平台）", 40, {0.8f, 0.86f, 0.95f, 1}, {0, 60});
        Platform::UIText* count = NewTmp(node, "3", 120, {1, 211 / 255.0f, 92 / 255.0f, 1}, {0, -60});
        Platform::UIText* close = NewTmp(node, "关闭（不领奖励）", 28, {1, 1, 1, 0.5f}, {0, -300});
        // Shared by the tap and the timer; whichever comes first ends the ad and the other does
        // nothing.
        auto ended = std::make_shared<bool>(false);
        auto finish = [node, ended, completed](bool full) {
            if (*ended) return;
            *ended = true;
            // The overlay is removed before the report, which may open a dialog in the same layer.
            node->Destroy();
            if (completed) completed(full);
        };
        if (close) {
            // Only the words close the ad, not the whole width of the screen's bottom band.
            if (Platform::UIRect* rect = Platform::UIRect::Of(close->GetNode()))
                rect->SizeDelta.X = close->PreferredWidth() + CloseMargin;
            close->RaycastTarget = true;
            DesignButton::Make(close->GetNode(), [finish] { finish(false); });
        }
        Anim::To(
            node, AdSeconds,
            [count](float k) {
                // Rounded up: k = 0 shows 3, k = 0.5 gives 1.5 and shows 2, and 0 appears only at
                // the very end.
                if (count) count->SetText(std::to_string(static_cast<int>(std::ceil(3 - 3 * k))));
            },
            Ease::Linear, 0, [finish] { finish(true); });
    };
}

}  // namespace Ovalisk::UI
