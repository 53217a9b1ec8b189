/*
 * Checks how a command line becomes a LaunchOptions value or is refused with a message. Two tables
 * of argument lists go through the local Parse helper, one compared field by field, the other
 * searched for the text that names the culprit.
 */
#include "app/shell/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ovalisk::Game {
namespace {

using Mode = LaunchOptions::Mode;

// Parsing expects the program's name in front, as in argv. The list is taken by value, so
// inserting it leaves the caller's table unchanged.
std::optional<LaunchOptions> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "ovalisk");
    return LaunchOptions::Parse(static_cast<int>(args.size()), args.data(), error);
}

struct GoodCase {
    std::vector<const char*> Args;
    Mode Run;
    int Level;
    std::string Path;
    std::string Designs;
};

TEST(LaunchOptions, AcceptsEveryMode) {
    // On its own, --level selects Play; beside -uishots it only sets the level and the mode stays.
    const GoodCase cases[] = {
        {{}, Mode::Shell, 1, "", ""},
        {{"--frames", "10"}, Mode::Shell, 1, "", ""},
        {{"--level", "50", "--frames", "10"}, Mode::Play, 50, "", ""},
        {{"-metashots", "out"}, Mode::MetaShots, 1, "out", ""},
        {{"-flowtest", "f.log"}, Mode::FlowTest, 1, "f.log", ""},
        {{"-gesturetest", "g.log"}, Mode::GestureTest, 1, "g.log", ""},
        {{"-shots", "out"}, Mode::Shots, 1, "out", ""},
        {{"-uishots", "out"}, Mode::UiShots, 1, "out", ""},
        {{"-uishots", "out", "hud,win2"}, Mode::UiShots, 1, "out", "hud,win2"},
        {{"-uishots", "out", "--level", "3"}, Mode::UiShots, 3, "out", ""},
        {{"--help"}, Mode::Help, 1, "", ""},
    };
    for (const GoodCase& c : cases) {
        std::string error;
        std::optional<LaunchOptions> o = Parse(c.Args, error);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->Run, c.Run);
        EXPECT_EQ(o->Level, c.Level);
        EXPECT_EQ(o->Path, c.Path);
        EXPECT_EQ(o->Designs, c.Designs);
    }
}

struct BadCase {
    std::vector<const char*> Args;
    const char* Names;  // what the message must point at
};

TEST(LaunchOptions, RefusesWrongArgumentsNamingThem) {
    // 0 and 51 lie just outside the accepted levels, and 3x shows that a number must be valid to
    // its last character.
    const BadCase cases[] = {
        {{"--level", "0"}, "'0'"},         {{"--level", "51"}, "'51'"},
        {{"--level", "3x"}, "'3x'"},       {{"--frames", "-2"}, "'-2'"},
        {{"--level"}, "--level"},          {{"--fast"}, "'--fast'"},
        {{"-shots", ""}, "-shots"},        {{"-shots", "a", "-gesturetest", "b"}, "combined"},
        {{"-uishots"}, "-uishots"},        {{"-metashots", "a", "-flowtest", "b"}, "combined"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.Args, error)) << c.Names;
        EXPECT_NE(error.find(c.Names), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Ovalisk::Game
