#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Ovalisk::Core {

// One starting cell of a level. The constructor takes the faction before the energy.
struct CellDef {
    float X = 0;
    float Y = 0;
    float E = 0;    // starting energy
    int F = 0;      // starting faction (Fac)
    float Cap = 0;  // capacity; 0 for an ordinary cell

    CellDef() = default;
    CellDef(float x, float y, int f, float e, float cap) : X(x), Y(y), E(e), F(f), Cap(cap) {}
};

// A circular obstacle that tentacles cannot cross.
struct ObstacleDef {
    float X = 0;
    float Y = 0;
    float R = 0;

    ObstacleDef() = default;
    ObstacleDef(float x, float y, float r) : X(x), Y(y), R(r) {}
};

// One computer faction of a level and its difficulty (0 to 3).
struct AIDef {
    int Faction = 2;
    int Difficulty = 0;

    AIDef() = default;
    AIDef(int f, int d) : Faction(f), Difficulty(d) {}
};

// A level: its cells in id order, its obstacles, its computer factions, par time, hint and whether
// it is a puzzle (never picked for the daily challenge or a bounty card).
struct LevelDef {
    std::string Name;
    std::optional<std::string> Hint;
    std::vector<CellDef> Cells;
    std::vector<ObstacleDef> Obstacles;
    std::vector<AIDef> AI;
    float Par = 0;
    bool Puzzle = false;
};

}  // namespace Ovalisk::Core
