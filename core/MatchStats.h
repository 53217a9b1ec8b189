#pragma once

namespace Ovalisk::Core {

// What happened in a match, as the bounty cards need it.
struct MatchStats {
    int PlayerMaxTentacles = 0;       // most player tentacles out at once (checked when one goes out)
    bool LastCaptureByBurst = false;  // the player's latest capture came from a burst
    int ClashCutWins = 0;             // player cuts in a clash that destroyed the opponent
    int CappedBursts = 0;             // bursts cut from attached tentacles of capped player cells
    int PlayerCaptures = 0;
};

}  // namespace Ovalisk::Core
