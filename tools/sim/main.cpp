// ovalisk-sim: the balance laboratory. Plays levels headless with a computer controller on the
// player's side and the level's own opponents on the others, and reports how the matches went.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/Fac.h"
#include "core/Levels.h"
#include "tools/sim/BalanceLab.h"
#include "tools/sim/BalanceTable.h"
#include "tools/sim/MatchRunner.h"
#include "tools/sim/SimArgs.h"

using namespace Ovalisk;

namespace {

const char* ResultText(int result) {
    return result > 0 ? "won" : result < 0 ? "lost" : "undecided (time cap)";
}

// Reached only when neither --all nor --runs was given. Level is dereferenced without a check, so
// Parse must have refused a command line that names no level.
int PlayOne(const Sim::SimArgs& args) {
    const int index = *args.Level;
    const Core::LevelDef& level = Core::Levels::All()[static_cast<size_t>(index)];
    // Run 0 of the derived seeds, the same seed the table tests use for a level's first run. The
    // seed printed below is the base one, so passing it as --seed repeats the match.
    const int32_t seed = Sim::MatchRunner::DeriveSeed(args.Seed, index, 0);
    const Sim::MatchOutcome o = Sim::MatchRunner::Play(level, args.PlayerDifficulty, seed, args.Cap);

    // Indexed by faction number, so the order has to follow the constants in Core::Fac.
    static const char* names[Core::Fac::Count] = {"neutral", "player", "red", "orange"};
    std::printf("level %d %s, player controller difficulty %d, seed %d\n", index + 1, level.Name.c_str(),
                args.PlayerDifficulty, args.Seed);
    std::printf("result: %s\nmatch time: %.2f s\n", ResultText(o.Result), o.Time);
    std::printf("%-8s %9s %8s\n", "faction", "captures", "power");
    for (int f = Core::Fac::Player; f < Core::Fac::Count; ++f)
        std::printf("%-8s %9d %8.1f\n", names[f], o.Captures[static_cast<size_t>(f)],
                    o.Power[static_cast<size_t>(f)]);
    std::printf("%-8s %9s %8.1f\n", names[0], "-", o.Power[0]);
    return 0;
}

int PlayTable(const Sim::SimArgs& args) {
    const Sim::BalanceTable table = Sim::BalanceLab::Play(Core::Levels::All(), args);
    std::printf("player controller difficulty %d, %d runs per level, seed %d, time cap %.0f s\n",
                args.PlayerDifficulty, args.RunCount(), args.Seed, args.Cap);
    std::fputs(table.Text().c_str(), stdout);
    if (!args.CsvPath.empty()) {
        // Binary mode keeps the "\n" line ends as they are on every platform.
        std::ofstream csv(args.CsvPath, std::ios::binary | std::ios::trunc);
        csv << table.Csv();
        // Flushed before the check: a full disk may show only when the buffer is written out, and
        // the destructor would swallow that failure.
        csv.flush();
        if (!csv) {
            std::fprintf(stderr, "ovalisk-sim: could not write %s\n", args.CsvPath.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> raw(argv + 1, argv + argc);
    const Sim::SimArgs::Parsed parsed =
        Sim::SimArgs::Parse(raw, static_cast<int>(Core::Levels::All().size()));
    if (!parsed.Args) {
        // Status 2 means a refused command line, 1 a CSV that could not be written.
        std::fprintf(stderr, "ovalisk-sim: %s\n%s", parsed.Error.c_str(), Sim::SimArgs::Usage().c_str());
        return 2;
    }
    // Has to come before the mode is chosen: --help alone leaves Level empty, and PlayOne would
    // dereference it.
    if (parsed.Args->Help) {
        std::fputs(Sim::SimArgs::Usage().c_str(), stdout);
        return 0;
    }
    return parsed.Args->TableMode() ? PlayTable(*parsed.Args) : PlayOne(*parsed.Args);
}
