/*
 * Plays one continuous session: the stages share a single harness and run in a fixed order, so
 * each starts from the screen and save the one before it left. Outcomes go into the journey, which
 * counts failures while writing to the log. Run reads that count only at the end, so a failed
 * check does not skip later stages; a setup error returns 2 before the first stage.
 */
#include "app/dev/FlowTest.h"

#include <fstream>

#include "app/dev/ShellHarness.h"
#include "app/dev/tour/Journey.h"

namespace Ovalisk::Game {

int FlowTest::Run(const std::filesystem::path& logPath, std::string& error) {
    std::ofstream log(logPath);
    if (!log) {
        error = "cannot write " + logPath.string();
        return 2;
    }
    // The data folder sits beside the log and takes its name, so out/flow.txt gives out/flow_data;
    // it must be prepared before the harness starts.
    if (!ShellHarness::PrepareData(logPath.parent_path() / (logPath.stem().string() + "_data"), error)) return 2;
    Tour::Journey journey(log);
    {
        ShellHarness harness;
        if (!harness.Start(error)) return 2;
        Tour::FirstLaunch(harness, journey);
        harness.Relaunch();
        Tour::SecondLaunch(harness, journey);
        Tour::BackKey(harness, journey);
        Tour::Background(harness, journey);
        Tour::LevelMap(harness, journey);
        Tour::Preparation(harness, journey);
        Tour::StaminaRunsOut(harness, journey);
        Tour::ItemAd(harness, journey);
        Tour::Tutorial(harness, journey);
        Tour::WinAndGoOn(harness, journey);
        Tour::PauseByBackKey(harness, journey);
        Tour::LoseAndRetry(harness, journey);
        Tour::DailyChallenge(harness, journey);
        Tour::BountyWon(harness, journey);
        Tour::Crafting(harness, journey);
        Tour::ShopAndPurchases(harness, journey);
        Tour::Settings(harness, journey);
        Tour::Leave(harness, journey);
        // Each listed node becomes a failed check of its own, so one is enough to turn the result
        // into 1.
        for (const std::string& m : harness.Missing()) journey.Check("design node present: " + m, false);
        const std::string& drawError = harness.GetBoot().DrawError();
        journey.Check("everything drew" + (drawError.empty() ? std::string() : ": " + drawError), drawError.empty());
    }
    log << journey.Failures() << " failed\n";
    if (journey.Failures() > 0) {
        error = std::to_string(journey.Failures()) + " step(s) of the journey failed; see " + logPath.string();
        return 1;
    }
    return 0;
}

}  // namespace Ovalisk::Game
