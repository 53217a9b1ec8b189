/*
 * Checks how resource names are turned into files below a root folder, and where that root comes
 * from. The fixture builds a small tree in the temporary folder and sets it as the root; TearDown
 * clears that setting before deleting the tree, since the root is shared by the whole process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Resources.h"

namespace Ovalisk::Platform {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        _root =
            std::filesystem::temp_directory_path() / ("ovalisk_resources_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(_root / "UI");
        std::ofstream(_root / "UI" / "menu.json") << R"({"name":"菜单"})";
        std::ofstream(_root / "UI" / "empty.json");
        Resources::SetRoot(_root);
    }
    void TearDown() override {
        Resources::SetRoot({});
        std::filesystem::remove_all(_root);
    }

    std::filesystem::path _root;
};

TEST_F(ResourcesTest, PathWithoutExtensionFindsTheFile) {
    std::string error;
    std::optional<std::filesystem::path> file = Resources::Find("UI/menu", ".json", error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(*file, _root / "UI" / "menu.json");
    EXPECT_EQ(Resources::ReadText("UI/menu", ".json", error),
              std::optional<std::string>(R"({"name":"菜单"})"));
    // An empty file yields an empty string, which is different from the empty optional of a
    // failure.
    EXPECT_EQ(Resources::ReadText("UI/empty", ".json", error), std::optional<std::string>(""));
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreRefusedWithTheirName) {
    struct Case {
        const char* Path;
        const char* Expected;
    };
    // "UI" exists as a folder, but the extension is appended first, so the lookup is for
    // "UI.json".
    for (Case c :
         {Case{"UI/missing", "missing resource \"UI/missing.json\""},
          Case{"UI", "missing resource \"UI.json\""}, Case{"../outside", "not a path inside"},
          Case{"UI/../../etc/passwd", "not a path inside"}, Case{"/etc/passwd", "not a path inside"}}) {
        std::string error;
        EXPECT_FALSE(Resources::ReadText(c.Path, ".json", error)) << c.Path;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
}

TEST_F(ResourcesTest, FolderComesFromTheSettingThenTheEnvironment) {
    EXPECT_EQ(Resources::Root(), _root);
    Resources::SetRoot({});
    const char* previous = std::getenv("OVALISK_RESOURCES");
    // Copied because a later setenv or unsetenv may invalidate the pointer from getenv.
    std::string saved = previous ? previous : "";
    setenv("OVALISK_RESOURCES", _root.c_str(), 1);
    EXPECT_EQ(Resources::Root(), _root);
    unsetenv("OVALISK_RESOURCES");
    // Without either, the folder next to the executable or the source tree's.
    EXPECT_TRUE(std::filesystem::is_directory(Resources::Root())) << Resources::Root();
    if (previous) setenv("OVALISK_RESOURCES", saved.c_str(), 1);
}

}  // namespace
}  // namespace Ovalisk::Platform
