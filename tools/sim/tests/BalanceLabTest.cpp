/*
 * Checks that playing the matches on several threads changes nothing in the balance table. A plain
 * nested loop plays the same matches in level and run order and builds the reference table, and
 * the threaded result must equal it in both printed forms. Both sides take their settings from the
 * real command-line parser, so they share seed, cap and run count.
 */
#include "tools/sim/BalanceLab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Levels.h"
#include "tools/sim/MatchRunner.h"

using namespace Ovalisk;
using Sim::BalanceLab;
using Sim::BalanceTable;
using Sim::SimArgs;

namespace {

SimArgs Args(std::vector<std::string> line) {
    auto p = SimArgs::Parse(line, Core::Levels::Count);
    EXPECT_TRUE(p.Args) << p.Error;
    // A refused line is reported above; the default value then lets the test go on without
    // dereferencing an empty optional.
    return p.Args.value_or(SimArgs{});
}

// The table as one thread playing the matches one after the other in level and run order makes it.
BalanceTable OneByOne(const SimArgs& args) {
    const auto& levels = Core::Levels::All();
    const int first = args.Level.value_or(0);
    // With --level, first and last are the same index, so the table gets one row.
    const int last = args.Level ? *args.Level : static_cast<int>(levels.size()) - 1;
    BalanceTable table;
    for (int index = first; index <= last; ++index) {
        std::vector<Sim::MatchOutcome> outcomes;
        for (int run = 0; run < args.RunCount(); ++run)
            outcomes.push_back(
                Sim::MatchRunner::Play(levels[static_cast<size_t>(index)], args.PlayerDifficulty,
                                       Sim::MatchRunner::DeriveSeed(args.Seed, index, run), args.Cap));
        table.Add(BalanceTable::Summarise(index, levels[static_cast<size_t>(index)].Name, outcomes));
    }
    return table;
}

}  // namespace

TEST(BalanceLab, TheTableIsTheSameWhateverTheNumberOfThreads) {
    // The first line spreads two runs over every level; the second puts nine runs on index 49
    // alone, so the matches of a single row are shared out among threads.
    const std::vector<std::vector<std::string>> lines = {
        {"--all", "--runs", "2", "--cap", "120"},
        {"--level", "50", "--runs", "9", "--seed", "-3", "--player-difficulty", "1"},
    };
    for (const auto& line : lines) {
        SimArgs args = Args(line);
        const BalanceTable expected = OneByOne(args);
        // Two empty tables would compare equal and prove nothing.
        ASSERT_FALSE(expected.Rows().empty());
        // More threads than matches included: the spare ones find nothing left to play.
        for (int threads : {1, 2, 5, 16, 64}) {
            args.Threads = threads;
            const BalanceTable table = BalanceLab::Play(Core::Levels::All(), args);
            EXPECT_EQ(table.Text(), expected.Text()) << line[0] << " on " << threads << " threads";
            EXPECT_EQ(table.Csv(), expected.Csv()) << line[0] << " on " << threads << " threads";
        }
    }
}

TEST(BalanceLab, NoThreadCountMeansOnePerCore) {
    EXPECT_GE(BalanceLab::ThreadCount(0), 1);
    EXPECT_EQ(BalanceLab::ThreadCount(3), 3);
}
