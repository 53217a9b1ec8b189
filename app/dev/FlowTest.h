#pragma once

#include <filesystem>
#include <string>

namespace Ovalisk::Game {

// The developer switch "-flowtest LOG": a new player's journey through the real shell with taps
// and keys sent through SDL's event queue: first launch, consent refused once then given, the
// menu; a second launch; the back key; the app sent to the background. Each outcome is checked
// against the save document and the screen shown, and logged. 0 when all hold, 1 on a mismatch,
// 2 when the run could not start.
class FlowTest {
public:
    static int Run(const std::filesystem::path& log, std::string& error);
};

}  // namespace Ovalisk::Game
