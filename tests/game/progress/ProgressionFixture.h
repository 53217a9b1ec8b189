#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/progress/Ads.h"
#include "game/progress/Iap.h"
#include "game/progress/Runner.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"
#include "game/progress/TestAdProvider.h"
#include "platform/Clock.h"

namespace Ovalisk::Game::Testing {

// 2026-03-10 (a Tuesday) 12:00:00 UTC; the tests run the local clock at UTC+8.
constexpr int64_t BaseUtcSeconds = 1773144000;
constexpr int32_t LocalOffset = 8 * 3600;
constexpr int64_t Day = 86400;

// Every progression test starts from a fresh record in a data folder of its own, with the clock
// fixed and the static services back at their start-up state.
class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ovalisk-econ-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        setenv("OVALISK_DATA_DIR", _folder.c_str(), 1);
        SetTime(BaseUtcSeconds);
        Save::Data() = SaveData();
        Runner::Clear();
        Ads::Reset();
        TestAdProvider::Overlay = nullptr;
        Iap::TestMode = true;
        Stamina::ResetRunState();
    }

    void TearDown() override {
        Runner::Clear();
        Ads::Reset();
        TestAdProvider::Overlay = nullptr;
        Platform::Clock::UseReal();
        unsetenv("OVALISK_DATA_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    static void SetTime(int64_t utcSeconds) { Platform::Clock::Set(utcSeconds * 1000, LocalOffset); }
    // Local midnight (UTC+8) of the given local date, as UTC seconds, plus `secondsIntoDay`.
    static int64_t LocalDate(int year, unsigned month, unsigned day, int64_t secondsIntoDay = 12 * 3600);
    static void SetDate(int year, unsigned month, unsigned day) { SetTime(LocalDate(year, month, day)); }

    // Advances the delayed-action runner frame by frame (60 frames a second) for `seconds`.
    static void RunFrames(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) Runner::Update(1.0f / 60.0f);
    }

    // The record as stored on disk, read back through a fresh parse.
    static SaveData Stored();

    std::string _folder;
};

}  // namespace Ovalisk::Game::Testing
