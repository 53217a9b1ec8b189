#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ovalisk::Sim {

// The balance laboratory's command line. Either one level is played once and reported in detail,
// or every level (or one level, with --runs) is played many times and summarised in a table.
struct SimArgs {
    static constexpr int MaxRuns = 100000;
    static constexpr int MaxThreads = 256;

    std::optional<int> Level;  // 0-based catalogue index; the command line counts from 1
    bool All = false;
    std::optional<int> Runs;  // set only when given; the table mode is chosen by --all or --runs
    int32_t Seed = 1;
    int PlayerDifficulty = 3;
    float Cap = 300;
    int Threads = 0;  // matches played at once; 0 means one per core
    std::string CsvPath;
    bool Help = false;

    int RunCount() const { return Runs.value_or(1); }
    bool TableMode() const { return All || Runs.has_value(); }

    struct Parsed;

    // Reads the arguments after the program name; levelCount bounds --level.
    static Parsed Parse(const std::vector<std::string>& args, int levelCount);
    static std::string Usage();
};

struct SimArgs::Parsed {
    std::optional<SimArgs> Args;  // empty when the command line was refused
    std::string Error;            // why it was refused
};

}  // namespace Ovalisk::Sim
