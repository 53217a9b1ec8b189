#pragma once

#include <array>
#include <string>

namespace Ovalisk::Core {

// A chapter of the campaign: ten consecutive levels, opened by a total number of stars.
struct Chapter {
    static constexpr int LevelsPer = 10;

    int Index = 0;
    std::string Area;
    std::string Name;
    int StarsRequired = 0;

    int FirstLevel() const { return Index * LevelsPer; }
};

// The five chapters of the campaign.
class Chapters {
public:
    static constexpr int Count = 5;

    static const std::array<Chapter, Count>& All();
    // The chapter a level belongs to; levels past the last chapter fall into the last one, and
    // a negative level into the first.
    static const Chapter& Of(int level);
    // How many levels of the catalogue a chapter holds: 10 for every chapter, 0 for a chapter
    // beyond the catalogue or a negative one.
    static int LevelsIn(int chapter);
};

}  // namespace Ovalisk::Core
