/*
 * Pins the fixed chapter table and the mapping between level indices and chapters. Levels are
 * numbered from zero in blocks of ten, so chapter i starts at level i * 10. Lookups outside the
 * table clamp to the first or last chapter, while level counts for unknown chapters are zero.
 */
#include "core/Chapters.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/Levels.h"

using namespace Ovalisk::Core;

namespace {

TEST(Chapters, TheFiveChapters) {
    struct Expect {
        const char* Area;
        const char* Name;
        int Stars;
    };
    const Expect expected[] = {
        {"第一培养区", "绿藻湿地", 0},    {"第二培养区", "酸性深渊", 18}, {"第三培养区", "寄生之城", 38},
        {"第四培养区", "耐药实验室", 58}, {"第五培养区", "零号病灶", 78},
    };
    ASSERT_EQ(Chapters::All().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const Chapter& c = Chapters::All()[i];
        EXPECT_EQ(c.Index, i);
        EXPECT_EQ(c.Area, expected[i].Area);
        EXPECT_EQ(c.Name, expected[i].Name);
        EXPECT_EQ(c.StarsRequired, expected[i].Stars);
        EXPECT_EQ(c.FirstLevel(), i * 10);
        EXPECT_EQ(Chapters::LevelsIn(i), 10);
    }
    EXPECT_EQ(Chapter::LevelsPer, 10);
}

TEST(Chapters, LevelsFallIntoTheirChapter) {
    // Level -15 tells clamping from plain division: -15 / 10 is -1, which is no valid chapter.
    const std::pair<int, int> cases[] = {{0, 0},  {9, 0},   {10, 1},     {19, 1}, {20, 2},
                                         {39, 3}, {40, 4},  {49, 4},     {99, 4}, {INT_MAX, 4},
                                         {-1, 0}, {-15, 0}, {INT_MIN, 0}};
    for (auto [level, chapter] : cases) EXPECT_EQ(Chapters::Of(level).Index, chapter) << level;
    // Comparing addresses requires a reference into the shared table, not a copy.
    EXPECT_EQ(&Chapters::Of(12), &Chapters::All()[1]);
    // Every level of the catalogue lies in the chapter whose range holds it.
    for (int i = 0; i < static_cast<int>(Levels::All().size()); ++i) {
        const Chapter& c = Chapters::Of(i);
        EXPECT_GE(i, c.FirstLevel());
        EXPECT_LT(i, c.FirstLevel() + Chapters::LevelsIn(c.Index));
    }
}

TEST(Chapters, ChaptersBeyondTheCatalogueHoldNoLevels) {
    // INT_MAX and INT_MIN would overflow if multiplied by ten before a range check.
    for (int chapter : {5, 6, 1000, INT_MAX, -1, INT_MIN})
        EXPECT_EQ(Chapters::LevelsIn(chapter), 0) << chapter;
}

}  // namespace
