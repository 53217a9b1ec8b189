/*
 * Checks how the command line is turned into settings: defaults, the choice between single match
 * and table, and the refusals with their messages. Each test hands the parser a list of words, as
 * main does after dropping the program name. A refusal shows as empty Args with a reason in Error,
 * so the tests assert Args before reading any setting.
 */
#include "tools/sim/SimArgs.h"

#include <gtest/gtest.h>

using Ovalisk::Sim::SimArgs;

namespace {

SimArgs::Parsed P(std::vector<std::string> args) {
    // Fixes the catalogue at 50 levels, so the bounds below don't depend on the real one.
    return SimArgs::Parse(args, 50);
}

}  // namespace

TEST(SimArgs, OneLevelIsCountedFromOneAndDefaultsHold) {
    auto p = P({"--level", "50"});
    ASSERT_TRUE(p.Args) << p.Error;
    EXPECT_EQ(p.Args->Level, 49);
    EXPECT_FALSE(p.Args->TableMode());
    EXPECT_EQ(p.Args->PlayerDifficulty, 3);
    // Runs stays unset here and RunCount falls back to 1; giving --runs 1 would switch to the
    // table.
    EXPECT_EQ(p.Args->RunCount(), 1);
    EXPECT_FLOAT_EQ(p.Args->Cap, 300);
}

TEST(SimArgs, TableModeTakesEveryOption) {
    auto p = P({"--all", "--runs", "20", "--seed", "-7", "--player-difficulty", "0", "--cap", "120.5",
                "--csv", "out.csv"});
    ASSERT_TRUE(p.Args) << p.Error;
    EXPECT_TRUE(p.Args->TableMode());
    EXPECT_EQ(p.Args->RunCount(), 20);
    EXPECT_EQ(p.Args->Seed, -7);
    EXPECT_EQ(p.Args->PlayerDifficulty, 0);
    EXPECT_FLOAT_EQ(p.Args->Cap, 120.5f);
    EXPECT_EQ(p.Args->CsvPath, "out.csv");

    // --runs is enough for table mode, even with a single level.
    auto one = P({"--level", "3", "--runs", "5"});
    ASSERT_TRUE(one.Args) << one.Error;
    EXPECT_TRUE(one.Args->TableMode());
}

TEST(SimArgs, RefusesWrongArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> Args;
        // A part of the expected message, so the rest of the wording may change freely.
        std::string Mentions;
    };
    // Most cases sit just outside a limit: 0 and 51 for 50 levels, 257 for 256 threads, 3600.5 for
    // a cap of 3600. "3x" and "2x" start with a valid number, so the whole word has to be
    // consumed. 99999999999 doesn't fit in 32 bits. nan compares false with every bound, so a
    // check such as "below or above" alone would let it pass.
    const Case cases[] = {
        {{"--levle", "3"}, "unknown option '--levle'"},
        {{"--level", "0"}, "unknown level 0"},
        {{"--level", "51"}, "unknown level 51"},
        {{"--level", "x"}, "bad value 'x'"},
        {{"--level", "3x"}, "bad value '3x'"},
        {{"--level"}, "needs a value"},
        {{"--all", "--runs", "0"}, "bad value '0'"},
        {{"--all", "--runs", "-3"}, "bad value '-3'"},
        {{"--all", "--seed", "99999999999"}, "bad value"},
        {{"--all", "--player-difficulty", "4"}, "bad value '4'"},
        {{"--all", "--cap", "0"}, "bad value '0'"},
        {{"--all", "--cap", "nan"}, "bad value 'nan'"},
        {{"--all", "--cap", "inf"}, "bad value 'inf'"},
        {{"--all", "--cap", "1e30"}, "at most 3600"},
        {{"--all", "--cap", "3600.5"}, "bad value '3600.5'"},
        {{"--all", "--threads", "0"}, "bad value '0'"},
        {{"--all", "--threads", "257"}, "bad value '257'"},
        {{"--all", "--threads", "2x"}, "bad value '2x'"},
        {{"--all", "--level", "2"}, "exclude each other"},
        {{}, "--level N or --all"},
        {{"--level", "2", "--csv", "a.csv"}, "--csv"},
    };
    for (const Case& c : cases) {
        auto p = P(c.Args);
        EXPECT_FALSE(p.Args) << c.Mentions;
        EXPECT_NE(p.Error.find(c.Mentions), std::string::npos) << p.Error;
    }
}

TEST(SimArgs, TheLongestHonouredCapAndAThreadCountAreTaken) {
    auto p = P({"--all", "--cap", "3600", "--threads", "6"});
    ASSERT_TRUE(p.Args) << p.Error;
    // The limit itself is accepted; only values above it are refused.
    EXPECT_FLOAT_EQ(p.Args->Cap, 3600);
    EXPECT_EQ(p.Args->Threads, 6);
    // 0 threads is the value of an option not given; written out as --threads 0 it is refused.
    EXPECT_EQ(P({"--all"}).Args->Threads, 0);
}

TEST(SimArgs, HelpNeedsNothingElse) {
    // Accepted although neither --level nor --all is there, a line that is refused without --help.
    auto p = P({"--help"});
    ASSERT_TRUE(p.Args);
    EXPECT_TRUE(p.Args->Help);
    EXPECT_NE(SimArgs::Usage().find("--player-difficulty"), std::string::npos);
}
