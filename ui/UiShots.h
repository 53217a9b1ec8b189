#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Ovalisk::UI {

// The developer switch "-uishots DIR [design,…]": builds each design on a real canvas at the
// design size (2400 x 1080), at a 4:3 size (1440 x 1080, a canvas of 1920 x 1440) and at 21:9
// (2520 x 1080), lets it settle for a few frames
// (glows rendered, snapshot backdrops captured) and writes DIR/<design>_<w>x<h>.png. Needs the GL
// context current; draws offscreen, so the window's size does not matter.
class UiShots {
public:
    struct Size {
        int Width, Height;
    };
    static constexpr Size Sizes[] = {{2400, 1080}, {1440, 1080}, {2520, 1080}};
    static constexpr int SettleFrames = 3;

    // Draws the running field behind the designs, each frame, into the bound target of the given
    // size (the game plugs its demo match in here). Unset, a still picture of a few cells on the
    // dark field stands in, so that frosted panels have something to blur.
    static inline std::function<void(int width, int height, float dt)> DrawField;

    // Every design among the resources ("UI/*.json"), sorted.
    static std::vector<std::string> AllDesigns();
    // "a,b" -> {"a", "b"}; empty parts are dropped.
    static std::vector<std::string> ParseList(const std::string& list);
    // Writes the pictures of `designs` (all when empty). False and a message naming the first
    // design that could not be built or written; the others are still drawn.
    static bool Run(const std::filesystem::path& dir, const std::vector<std::string>& designs, std::string& error);
    // One design at one size: the picture's file, or false and a message.
    static bool Shoot(const std::filesystem::path& file, const std::string& design, Size size, std::string& error);
};

}  // namespace Ovalisk::UI
