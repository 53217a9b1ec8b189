/*
 * Shows the loading screen while a SplashLoader works through its steps, one call per tick, and
 * reports its progress to the bar. When the loader is done the screen waits briefly, fades out and
 * hands over to the menu, or to the privacy screen if consent is not saved yet. The tick and the
 * loader share one clock, and a flag makes sure the hand-over starts once.
 */
#include <cmath>
#include <memory>

#include "app/shell/App.h"
#include "app/shell/SplashLoader.h"
#include "core/Rng.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/Ease.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;

namespace {

constexpr float PulseSpeed = 4;
constexpr float PulseDepth = 0.06f;
constexpr float SettleSeconds = 0.15f;
constexpr float FadeSeconds = 0.3f;

}  // namespace

// Expects `p` from 0 to 1 and does not clamp it.
void App::SetProgress(const Screen& s, float p) {
    UIRect* track = UIRect::Of(s.Find("Track"));
    if (!track) return;
    const float trackW = track->Size().X;
    // The bar and the head may sit in the track or beside it; either way they start at its left end.
    auto trackLeft = [track](Node* n) {
        // A child measures from the track's centre, a sibling from the common parent. For a track
        // 400 wide at x 10, the left end is -200 for the child and -190 for the sibling.
        return n->Parent() == track->GetNode() ? -track->Size().X / 2
                                               : track->AnchoredPosition.X - track->Size().X / 2;
    };
    if (Node* fill = s.Find("Fill 68%")) {
        UIRect* rect = UIRect::Of(fill);
        // The bar never gets narrower than its height. Adding w / 2 below keeps its left end
        // fixed: on a track of 400 with the bar inside, p 0.5 gives a width of 200 centred at
        // -100.
        const float w = std::max(rect->Size().Y, trackW * p);
        rect->SizeDelta.X = w;
        rect->AnchoredPosition.X = trackLeft(fill) + w / 2;
        if (auto* box = fill->GetComponent<DesignBox>()) box->SetVerticesDirty();
    }
    if (Node* head = s.Find("Head Cell")) UIRect::Of(head)->AnchoredPosition.X = trackLeft(head) + trackW * p;
    s.SetText("Percent", std::to_string(static_cast<int>(std::nearbyint(p * 100))) + "%");
}

void App::ShowSplash() {
    Screen s = OpenScreen("splash");
    Core::Rng rng = Core::Rng::FromClock();
    s.SetText("Tip", LoadingTips[static_cast<size_t>(rng.Next(static_cast<int32_t>(LoadingTips.size())))]);
    // Replaces the progress drawn in the design before the loader's first report.
    SetProgress(s, 0);
    Anim::RiseIn(s.Find("Logo Stack"), 0.1f, 40, 0.45f);
    Anim::RiseIn(s.Find("Loading"), 0.22f, 40, 0.45f);

    // Advanced by the tick and read by the loader, so both outlive this method through shared
    // ownership.
    auto clock = std::make_shared<double>(0);
    auto loader = std::make_shared<SplashLoader>([s](float p) { SetProgress(s, p); }, [clock] { return *clock; });
    Platform::NodeRef head = s.FindQuiet("Head Cell") ? s.Find("Head Cell")->Ref() : Platform::NodeRef();
    auto finished = std::make_shared<bool>(false);
    // Without its design the splash still loads and hands over, unseen.
    Node* root = s.Root ? s.Root : _screenLayer;
    SetTick([this, clock, loader, head, finished, root](float dt) {
        *clock += dt;
        if (Node* h = head.Get()) {
            // The scale swings between 0.94 and 1.06, about once every 1.6 seconds.
            const float k = 1 + PulseDepth * std::sin(PulseSpeed * static_cast<float>(*clock));
            h->LocalScale = {k, k, 1};
        }
        // The flag is tested first, so Step is not called again after it has reported the end; the
        // head keeps pulsing meanwhile.
        if (*finished || !loader->Step()) return;
        *finished = true;
        Anim::Delay(root, SettleSeconds, [this, root, shown = root != _screenLayer] {
            auto next = [this] {
                if (Game::Save::Data().consent) {
                    ShowMenu();
                } else {
                    EnsureDemo();
                    ShowPrivacy();
                }
            };
            // Here `root` is the shared screen layer; fading it would leave the layer at alpha 0.
            if (!shown) {
                next();
                return;
            }
            Platform::UICanvasGroup* group = Anim::Group(root);
            Anim::To(root, FadeSeconds, [group](float k) { group->Alpha = 1 - k; }, Ease::OutQuad, 0, next);
        });
    });
}

}  // namespace Ovalisk::UI
