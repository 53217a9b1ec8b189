#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "platform/PreferenceStore.h"

namespace Ovalisk::Game::Testing {

// A fresh data folder, a fresh record (as after a first start) and a clock fixed at
// Monday 2026-03-02 10:00:00 local time, UTC+8, for every test of the save-based services.
class ServiceTest : public ::testing::Test {
protected:
    static constexpr int32_t Offset = 8 * 3600;

    void SetUp() override {
        char pattern[] = "/tmp/ovalisk-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        setenv("OVALISK_DATA_DIR", _folder.c_str(), 1);
        SetLocal(2026, 3, 2, 10, 0, 0);
        Platform::Notifications::ResetRecord();
        Stamina::ResetRunState();
        Save::Load();
    }

    void TearDown() override {
        Platform::Clock::UseReal();
        unsetenv("OVALISK_DATA_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // UTC seconds of a local wall-clock moment at the given offset.
    static int64_t LocalToUtc(int y, unsigned mo, unsigned d, int h, int mi, int s, int32_t offset = Offset) {
        using namespace std::chrono;
        sys_days date = year_month_day{year{y}, month{mo}, day{d}};
        return int64_t(date.time_since_epoch().count()) * 86400 + h * 3600 + mi * 60 + s - offset;
    }

    static void SetLocal(int y, unsigned mo, unsigned d, int h, int mi, int s, int32_t offset = Offset) {
        Platform::Clock::Set(LocalToUtc(y, mo, d, h, mi, s, offset) * 1000, offset);
    }

    static void AdvanceSeconds(int64_t seconds) { Platform::Clock::Advance(seconds * 1000); }

    static std::optional<std::string> StoredText() { return Platform::PreferenceStore::Get(Save::Key); }

    static void Store(const std::string& text) {
        ASSERT_TRUE(Platform::PreferenceStore::Set(Save::Key, text));
    }

    // The record as it is on disk now.
    static SaveData Stored() {
        std::optional<std::string> text = StoredText();
        EXPECT_TRUE(text.has_value());
        return SaveData::FromJson(text.value_or("")).value_or(SaveData());
    }

    std::string _folder;
};

}  // namespace Ovalisk::Game::Testing
