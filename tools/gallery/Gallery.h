#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/draw/VectorMesh.h"
#include "platform/Scene.h"

namespace Ovalisk::Platform {
class Camera;
class RenderTarget;
class Window;
}  // namespace Ovalisk::Platform

namespace Ovalisk::Game {
class PostProcess;
class VectorBatch;
}  // namespace Ovalisk::Game

namespace Ovalisk::Gallery {

// A hidden window, the field camera, one batch and the post-processing stage: a frame drawn here
// looks as it does in a match. Pictures show the 1280 x 720 field at 1.5 pixels per unit.
class Gallery {
public:
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;
    static constexpr float HalfHeight = 360;

    // nullptr and a message when no GL context or post-processing can be had.
    static std::unique_ptr<Gallery> Create(std::string& error);
    ~Gallery();

    // Draws one frame and writes it to `file`.
    bool Shoot(const std::filesystem::path& file, const std::function<void(Game::VectorMesh&)>& draw,
               std::string& error);

private:
    Gallery() = default;

    std::unique_ptr<Platform::Window> _window;
    Platform::Scene _scene;
    Platform::Camera* _camera = nullptr;
    Game::PostProcess* _post = nullptr;
    Game::VectorBatch* _batch = nullptr;
    std::unique_ptr<Platform::RenderTarget> _screen;
};

// The sheets, one function each.
void DrawPrimitives(Game::VectorMesh& m);
void DrawCells(Game::VectorMesh& m);
void DrawCellDetails(Game::VectorMesh& m);
void DrawTentacles(Game::VectorMesh& m);
void DrawCloseUp(Game::VectorMesh& m);

}  // namespace Ovalisk::Gallery
