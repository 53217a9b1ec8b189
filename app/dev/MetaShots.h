#pragma once

#include <filesystem>
#include <string>

namespace Ovalisk::Game {

// The developer switch "-metashots DIR": boots the real shell headless (its own save folder under
// DIR/data, a fixed clock), drives it through every screen and dialog state the game has, and
// writes DIR/<state>.png for each. Returns 0, or 1 with a message when a state cannot be reached,
// a design fails to build, a node a screen looks up is missing or the drawing fails.
class MetaShots {
public:
    static int Run(const std::filesystem::path& dir, std::string& error);
};

}  // namespace Ovalisk::Game
