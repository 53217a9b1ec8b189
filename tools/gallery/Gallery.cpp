/*
 * Renders one sheet at a time off screen. Create builds the hidden window, then the camera,
 * post-processing stage and batch in one scene, and last the render target that takes the picture.
 * Shoot refills that same batch, draws it between the post stage's Begin and End with the target
 * bound, reads the pixels back and writes them as a PNG.
 */
#include "Gallery.h"

#include "game/draw/CellAtlas.h"
#include "game/draw/FieldCamera.h"
#include "game/draw/PostProcess.h"
#include "game/draw/VectorBatch.h"
#include "platform/Camera.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "platform/Window.h"

namespace Ovalisk::Gallery {

std::unique_ptr<Gallery> Gallery::Create(std::string& error) {
    std::unique_ptr<Gallery> g(new Gallery());
    Platform::WindowOptions options;
    options.Title = "Ovalisk gallery";
    options.Width = 320;
    options.Height = 180;
    options.Hidden = true;
    options.VSync = false;
    g->_window = Platform::Window::Create(options, error);
    if (!g->_window) return nullptr;
    // The steps below create GL objects, so the context has to be current first.
    g->_window->MakeCurrent();
    Game::CellAtlas::Load();
    g->_camera = Game::FieldCamera::Setup(g->_scene);
    g->_camera->SetViewport(Width, Height);
    g->_camera->OrthoHalfHeight = HalfHeight;
    g->_post = Game::PostProcess::Setup(g->_scene);
    g->_batch = Game::VectorBatch::Create("Main", g->_scene.Root(), 10);
    g->_screen = Platform::RenderTarget::Create(Width, Height, Platform::TextureFormat::RGBA8, error);
    if (!g->_screen) return nullptr;
    if (!Game::VectorBatch::SharedMaterial()) {
        error = Game::VectorBatch::MaterialError();
        return nullptr;
    }
    return g;
}

Gallery::~Gallery() {
    // GL objects go before the context does.
    _screen.reset();
    // The atlas is shared static state that no member's destructor covers. The window is still
    // alive here, since members are destroyed only after this body.
    Game::CellAtlas::Reset();
}

bool Gallery::Shoot(const std::filesystem::path& file, const std::function<void(Game::VectorMesh&)>& draw,
                    std::string& error) {
    // The batch lives across shots, so the previous sheet's geometry has to go first.
    _batch->V.Clear();
    draw(_batch->V);
    if (!_batch->Commit()) {
        error = "the mesh refused the geometry of " + file.string();
        return false;
    }
    _screen->Bind();
    _post->Begin(Width, Height, _camera->Background);
    Platform::Renderer renderer;
    Game::VectorBatch::SubmitAll(renderer);
    renderer.Flush(*_camera);
    _post->End();
    // ReadRgba8 is given no target, so it has to run after End and before Unbind.
    Platform::Image image = Platform::Screenshot::ReadRgba8();
    _screen->Unbind();
    if (!_post->Available()) {
        error = "post-processing unavailable: " + _post->Error();
        return false;
    }
    return Platform::Screenshot::WritePng(file, image, error);
}

}  // namespace Ovalisk::Gallery
