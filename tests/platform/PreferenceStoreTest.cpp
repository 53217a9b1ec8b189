/*
 * Checks a key/value store that keeps its values as files in a folder named by OVALISK_DATA_DIR.
 * SetUp creates a fresh folder for each test and points the variable at it, so values from one
 * test cannot reach the next. The store is used through static calls, which makes the variable the
 * state that fixture and store share; two tests change it midway to move the store elsewhere. The
 * last test forks writers that use the same folder as the parent and are killed during their
 * writes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/PreferenceStore.h"

namespace Ovalisk::Platform {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/ovalisk-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        setenv("OVALISK_DATA_DIR", _folder.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("OVALISK_DATA_DIR");
        // With an error_code, remove_all does not throw on a file system error, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    std::string _folder;
};

TEST_F(PreferenceStoreTest, StoresReplacesAndRemovesValues) {
    EXPECT_FALSE(PreferenceStore::Get("ovalisk_save_v1").has_value());
    EXPECT_EQ(PreferenceStore::Read("ovalisk_save_v1").Status, PreferenceStore::ReadStatus::Missing);
    ASSERT_TRUE(PreferenceStore::Set("ovalisk_save_v1", "{\"coins\":1}"));
    EXPECT_EQ(PreferenceStore::Get("ovalisk_save_v1").value_or(""), "{\"coins\":1}");
    ASSERT_TRUE(PreferenceStore::Set("ovalisk_save_v1", "second"));
    EXPECT_EQ(PreferenceStore::Get("ovalisk_save_v1").value_or(""), "second");
    // An empty value counts as stored. Get with value_or("") would look the same for an absent
    // key, hence the checks through Read and Has.
    ASSERT_TRUE(PreferenceStore::Set("ovalisk_save_v1", ""));
    EXPECT_EQ(PreferenceStore::Read("ovalisk_save_v1").Status, PreferenceStore::ReadStatus::Ok);
    EXPECT_TRUE(PreferenceStore::Has("ovalisk_save_v1"));
    EXPECT_TRUE(PreferenceStore::Remove("ovalisk_save_v1"));
    EXPECT_FALSE(PreferenceStore::Has("ovalisk_save_v1"));
    EXPECT_TRUE(PreferenceStore::Remove("ovalisk_save_v1")) << "removing an absent key is not an error";
}

TEST_F(PreferenceStoreTest, ValuesSurviveExactly) {
    // The explicit length carries the string past its NUL; built from the literal alone it would
    // end after the "a".
    std::string binary("a\0b\n\xFF\xFE 培养液", 15);
    std::string big(3 << 20, 'x');
    big[12345] = '\0';
    for (const std::string& value : {binary, big}) {
        ASSERT_TRUE(PreferenceStore::Set("v", value));
        EXPECT_EQ(PreferenceStore::Get("v").value_or("?"), value);
    }
}

TEST_F(PreferenceStoreTest, EveryKeyStaysInsideTheFolderAndApart) {
    // Keys that collide under a careless file name: "a/b" and "a%2Fb" share a file if the percent
    // sign is not escaped too, "A" and "a" if the file system ignores case. Storing the whole set
    // before reading lets a collision show as an overwritten value.
    const std::string keys[] = {"../escape", "a/b", "a%2Fb", "培养液", ".", "", "A", "a"};
    for (const std::string& key : keys) ASSERT_TRUE(PreferenceStore::Set(key, "value of " + key)) << key;
    for (const std::string& key : keys) {
        EXPECT_EQ(PreferenceStore::Get(key).value_or(""), "value of " + key) << key;
        std::filesystem::path file = PreferenceStore::PathOf(key);
        EXPECT_EQ(file.parent_path().string() + "/", PreferenceStore::Folder()) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(_folder).parent_path() / "escape.pref"));
}

TEST_F(PreferenceStoreTest, FolderIsCreatedOnDemand) {
    std::string nested = _folder + "/profile/two";
    setenv("OVALISK_DATA_DIR", nested.c_str(), 1);
    ASSERT_TRUE(PreferenceStore::Set("k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(PreferenceStore::Folder(), nested + "/");
}

TEST_F(PreferenceStoreTest, FailedWriteIsReportedAndKeepsTheOldValue) {
    ASSERT_TRUE(PreferenceStore::Set("k", "old"));
    // A folder where the temporary file would go makes every write fail before the rename.
    std::filesystem::create_directory(PreferenceStore::PathOf("k") + ".tmp");
    EXPECT_FALSE(PreferenceStore::Set("k", "new"));
    EXPECT_EQ(PreferenceStore::Get("k").value_or(""), "old");

    // A plain file in the middle of the path makes the folder impossible to create. Folder then
    // gives an empty string, and Read answers Failed instead of Missing.
    FILE* f = std::fopen((_folder + "/plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    setenv("OVALISK_DATA_DIR", (_folder + "/plain/sub").c_str(), 1);
    EXPECT_EQ(PreferenceStore::Folder(), "");
    EXPECT_FALSE(PreferenceStore::Set("k", "x"));
    EXPECT_EQ(PreferenceStore::Read("k").Status, PreferenceStore::ReadStatus::Failed);
}

TEST_F(PreferenceStoreTest, UnreadableValueIsAFailureNotAnAbsence) {
    std::filesystem::create_directory(PreferenceStore::PathOf("dir"));
    EXPECT_EQ(PreferenceStore::Read("dir").Status, PreferenceStore::ReadStatus::Failed);
    EXPECT_FALSE(PreferenceStore::Get("dir").has_value());
}

// Value number i: its number at both ends around a large body of one letter, so a torn or mixed
// write can be recognised.
std::string Numbered(int i) {
    // Number 27 gives "27:", then 1048576 times 'b' because 27 % 26 is 1, then ":27".
    std::string tag = std::to_string(i);
    return tag + ":" + std::string(1 << 20, static_cast<char>('a' + i % 26)) + ":" + tag;
}

// The number of a whole value, or -1 when the text is not exactly one of them.
int NumberOf(const std::string& text) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return -1;
    int i = std::atoi(text.substr(0, colon).c_str());
    // Rebuilding the value compares length, body and both tags at once. It also rejects the 0 that
    // atoi gives for a prefix without digits.
    return text == Numbered(i) ? i : -1;
}

TEST_F(PreferenceStoreTest, KillDuringWritesLeavesTheOldOrTheNewValueWhole) {
    const std::string key = "ovalisk_save_v1";
    ASSERT_TRUE(PreferenceStore::Set(key, Numbered(0)));
    int last = 0;
    int changed = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Numbers continue after the last one seen, so an older value turning up later can be
            // told from a new one. The loop ends by the kill, or with exit code 3 when Set fails;
            // _exit keeps the child from running the exit handlers it inherited.
            for (int i = last + 1;; ++i) {
                if (!PreferenceStore::Set(key, Numbered(i))) _exit(3);
            }
        }
        // Kill moments spread over the first tens of milliseconds: some before the first write
        // finishes, most in the middle of a later one.
        usleep(static_cast<useconds_t>(200 + (round * 7919) % 40000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Once the child is reaped, nothing writes any more while the value is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own (status " << status << ")";

        std::optional<std::string> text = PreferenceStore::Get(key);
        ASSERT_TRUE(text.has_value()) << "round " << round;
        int number = NumberOf(*text);
        // A torn value makes NumberOf return -1, which fails here as well because last starts at 0
        // and does not go down.
        ASSERT_GE(number, last) << "round " << round << ": torn or older value of " << text->size()
                                << " bytes";
        changed += number > last ? 1 : 0;
        last = number;
    }
    EXPECT_GT(changed, 0) << "the writer never completed a write; the test proved nothing";
    ASSERT_TRUE(PreferenceStore::Set(key, "after"))
        << "a temporary file left by a kill does not block writes";
    EXPECT_EQ(PreferenceStore::Get(key).value_or(""), "after");
}

}  // namespace
}  // namespace Ovalisk::Platform
