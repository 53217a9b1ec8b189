/*
 * Checks how match outcomes become a summary row, and how rows become CSV and aligned text. The
 * outcomes are made by hand with only a result and a time, so no match is played and each expected
 * figure can be worked out on paper.
 */
#include "tools/sim/BalanceTable.h"

#include <gtest/gtest.h>

using namespace Ovalisk::Sim;

namespace {

MatchOutcome O(int result, float time) {
    MatchOutcome o;
    o.Result = result;
    o.Time = time;
    return o;
}

}  // namespace

// Result is positive for a win, negative for a loss and 0 for undecided, and the outcomes are
// given out of time order so that the median has to sort them.
TEST(BalanceTable, SummaryCountsOutcomesAndTakesTheMedianOfDecidedMatches) {
    // Undecided matches ran into the cap; their time says nothing about how long a decision takes.
    const LevelSummary row =
        BalanceTable::Summarise(4, "障碍", {O(1, 80), O(-1, 20), O(0, 300), O(1, 60), O(1, 100), O(0, 300)});
    EXPECT_EQ(row.Runs, 6);
    EXPECT_EQ(row.Wins, 3);
    EXPECT_EQ(row.Losses, 1);
    EXPECT_EQ(row.Undecided, 2);
    ASSERT_TRUE(row.MedianTime);
    EXPECT_FLOAT_EQ(*row.MedianTime, 70);  // of 20, 60, 80, 100
    EXPECT_FLOAT_EQ(*row.ShortestTime, 20);
    // The share is taken over all runs, undecided ones included: 3 of 6.
    EXPECT_FLOAT_EQ(row.Share(row.Wins), 0.5f);

    const LevelSummary odd = BalanceTable::Summarise(0, "x", {O(1, 30), O(-1, 10), O(1, 50)});
    EXPECT_FLOAT_EQ(*odd.MedianTime, 30);

    // Without a decided match there is no time to report, so both values stay empty instead of
    // becoming 0.
    const LevelSummary none = BalanceTable::Summarise(0, "x", {O(0, 300), O(0, 300)});
    EXPECT_FALSE(none.MedianTime);
    EXPECT_FALSE(none.ShortestTime);
}

TEST(BalanceTable, CsvHasOneRowPerLevelAndQuotesAwkwardNames) {
    BalanceTable table;
    table.Add(BalanceTable::Summarise(0, "初次接触", {O(1, 60.5f), O(-1, 30)}));
    // Index 49 is written as level 50. The comma forces quotes around the name, each inner quote
    // is doubled, and the missing times leave two empty fields at the end.
    table.Add(BalanceTable::Summarise(49, "a,\"b\"", {O(0, 300)}));
    EXPECT_EQ(table.Csv(),
              "level,name,runs,win_rate,loss_rate,undecided_rate,median_time_s,shortest_time_s\n"
              "1,初次接触,2,0.500,0.500,0.000,45.25,30.00\n"
              "50,\"a,\"\"b\"\"\",1,0.000,0.000,1.000,,\n");
}

TEST(BalanceTable, TextColumnsLineUpWithChineseNames) {
    BalanceTable table;
    table.Add(BalanceTable::Summarise(0, "初次接触", {O(1, 60)}));
    table.Add(BalanceTable::Summarise(9, "abcd", {O(1, 60)}));
    const std::string text = table.Text();
    // The runs column starts at the same terminal column on every line (CJK characters are wide).
    std::vector<int> columns;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        int col = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(line[i]);
            // Digits count only from column 20 on, which passes over the level number at the start
            // of a row.
            if (line.compare(i, 4, "runs") == 0 || (col >= 20 && ch >= '0' && ch <= '9')) break;
            // Counts UTF-8 by lead byte: ASCII takes one column, a multi-byte character two, and
            // its continuation bytes (10xxxxxx) none. The four Chinese characters so take 8
            // columns, "abcd" 4.
            if (ch < 0x80)
                col += 1;
            else if ((ch & 0xC0) != 0x80)
                col += 2;
        }
        columns.push_back(col);
        start = end + 1;
    }
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1], columns[2]);
}
