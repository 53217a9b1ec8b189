#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/sim/MatchRunner.h"

namespace Ovalisk::Sim {

// One level's matches, summarised from the player controller's side.
struct LevelSummary {
    int Index = 0;  // 0-based catalogue index
    std::string Name;
    int Runs = 0;
    int Wins = 0;
    int Losses = 0;
    int Undecided = 0;
    std::optional<float> MedianTime;    // over the decided matches only
    std::optional<float> ShortestTime;  // likewise

    float Share(int count) const { return Runs > 0 ? static_cast<float>(count) / Runs : 0.0f; }
};

// The laboratory's table: one row per level, printed aligned for a terminal or as CSV.
class BalanceTable {
public:
    static LevelSummary Summarise(int index, const std::string& name,
                                  const std::vector<MatchOutcome>& outcomes);

    void Add(LevelSummary row) { _rows.push_back(std::move(row)); }
    const std::vector<LevelSummary>& Rows() const { return _rows; }

    std::string Text() const;
    std::string Csv() const;

private:
    std::vector<LevelSummary> _rows;
};

}  // namespace Ovalisk::Sim
