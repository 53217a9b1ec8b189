#pragma once

#include <vector>

#include "core/LevelDef.h"
#include "tools/sim/BalanceTable.h"
#include "tools/sim/SimArgs.h"

namespace Ovalisk::Sim {

// Plays the laboratory's table on every core. A match is fixed by its level, its run and the
// arguments alone, and its outcome has its own place in the table, so the table comes out the same,
// byte for byte, whatever the number of threads and however they happen to be scheduled.
class BalanceLab {
public:
    // The table of args: every level of `levels` (or only args.Level), args.RunCount() matches
    // each, on args.Threads threads (0: one per core).
    static BalanceTable Play(const std::vector<Core::LevelDef>& levels, const SimArgs& args);

    // How many threads args.Threads asks for: itself, or one per core when 0.
    static int ThreadCount(int requested);
};

}  // namespace Ovalisk::Sim
