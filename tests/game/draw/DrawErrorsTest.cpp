/*
 * Checks that a shader which fails to load shows up in the text DrawErrors::First gathers from a
 * scene, and that the committed shaders leave that text empty. Each case runs DrawAndReport in a
 * death-test child, which turns the gathered text into an exit code and a bracketed line on
 * stderr. The parent matches both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "game/draw/DrawErrors.h"
#include "game/draw/PostProcess.h"
#include "game/draw/VectorBatch.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Game::Testing {
namespace {

namespace fs = std::filesystem;

// A resources folder beside the committed one whose shape shader is cut short, or that is empty.
fs::path BrokenResources(bool truncated) {
    const fs::path folder =
        fs::temp_directory_path() / (truncated ? "ovalisk-draw-cut" : "ovalisk-draw-empty");
    fs::remove_all(folder);
    fs::create_directories(folder / "Shaders");
    if (truncated) {
        const fs::path shaders = Platform::Resources::Root() / "Shaders";
        for (const char* name :
             {"SDFShape.vert", "Bloom.vert", "Bloom.frag", "PostComposite.vert", "PostComposite.frag"}) {
            fs::copy_file(shaders / name, folder / "Shaders" / name);
        }
        std::ifstream in(shaders / "SDFShape.frag");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(folder / "Shaders" / "SDFShape.frag") << text.substr(0, text.size() / 2);
    }
    return folder;
}

// Draws with the given resources in a fresh process (the shape material is made once per
// process) and exits 3 with the gathered error, or 0 when there is none.
[[noreturn]] void DrawAndReport(const fs::path& resources) {
    // The root has to be set before anything loads a shader, because the shared material made from
    // it is kept for the rest of the process.
    Platform::Resources::SetRoot(resources);
    // Exit code 2 is expected by neither test, so a missing window cannot pass for either result.
    if (Platform::Testing::GlTest::SharedWindow() == nullptr) std::exit(2);
    Platform::Scene scene;
    PostProcess* post = PostProcess::Setup(scene);
    post->Begin(64, 36, {0, 0, 0, 1});
    post->End();
    VectorBatch::SharedMaterial();
    const std::string error = DrawErrors::First(scene);
    std::cerr << "drawing: [" << error << "]" << std::endl;
    // _Exit runs no exit handlers or static destructors, so no teardown can change the code once
    // the message is out.
    std::_Exit(error.empty() ? 0 : 3);
}

struct BrokenCase {
    const char* Name;
    bool Truncated;
    // A regular expression, hence the escaped bracket. The empty folder lacks the post-processing
    // shaders too, so the pattern also demands that the shape error comes first.
    const char* Says;
};

TEST(DrawErrorsTest, ABrokenOrMissingShaderIsTold) {
    // The threadsafe style starts the test binary again and reruns this body up to the child's own
    // EXPECT_EXIT, so the child rebuilds the folder under the same fixed name.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BrokenCase cases[] = {
        {"truncated shape shader", true, "drawing: \\[shapes: "},
        {"empty resources folder", false, "drawing: \\[shapes: "},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = BrokenResources(c.Truncated);
        EXPECT_EXIT(DrawAndReport(folder), testing::ExitedWithCode(3), c.Says);
        fs::remove_all(folder);
    }
}

TEST(DrawErrorsTest, TheCommittedShadersDrawWithoutError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawAndReport(Platform::Resources::Root()), testing::ExitedWithCode(0), "drawing: \\[\\]");
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
