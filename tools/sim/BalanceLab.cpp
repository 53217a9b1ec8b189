#include "tools/sim/BalanceLab.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>

#include "tools/sim/MatchRunner.h"

namespace Ovalisk::Sim {

namespace {

// What the table needs of a match; kept small, since a big run holds millions of them.
struct Decision {
    int8_t Result = 0;
    float Time = 0;
};

}  // namespace

int BalanceLab::ThreadCount(int requested) {
    if (requested > 0) return requested;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

BalanceTable BalanceLab::Play(const std::vector<Core::LevelDef>& levels, const SimArgs& args) {
    const int first = args.Level.value_or(0);
    const int count = args.Level ? 1 : static_cast<int>(levels.size());
    const auto runs = static_cast<std::size_t>(args.RunCount());
    const std::size_t jobs = static_cast<std::size_t>(count) * runs;

    // Job j is run j % runs of level first + j / runs; the threads take the next job as they
    // finish one, so a long match holds up nobody else.
    std::vector<Decision> decisions(jobs);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t job; (job = next.fetch_add(1, std::memory_order_relaxed)) < jobs;) {
            const int index = first + static_cast<int>(job / runs);
            const auto run = static_cast<int32_t>(job % runs);
            const MatchOutcome o =
                MatchRunner::Play(levels[static_cast<std::size_t>(index)], args.PlayerDifficulty,
                                  MatchRunner::DeriveSeed(args.Seed, index, run), args.Cap);
            decisions[job] = {static_cast<int8_t>(o.Result), o.Time};
        }
    };
    {
        const std::size_t threads = std::min(static_cast<std::size_t>(ThreadCount(args.Threads)), jobs);
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < threads; ++i) {
            // Short of threads the calling one plays whatever the others leave.
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;
            }
        }
        work();
    }

    BalanceTable table;
    std::vector<MatchOutcome> outcomes(runs);
    for (int i = 0; i < count; ++i) {
        for (std::size_t run = 0; run < runs; ++run) {
            const Decision& d = decisions[static_cast<std::size_t>(i) * runs + run];
            outcomes[run].Result = d.Result;
            outcomes[run].Time = d.Time;
        }
        const int index = first + i;
        table.Add(BalanceTable::Summarise(index, levels[static_cast<std::size_t>(index)].Name, outcomes));
    }
    return table;
}

}  // namespace Ovalisk::Sim
