#pragma once

#include <string>

namespace Ovalisk::Platform {
class Scene;
}

namespace Ovalisk::Game {

// The errors of the match drawing, gathered in one place. On their own they only show as a field
// without cells or tentacles: the shape material whose shader could not be loaded (every batch
// draws nothing) and the post-processing of the scene that could not be set up.
class DrawErrors {
public:
    // The first error of the drawing of `scene`, or empty while everything draws. Meaningful once
    // a frame has been drawn: the materials are made on first use.
    static std::string First(const Platform::Scene& scene);
};

}  // namespace Ovalisk::Game
