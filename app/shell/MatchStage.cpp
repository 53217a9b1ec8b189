#include "app/shell/MatchStage.h"

#include <chrono>
#include <future>
#include <iostream>
#include <optional>

#include "app/shell/SplashLoader.h"
#include "game/draw/CellAtlas.h"
#include "game/match/Feedback.h"
#include "game/draw/FieldCamera.h"
#include "game/match/MatchLabels.h"
#include "game/draw/PostProcess.h"
#include "game/progress/Runner.h"
#include "ui/Anim.h"
#include "game/progress/Notify.h"
#include "game/progress/Save.h"
#include "game/draw/VectorBatch.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/FontLibrary.h"
#include "platform/Node.h"

namespace Ovalisk::Game {

std::unique_ptr<MatchStage> MatchStage::Open(const Options& options, std::string& error) {
    // The work that needs no GL runs on worker threads while the window and its context are made:
    // the font faces are opened and the glyphs of the splash (the first screen of every start)
    // rendered, and, with a core to spare, the sounds synthesised and the cell atlas decoded.
    // Nothing else touches the fonts until the window is there.
    std::future<std::optional<std::string>> fonts = std::async(std::launch::async, [] {
        std::string fontError;
        if (!Platform::FontLibrary::Shared().OpenAll(fontError)) return std::optional<std::string>(fontError);
        UI::SplashLoader::WarmSplash(UI::SplashLoader::Cores());
        return std::optional<std::string>();
    });
    std::unique_ptr<MatchStage> stage(new MatchStage());
    if (!options.Deferred || UI::SplashLoader::Cores() > 1) stage->StartWorkers();
    Platform::WindowOptions w;
    w.Width = options.Width;
    w.Height = options.Height;
    w.Hidden = options.Hidden;
    w.VSync = options.VSync;
    stage->_window = Platform::Window::Create(w, error);
    if (!stage->_window) return nullptr;
    Platform::Device::Attach(stage->_window.get());
    if (std::optional<std::string> fontError = fonts.get()) {
        error = std::move(*fontError);
        return nullptr;
    }

    Save::Load();
    std::string audioError;
    // A machine without a sound device still plays, silently.
    if (!stage->_mixer.Open(audioError)) std::cerr << "ovalisk: no sound: " << audioError << "\n";
    Notify::Init();
    stage->_camera = FieldCamera::Setup(stage->_scene);
    stage->_post = PostProcess::Setup(stage->_scene);
    stage->_field = stage->_scene.CreateNode("Field");
    // Last, so that the workers have had all the set-up to finish in.
    if (!options.Deferred) stage->Settle(true);
    stage->BeginFrame();
    return stage;
}

void MatchStage::StartWorkers() {
    _workersStarted = true;
    _sounds = std::async(std::launch::async, Feedback::Synthesise);
    CellAtlas::Prefetch();
}

void MatchStage::Settle(bool wait) {
    if (!_workersStarted) StartWorkers();
    if (_sounds.valid() && (wait || _sounds.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        Feedback::Create(*_scene.CreateNode("Feedback"), _mixer, {}, _sounds.get());
    if (wait || CellAtlas::Decoded()) CellAtlas::Load();
}

MatchStage::~MatchStage() {
    // A stage closed during the splash leaves no worker behind: the synthesis is joined with its
    // future, the decoding here.
    CellAtlas::DropPrefetch();
    Runner::Clear();
    UI::Anim::Clear();
    // A stage whose opening failed half-way has no sound service yet.
    if (Platform::Node* feedback = _scene.Root().Find("Feedback")) feedback->Destroy();
    _scene.FlushDestroyed();
    _mixer.Close();
    Platform::Device::Attach(nullptr);
}

void MatchStage::BeginFrame() {
    _camera->SetViewport(_window->DrawableWidth(), _window->DrawableHeight());
}

void MatchStage::Render() { RenderTo(_window->DrawableWidth(), _window->DrawableHeight()); }

void MatchStage::Advance(float dt) {
    UI::Anim::Update(dt);
    Runner::Update(dt);
}

void MatchStage::RenderTo(int width, int height) {
    _post->Begin(width, height, _camera->Background);
    VectorBatch::SubmitAll(_renderer);
    MatchLabels::SubmitAll(_renderer);
    const bool drewField = _renderer.Queued() > 0;
    _renderer.Flush(*_camera);
    _post->End(drewField);
}

}  // namespace Ovalisk::Game
