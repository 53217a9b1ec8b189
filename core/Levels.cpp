/*
 * Assembles the level catalogue and adjusts it with the per-level balance tables. Build makes a
 * new list from the chapter functions, Storage keeps one such list for the life of the program,
 * and All balances that list in place on its first call. Raw returns the same list without
 * triggering the balancing, so what it shows depends on whether All has run.
 */
#include "core/Levels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/LevelBalance.h"

namespace Ovalisk::Core {

LevelDef Levels::L(std::string name, float par, std::vector<AIDef> ai, std::vector<CellDef> cells,
                   std::optional<std::vector<ObstacleDef>> obs, std::optional<std::string> hint,
                   bool puzzle) {
    LevelDef level;
    level.Name = std::move(name);
    level.Hint = std::move(hint);
    level.Cells = std::move(cells);
    if (obs) level.Obstacles = std::move(*obs);
    level.AI = std::move(ai);
    level.Par = par;
    level.Puzzle = puzzle;
    return level;
}

std::vector<LevelDef> Levels::Build() {
    std::vector<LevelDef> levels;
    levels.reserve(Count);
    // The order of these calls fixes each level's index, which also selects its row in
    // LevelBalance.
    AddChapter1(levels);
    AddChapter2(levels);
    AddChapter3(levels);
    AddChapter4(levels);
    AddChapter5(levels);
    return levels;
}

std::vector<LevelDef>& Levels::Storage() {
    static std::vector<LevelDef> levels = Build();
    return levels;
}

const std::vector<LevelDef>& Levels::Raw() {
    return Storage();
}

const std::vector<LevelDef>& Levels::All() {
    // Function-local so the balance runs exactly once, however All() is first reached.
    static std::vector<LevelDef>& all = Balance(Storage());
    return all;
}

// Not repeatable on the same list: a red energy of 18 at factor 1.99 becomes 36, and a second pass
// would make it 72.
std::vector<LevelDef>& Levels::Balance(std::vector<LevelDef>& raw) {
    const size_t n = std::min(raw.size(), static_cast<size_t>(LevelBalance::Count));
    for (size_t i = 0; i < n; ++i) {
        LevelDef& level = raw[i];
        const float m = LevelBalance::Enemy[i];
        for (CellDef& cell : level.Cells) {
            if (cell.F != R && cell.F != O) continue;
            float e = std::max(3.0f, std::nearbyint(m * cell.E));
            // The cap comes last so it wins over the scaled value: a shell of 12 at factor 1.96
            // rounds to 24 and is cut to 20.
            if (cell.Cap > 0) e = std::min(e, cell.Cap);
            cell.E = e;
        }
        // A zero entry keeps the par time written in the level.
        if (LevelBalance::Par[i] > 0) level.Par = LevelBalance::Par[i];
        if (LevelBalance::AIBoost[i] > 0) {
            for (AIDef& ai : level.AI) ai.Difficulty = std::min(3, ai.Difficulty + LevelBalance::AIBoost[i]);
        }
    }
    return raw;
}

}  // namespace Ovalisk::Core
