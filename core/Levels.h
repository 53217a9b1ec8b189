#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/LevelDef.h"

namespace Ovalisk::Core {

// The fixed catalogue of 50 levels. Levels are addressed by their index in All(); screens number
// them from 1 and the chapter of a level is its index divided by 10.
class Levels {
public:
    static constexpr int Count = 50;

    // The catalogue as the game plays it: balanced on first use, the same array on every call.
    // Records are shared; whoever needs a changed level copies it.
    static const std::vector<LevelDef>& All();
    // The catalogue as built. Balancing rewrites it in place, so after the first All() this is
    // the same array as All().
    static const std::vector<LevelDef>& Raw();
    // Applies LevelBalance to the levels of raw in place (computer energies, par times, computer
    // difficulties) and returns raw.
    static std::vector<LevelDef>& Balance(std::vector<LevelDef>& raw);
    // A fresh copy of the catalogue as written, before balancing, for tools and checks that need
    // the table values; the game itself uses All().
    static std::vector<LevelDef> Build();

    // An ordinary cell.
    static CellDef C(float x, float y, int f, float e) { return CellDef(x, y, f, e, 0); }
    // A hard-shell cell: it never holds more than H energy, so it never leaves tier 0.
    static CellDef S(float x, float y, int f, float e) { return CellDef(x, y, f, e, H); }
    static ObstacleDef Ob(float x, float y, float r) { return ObstacleDef(x, y, r); }
    static AIDef A(int f, int d) { return AIDef(f, d); }
    static LevelDef L(std::string name, float par, std::vector<AIDef> ai, std::vector<CellDef> cells,
                      std::optional<std::vector<ObstacleDef>> obs = std::nullopt,
                      std::optional<std::string> hint = std::nullopt, bool puzzle = false);

private:
    static constexpr int N = 0;
    static constexpr int P = 1;
    static constexpr int R = 2;
    static constexpr int O = 3;
    static constexpr float H = 20;

    static std::vector<LevelDef>& Storage();
    // One chapter of ten levels each, in index order (LevelsChapter1.cpp to LevelsChapter5.cpp).
    static void AddChapter1(std::vector<LevelDef>& out);
    static void AddChapter2(std::vector<LevelDef>& out);
    static void AddChapter3(std::vector<LevelDef>& out);
    static void AddChapter4(std::vector<LevelDef>& out);
    static void AddChapter5(std::vector<LevelDef>& out);
};

}  // namespace Ovalisk::Core
