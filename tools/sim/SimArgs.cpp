/*
 * Turns command line words into checked simulation settings or a message saying why they were
 * refused. Parse reads the options in a single pass, stopping at the first bad one, and tests how
 * they combine only after the last word, so their order does not matter. A repeated option keeps
 * its last value. The numeric limits come from shared constants where they exist, so the checks
 * and their messages agree.
 */
#include "tools/sim/SimArgs.h"

#include <charconv>
#include <cmath>

#include "tools/sim/MatchRunner.h"

namespace Ovalisk::Sim {

namespace {

// The whole text must be a number: "12x" stops before the end and is refused, as are an empty
// string, a value out of range for T, and a leading space or plus sign, which from_chars does not
// accept.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string MaxCapText() {
    // The cast to int prints 3600 rather than 3600.000000.
    return std::to_string(static_cast<int>(MatchRunner::MaxCap));
}

SimArgs::Parsed Refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

SimArgs::Parsed SimArgs::Parse(const std::vector<std::string>& args, int levelCount) {
    SimArgs out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt == "--help" || opt == "-h") {
            // Parsing continues, so a bad option after --help is still refused.
            out.Help = true;
            continue;
        }
        if (opt == "--all") {
            out.All = true;
            continue;
        }
        const bool takesValue = opt == "--level" || opt == "--runs" || opt == "--seed" ||
                                opt == "--player-difficulty" || opt == "--cap" || opt == "--threads" ||
                                opt == "--csv";
        if (!takesValue) return Refuse("unknown option '" + opt + "'");
        if (i + 1 >= args.size()) return Refuse("option " + opt + " needs a value");
        // The next word is taken as the value even if it begins with a dash, which lets --seed -5
        // work. Advancing i keeps it from being read as an option.
        const std::string& value = args[++i];
        const std::string bad = "bad value '" + value + "' for " + opt;

        if (opt == "--level") {
            auto n = ParseNumber<int>(value);
            if (!n) return Refuse(bad);
            if (*n < 1 || *n > levelCount)
                return Refuse("unknown level " + value + " (levels are 1 to " + std::to_string(levelCount) +
                              ")");
            // Levels are numbered from 1 for the user but stored from 0, so --level 3 becomes 2.
            out.Level = *n - 1;
        } else if (opt == "--runs") {
            auto n = ParseNumber<int>(value);
            if (!n || *n < 1 || *n > MaxRuns) return Refuse(bad + " (1 to " + std::to_string(MaxRuns) + ")");
            out.Runs = *n;
        } else if (opt == "--seed") {
            auto n = ParseNumber<int32_t>(value);
            if (!n) return Refuse(bad + " (a 32-bit integer)");
            out.Seed = *n;
        } else if (opt == "--player-difficulty") {
            auto n = ParseNumber<int>(value);
            if (!n || *n < 0 || *n > 3) return Refuse(bad + " (0 to 3)");
            out.PlayerDifficulty = *n;
        } else if (opt == "--cap") {
            auto n = ParseNumber<float>(value);
            // from_chars also reads "inf" and "nan". NaN would pass both comparisons, so isfinite
            // has to refuse it.
            if (!n || !std::isfinite(*n) || *n <= 0 || *n > MatchRunner::MaxCap)
                return Refuse(bad + " (seconds above 0, at most " + MaxCapText() + ")");
            out.Cap = *n;
        } else if (opt == "--threads") {
            auto n = ParseNumber<int>(value);
            if (!n || *n < 1 || *n > MaxThreads)
                return Refuse(bad + " (1 to " + std::to_string(MaxThreads) + ")");
            out.Threads = *n;
        } else {
            // Only --csv gets here. A new option that takes a value needs its own branch above as
            // well as a place in takesValue, or its value would become the CSV path.
            if (value.empty()) return Refuse(bad);
            out.CsvPath = value;
        }
    }
    // Help comes before the combination checks, so --help works without choosing a level.
    if (out.Help) return {out, {}};
    if (out.All && out.Level) return Refuse("--all and --level exclude each other");
    if (!out.All && !out.Level) return Refuse("say which level to play: --level N or --all");
    if (!out.CsvPath.empty() && !out.TableMode()) return Refuse("--csv writes the table of --all or --runs");
    return {out, {}};
}

// The cap limit is filled in from MaxCap, but the level range and the defaults are plain text and
// must be kept in step by hand.
std::string SimArgs::Usage() {
    return "usage: ovalisk-sim (--level N | --all) [options]\n"
           "  --level N               play level N (1 to 50, as numbered on screen) once and report it\n"
           "  --all                   play every level and print a table\n"
           "  --runs N                matches per level (default 1); with --level, a one-row table\n"
           "  --seed S                base seed of every generator (default 1); same arguments, same match\n"
           "  --player-difficulty D   difficulty 0 to 3 of the controller playing the player (default 3)\n"
           "  --cap SECONDS           match time after which a match counts as undecided (default 300,\n"
           "                          at most " +
           MaxCapText() +
           ")\n"
           "  --threads N             matches played at once (default: one per core); the table is the\n"
           "                          same whatever the number\n"
           "  --csv FILE              also write the table as CSV\n"
           "  --help                  show this text\n";
}

}  // namespace Ovalisk::Sim
