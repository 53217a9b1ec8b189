#pragma once

#include <string>

namespace Ovalisk::Game {

// The -shots switch: plays a few scripted matches in a hidden window at a fixed 60 frames per
// second and writes a PNG at each moment worth seeing: links growing and attached, a drag
// preview, a capture, a cut and its burst, a clash, fog with announced intents, a shield, frozen
// opponents, the link bubble and a refused link, a won and a lost end, a revive's invulnerability.
class MatchShots {
public:
    // 0 when every picture was written into `dir`; 1 and a message otherwise.
    static int Run(const std::string& dir, std::string& error);
};

}  // namespace Ovalisk::Game
