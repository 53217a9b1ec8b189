/*
 * Turns the command line into one LaunchOptions, reading left to right and stopping at the first
 * fault. Apart from help, a switch takes the following argument as its value, and -uishots may
 * take one more. Numbers go through ParseInt, then Parse checks their range. A developer switch
 * outranks --level in choosing the mode, whichever comes first. With no switch the struct's
 * defaults stand, which start the shell.
 */
#include "app/shell/LaunchOptions.h"

#include <charconv>
#include <string_view>

#include "core/Levels.h"

namespace Ovalisk::Game {

namespace {

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits an int: "12x" stops short of the end,
    // "99999999999" is out of range, and from_chars accepts neither a leading space nor a plus
    // sign. "-3" does parse, so callers check the range.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// The level range is written out here, while Parse takes its limit from Levels::Count; a change to
// the count must be made in this text too.
const char* LaunchOptions::Usage() {
    return "usage: ovalisk [--frames N]\n"
           "       ovalisk --level N [--frames N]\n"
           "       ovalisk -gesturetest LOG | -flowtest LOG\n"
           "       ovalisk -shots DIR | -metashots DIR\n"
           "       ovalisk -uishots DIR [design,...]\n"
           "  (no switch)       start the game: splash, consent on the first launch, main menu\n"
           "  --level N         play level N directly (1 to 50); a won level goes on to the next\n"
           "  --frames N        quit after N frames (for headless runs)\n"
           "  -flowtest LOG     a new player's journey through the shell with synthetic taps, each\n"
           "                    step logged to LOG; exits 1 on any mismatch\n"
           "  -metashots DIR    drive the shell through every screen and dialog state with its own\n"
           "                    save folder and a fixed clock, and write a picture of each into DIR\n"
           "  -gesturetest LOG  feed synthetic touches through the input, log each outcome to LOG;\n"
           "                    exits 1 on any mismatch\n"
           "  -shots DIR        play scripted matches and write screenshots into DIR\n"
           "  -uishots DIR [design,...]\n"
           "                    draw designs (all by default) over a demo match at 2400x1080, 4:3\n"
           "                    and 21:9, and write them into DIR\n";
}

std::optional<LaunchOptions> LaunchOptions::Parse(int argc, const char* const* argv, std::string& error) {
    LaunchOptions o;
    bool devSwitch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Help ends the parse at once, so later arguments go unchecked, while a fault before it
        // has already returned an error.
        if (arg == "--help" || arg == "-h") {
            o.Run = Mode::Help;
            return o;
        }
        // Unknown names are turned away before the value check, so a stray last argument is
        // reported as unknown, not as lacking a value. It also lets the mode choice below end in
        // UiShots without a test.
        if (arg != "--level" && arg != "--frames" && arg != "-gesturetest" && arg != "-shots" &&
            arg != "-uishots" && arg != "-metashots" && arg != "-flowtest") {
            error = "unknown argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
        if (!hasValue) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // Taken as the value even if it begins with a dash: "--frames --level" complains that
        // "--level" is not a number.
        const std::string_view value = argv[++i];
        if (arg == "--level" || arg == "--frames") {
            std::optional<int> n = ParseInt(value);
            if (arg == "--level" && (!n || *n < 1 || *n > Core::Levels::Count)) {
                error = "--level takes a level number from 1 to " + std::to_string(Core::Levels::Count) +
                        ", not '" + std::string(value) + "'";
                return std::nullopt;
            }
            // Past these two checks n is known to hold a number, so it can be stored. A repeated
            // switch overwrites the earlier number.
            if (arg == "--frames" && (!n || *n < 1)) {
                error = "--frames takes a positive number of frames, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            (arg == "--level" ? o.Level : o.Frames) = *n;
            // "-shots out --level 3" and "--level 3 -shots out" both end in Shots with Level 3:
            // here the mode is left alone, there it is overwritten later. --frames leaves the mode
            // as it is.
            if (arg == "--level" && !devSwitch) o.Run = Mode::Play;
            continue;
        }
        // Also refuses the same developer switch given twice.
        if (devSwitch) {
            error = "-gesturetest, -flowtest, -shots, -metashots and -uishots cannot be combined";
            return std::nullopt;
        }
        if (value.empty()) {
            error = std::string(arg) + " needs a non-empty path";
            return std::nullopt;
        }
        devSwitch = true;
        o.Run = arg == "-gesturetest" ? Mode::GestureTest
                : arg == "-flowtest"  ? Mode::FlowTest
                : arg == "-shots"     ? Mode::Shots
                : arg == "-metashots" ? Mode::MetaShots
                                      : Mode::UiShots;
        // In "-uishots out menu,shop --frames 5", i stands at "out" here, so "menu,shop" becomes
        // the design list and the loop goes on at --frames.
        o.Path = value;
        // The design list is optional: taken when the next argument is not another option.
        if (o.Run == Mode::UiShots && i + 1 < argc && argv[i + 1][0] != '-') o.Designs = argv[++i];
    }
    return o;
}

}  // namespace Ovalisk::Game
