#pragma once

#include <optional>
#include <string>

namespace Ovalisk::Game {

// What the command line asks the game to do: start the shell (the default), play a level directly
// (--level), or run one of the developer switches that check the game without a person at the
// screen.
struct LaunchOptions {
    enum class Mode { Shell, Play, GestureTest, Shots, UiShots, MetaShots, FlowTest, Help };

    Mode Run = Mode::Shell;
    int Level = 1;    // as screens number levels, 1 to Levels::Count
    int Frames = 0;   // stop after this many frames; 0 runs until the window closes
    std::string Path;     // the test log or the screenshot folder
    std::string Designs;  // -uishots: comma-separated design names; empty for all

    // nullopt and a message naming the faulty argument.
    static std::optional<LaunchOptions> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

}  // namespace Ovalisk::Game
