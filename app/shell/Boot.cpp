/*
 * Brings up the stage, frame loop, canvas and app shell as one unit and drives them a frame at a
 * time. Start wires the loop's callbacks back into the object: updates go to Update, late updates
 * advance the stage, rendering goes through Render to RenderTo. The canvas and app are raw
 * pointers into the stage's scene, so they must not be used once the stage is gone. GameView
 * reaches the input and the canvas through static hooks, which Start sets and the destructor
 * clears.
 */
#include "app/shell/Boot.h"

#include <cmath>

#include "app/shell/App.h"
#include "game/draw/DrawErrors.h"
#include "game/match/GameView.h"
#include "game/progress/Runner.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"
#include "platform/Device.h"
#include "platform/UICanvas.h"
#include "ui/Backdrop.h"
#include "ui/Anim.h"
#include "ui/BackdropBlurFeature.h"

namespace Ovalisk::Game {

int Boot::FrameRateFor(double hz) {
    if (!std::isfinite(hz) || hz <= 60) return 60;
    return static_cast<int>(std::nearbyint(hz));
}

std::unique_ptr<Boot> Boot::Start(const Options& options, std::string& error) {
    // Tested before a Boot exists: the destructor clears GameView's static hooks, so a refused
    // second Start must not run it.
    if (UI::App::I) {
        error = "the shell is already running";
        return nullptr;
    }
    std::unique_ptr<Boot> boot(new Boot());
    MatchStage::Options stage;
    stage.Hidden = options.Hidden;
    stage.VSync = false;
    stage.Width = options.Width;
    stage.Height = options.Height;
    // Open then returns without waiting for the sounds and the cell atlas; Step takes them over
    // through Settle.
    stage.Deferred = true;
    boot->_stage = MatchStage::Open(stage, error);
    // The half-built Boot is destroyed here with neither stage nor app, which is why the
    // destructor tests both.
    if (!boot->_stage) return nullptr;
    Platform::Device::SetTargetFrameRate(FrameRateFor(Platform::Device::RefreshRate()));
    Platform::Device::SetKeepAwake(true);

    Platform::Scene& scene = boot->_stage->GetScene();
    boot->_loop = std::make_unique<Platform::FrameLoop>(boot->_stage->GetWindow(), scene, options.Clock);
    Platform::Input& input = boot->_loop->GetInput();
    input.MultiTouch = true;

    Platform::Window& window = boot->_stage->GetWindow();
    boot->_canvas = Platform::UICanvas::Create(scene, "UI");
    boot->_canvas->SetScreenSize(window.DrawableWidth(), window.DrawableHeight());
    boot->_canvas->SetInput(&input);
    GameView::InputSource = &input;
    Platform::UICanvas* canvas = boot->_canvas;
    GameView::OverUI = [canvas](Platform::Vec2 screen) { return canvas->IsOverUI(screen); };

    boot->_app = scene.CreateNode("App")->AddComponent<UI::App>();
    boot->_app->Init(boot->_stage->Camera(), canvas->GetNode());

    // The callbacks keep this bare address; it stays the same when the returned unique_ptr is
    // moved.
    Boot* self = boot.get();
    boot->_loop->OnUpdate = [self](float dt) { self->Update(dt); };
    boot->_loop->OnLateUpdate = [self](float dt) { self->_stage->Advance(dt); };
    boot->_loop->OnRender = [self](float) { self->Render(); };
    return boot;
}

Boot::~Boot() {
    // Both hooks lead to objects this Boot holds, the loop's input and the canvas, so they go
    // before anything is torn down.
    GameView::InputSource = nullptr;
    GameView::OverUI = nullptr;
    if (_app) _app->GetNode()->Destroy();
    if (_stage) _stage->GetScene().FlushDestroyed();
}

void Boot::Relaunch() {
    Platform::Scene& scene = _stage->GetScene();
    _app->GetNode()->Destroy();
    scene.FlushDestroyed();
    // Tweens and delayed actions left by the old shell would otherwise run on into the new one.
    UI::Anim::Clear();
    Runner::Clear();
    Save::Load();
    Stamina::ResetRunState();
    _app = scene.CreateNode("App")->AddComponent<UI::App>();
    _app->Init(_stage->Camera(), _canvas->GetNode());
}

bool Boot::Step() {
    const bool running = _loop->Step();
    // The splash's frames cover the sounds and the cell atlas; the screens after it play sounds
    // and the demo match behind them shows cells.
    _stage->Settle(_app->ScreenName() != "splash");
    return running;
}

void Boot::Update(float dt) {
    Platform::Input& input = _loop->GetInput();
    _stage->BeginFrame();
    Platform::Window& window = _stage->GetWindow();
    _canvas->SetScreenSize(window.DrawableWidth(), window.DrawableHeight());
    if (input.WentToBackground()) _app->OnPause();
    if (input.CameToForeground()) _app->OnResume();
    _app->Frame(dt, input.BackPressed());
}

void Boot::Render() {
    // With DrawEvery at 3 the counter returns at 1 and 2, then draws at 3 and restarts from 0. A
    // skipped frame does not call AfterRender either.
    if (DrawEvery > 1 && ++_undrawn < DrawEvery) return;
    _undrawn = 0;
    Platform::Window& window = _stage->GetWindow();
    RenderTo(window.DrawableWidth(), window.DrawableHeight());
    if (AfterRender) AfterRender(window.DrawableWidth(), window.DrawableHeight());
}

void Boot::RenderTo(int width, int height) {
    _stage->RenderTo(width, height);
    std::string error;
    // The emptiness test stands last so that the blur still executes once an error is recorded;
    // only the first message is kept.
    if (UI::BackdropBlurFeature::ShouldRun(true) && !UI::BackdropBlurFeature::Execute(width, height, error) &&
        _drawError.empty())
        _drawError = "live backdrop: " + error;
    _canvas->Render();
    if (_drawError.empty() && !_canvas->LastError().empty()) _drawError = _canvas->LastError();
    if (_drawError.empty()) _drawError = DrawErrors::First(_stage->GetScene());
    UI::Backdrop::ServeSnapshots(width, height);
}

}  // namespace Ovalisk::Game
