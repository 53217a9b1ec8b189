/*
 * Keeps one current screen and a stack of modals, and drives both from Frame. Init must run first,
 * because it makes the two layers that every later build goes into. Opening and closing change
 * _screen, _tick, _back and _modals at once, and callbacks running inside Frame may do so too, so
 * Frame checks that state again after each call. Toasts are built in the modal layer but never
 * join the stack, so they get no tick and no back key.
 */
#include "app/shell/App.h"

#include <algorithm>
#include <cmath>

#include "core/LevelDef.h"
#include "game/match/GameView.h"
#include "game/progress/Notify.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"
#include "game/progress/TestAdProvider.h"
#include "platform/Device.h"
#include "platform/Scene.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/Ease.h"
#include "ui/HitArea.h"
#include "ui/UIFactory.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UICanvasGroup;
using Platform::UIRect;

namespace {

constexpr float ScreenFade = 0.2f;
constexpr float ModalFade = 0.22f;
constexpr float ModalFadeOut = 0.16f;
constexpr float ToastRise = 20;
constexpr float ToastIn = 0.25f;
constexpr float ToastOut = 0.3f;
constexpr const char* ToastDesign = "win2";
constexpr const char* ToastRow = "Toast · 培养液已返还";

}  // namespace

App* App::I = nullptr;

App::~App() {
    // Only the registered shell clears the pointer, so destroying another instance leaves the
    // registration alone.
    if (I == this) I = nullptr;
}

// The shell takes what it made with it: the world with its match, and both layers.
void App::OnDestroy() {
    if (I == this) I = nullptr;
    Game::TestAdProvider::Overlay = nullptr;
    for (Node* n : {_worldRoot, _screenLayer, _modalLayer}) {
        if (n) n->Destroy();
    }
}

// Both layers exist before ShowSplash runs, so the first screen already has its place in the tree.
void App::Init(Platform::Camera& cam, Platform::Node* canvasRoot) {
    I = this;
    _cam = &cam;
    _root = canvasRoot;
    _worldRoot = GetNode()->GetScene().CreateNode("World");
    _screenLayer = Layer("Screen");
    _modalLayer = Layer("Modal");
    InitTestAds();
    ShowSplash();
}

Node* App::Layer(const std::string& name) {
    UIRect* rect = UIRect::Create(_root, name);
    rect->Stretch();
    rect->Pivot = {0.5f, 0.5f};
    return rect->GetNode();
}

// The callbacks are moved out while they run, so a tick may replace or clear itself (by opening
// another screen or closing its dialog) without being copied each frame.
void App::Frame(float dt, bool backPressed) {
    if (_tick) {
        // SetTick and ClearScreen both change the serial, so an equal serial means the tick was
        // neither replaced nor cleared and can go back. An empty _tick alone proves nothing: it is
        // also empty after ClearScreen, and the old screen's callback would come back to life.
        const uint64_t serial = _tickSerial;
        Tick tick = std::move(_tick);
        _tick = nullptr;
        tick(dt);
        if (_tickSerial == serial && !_tick) _tick = std::move(tick);
    }
    for (size_t i = 0; i < _modals.size(); ++i) {
        if (!_modals[i].Tick_) continue;
        Node* root = _modals[i].S.Root;
        Tick tick = std::move(_modals[i].Tick_);
        _modals[i].Tick_ = nullptr;
        tick(dt);
        // The entry is searched again by root because a tick may push or erase modals, which moves
        // entries and shifts indexes. If the modal closed itself, nothing is found and its tick
        // ends with this local.
        auto it = std::find_if(_modals.begin(), _modals.end(), [root](const Modal& m) { return m.S.Root == root; });
        if (it != _modals.end() && !it->Tick_) it->Tick_ = std::move(tick);
    }
    if (!backPressed) return;
    // An open modal owns the back key even when its Back is empty; the screen's handler is not
    // tried then. Calling a copy keeps the function alive while it closes its own modal.
    Action back = _modals.empty() ? _back : _modals.back().Back;
    if (back) back();
}

void App::OnPause() {
    Game::Notify::ScheduleStaminaFull();
    Game::Save::Write();
}

void App::OnResume() {
    Game::Notify::OnResume();
    Game::Stamina::Tick();
}

App::Screen App::OpenScreen(const std::string& name, const std::vector<std::string>& only) {
    // Clearing also drops the tick and back handler, so a screen must call SetTick and SetBack
    // after OpenScreen returns.
    CloseAllModals();
    ClearScreen();
    _screenName = name;
    _screen = DesignUI::Build(name, _screenLayer, true, only);
    if (_screen.Root) Anim::FadeIn(_screen.Root, 0, ScreenFade);
    return _screen;
}

void App::ClearScreen() {
    if (_screen.Root) _screen.Root->Destroy();
    _screen = {};
    _tick = nullptr;
    ++_tickSerial;
    _back = nullptr;
    _screenName.clear();
}

// A modal takes every touch that reaches it, from the moment it opens: an invisible full-screen
// target behind its own nodes keeps taps on its scrim from pressing what lies beneath.
App::Screen App::OpenModal(const std::string& name, const std::vector<std::string>& parts, Action back,
                           const std::string& panel, Tick tick) {
    Screen s = DesignUI::Build(name, _modalLayer, true, parts);
    // A failed build pushes nothing, so the caller gets a null Root and the stack is unchanged.
    if (!s.Root) return s;
    UIRect* blocker = UIFactory::Stretch(s.Root, "Touch Blocker");
    blocker->GetNode()->AddComponent<HitArea>();
    blocker->GetNode()->SetAsFirstSibling();
    _modals.push_back({s, std::move(back), std::move(tick)});
    UICanvasGroup* group = Anim::Group(s.Root);
    group->Alpha = 0;
    Anim::To(s.Root, ModalFade, [group](float k) { group->Alpha = k; }, Ease::OutQuad);
    if (!panel.empty()) Anim::PopIn(s.Find(panel), 0, 0.85f, 0.3f);
    return s;
}

// The entry leaves the stack at once, while its nodes live on until the fade ends, so ticks and
// the back key already pass it by. Closing a screen that is not in the stack, for example a second
// time, just runs `after` immediately.
void App::CloseModal(const Screen& s, Action after) {
    auto it = std::find_if(_modals.begin(), _modals.end(), [&](const Modal& m) { return m.S.Root == s.Root; });
    if (it == _modals.end() || !s.Root) {
        if (after) after();
        return;
    }
    _modals.erase(it);
    UICanvasGroup* group = Anim::Group(s.Root);
    group->BlocksRaycasts = false;
    group->Interactable = false;
    Node* root = s.Root;
    // The fade scales the alpha found now, not 1: a dialog closed at 0.4 is set to 0.2 at k = 0.5.
    const float from = group->Alpha;
    Anim::To(
        root, ModalFadeOut, [group, from](float k) { group->Alpha = from * (1 - k); }, Ease::OutQuad, 0,
        [root, after] {
            root->Destroy();
            if (after) after();
        });
}

void App::CloseAllModals() {
    std::vector<Modal> modals;
    // The stack is emptied before any node is destroyed. Modals already fading out have left it,
    // so they are not destroyed twice here.
    modals.swap(_modals);
    for (Modal& m : modals) {
        if (m.S.Root) m.S.Root->Destroy();
    }
}

void App::Toast(const std::string& text, const std::string&, float hold) {
    Screen s = DesignUI::Build(ToastDesign, _modalLayer, true, {ToastRow});
    if (!s.Root) return;
    UICanvasGroup* group = Anim::Group(s.Root);
    group->BlocksRaycasts = false;
    Node* row = s.Find(ToastRow);
    Node* pill = row ? Screen::FindIn(row, "Pill") : nullptr;
    if (Platform::UIText* label = Screen::TextOf(pill)) {
        label->SetWrap(false);
        label->SetText(text);
        WidenToFit(label, pill, 0);
    }
    UIRect* rowRect = UIRect::Of(row);
    const float baseY = rowRect ? rowRect->AnchoredPosition.Y : 0;
    group->Alpha = 0;
    Node* root = s.Root;
    // The cube does the easing, hence the linear animation: the row is offset by 20 at k = 0, by
    // 2.5 at k = 0.5 and by 0 at k = 1.
    auto place = [group, rowRect, baseY](float k) {
        group->Alpha = k;
        if (rowRect) rowRect->AnchoredPosition.Y = baseY - ToastRise * std::pow(1 - k, 3.0f);
    };
    place(0);
    Anim::To(root, ToastIn, place, Ease::Linear);
    // The delay covers the entrance and the hold: with the default 1.6 seconds, fading starts at
    // 1.85.
    Anim::To(
        root, ToastOut, [group](float k) { group->Alpha = 1 - k; }, Ease::Linear, ToastIn + hold,
        [root] { root->Destroy(); });
}

Game::GameView* App::View() const {
    // _view is a raw pointer and cannot tell whether its view still exists, so the node reference
    // is tested instead.
    return _viewNode ? _view : nullptr;
}

void App::Quit() {
    if (OnQuit)
        OnQuit();
    else
        Platform::Device::Quit();
}

}  // namespace Ovalisk::UI
