/*
 * Checks building shaders from source strings and from files, above all that errors name the
 * shader and the stage or file at fault. Tests that need files of their own write them to a
 * temporary folder and make it the resource root. That root is shared by the process, so it is
 * reset before the folder is deleted; the test of the shipped shaders relies on this.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/Resources.h"
#include "platform/Shader.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

// The inputs carry no layout qualifiers, so their locations have to come from the shader loader.
// Each of them is used in main because an unused attribute may be dropped and then has no
// location.
constexpr const char* GoodVertex = R"(#version 300 es
in vec3 aPos;
in vec4 aColor;
in vec4 aU4;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor + aU4; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
constexpr const char* GoodFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Goes through unsigned char because tolower is undefined for negative values, which a plain char
// can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

class ShaderTest : public Testing::GlTest {};

struct BrokenCase {
    const char* Name;
    const char* Vertex;
    const char* Fragment;
    const char* Stage;  // what the message must say failed
};

TEST_F(ShaderTest, CompileAndLinkErrorsNameTheShaderAndQuoteTheDriver) {
    // The comma before 1.0 is missing.
    const char* vertexTypo =
        "#version 300 es\nin vec3 aPos;\nvoid main() { gl_Position = vec4(aPos 1.0); }\n";
    // Well formed, but a vec3 cannot be assigned to a vec4.
    const char* fragmentTypo =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec3(1); }\n";
    // The stages compile alone but disagree about vColor's type.
    const char* mismatched =
        "#version 300 es\nprecision mediump float;\nin vec2 vColor;\nout vec4 c;\n"
        "void main() { c = vec4(vColor, 0, 1); }\n";
    for (const BrokenCase& c :
         {BrokenCase{"BrokenVertex", vertexTypo, GoodFragment, "vertex stage failed to compile"},
          BrokenCase{"BrokenFragment", GoodVertex, fragmentTypo, "fragment stage failed to compile"},
          BrokenCase{"Mismatch", GoodVertex, mismatched, "linking failed"}}) {
        std::string error;
        EXPECT_EQ(Shader::FromSource(c.Name, c.Vertex, c.Fragment, error), nullptr);
        EXPECT_NE(error.find(std::string("shader \"") + c.Name + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.Stage), std::string::npos) << error;
        // The driver's own words follow.
        size_t after = error.find(c.Stage) + std::string(c.Stage).size();
        // More than ten characters have to follow the stage message, so an empty driver log does
        // not pass.
        EXPECT_GT(error.size(), after + 10) << error;
        EXPECT_EQ(Lower(error).find("no log"), std::string::npos) << error;
    }
}

TEST_F(ShaderTest, MissingFilesNameTheShaderAndTheFile) {
    std::string error;
    EXPECT_EQ(Shader::Load("NoSuchShader", error), nullptr);
    EXPECT_NE(error.find("shader \"NoSuchShader\""), std::string::npos) << error;
    EXPECT_NE(error.find("Shaders/NoSuchShader.vert"), std::string::npos) << error;

    // One stage present, the other missing.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ovalisk_shader_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Shaders");
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(root / "Shaders" / "Half.vert") << GoodVertex;
    Resources::SetRoot(root);
    EXPECT_EQ(Shader::Load("Half", error), nullptr);
    // The root is reset and the folder deleted before the message is checked, so neither depends
    // on the outcome of that check.
    Resources::SetRoot({});
    std::filesystem::remove_all(root);
    EXPECT_NE(error.find("Shaders/Half.frag"), std::string::npos) << error;
}

// A temporary shader folder, restored to the real one afterwards.
class ShaderFolder {
public:
    // Lives for one test. Deleting the folder in the destructor also covers a test that returns
    // early from a failed assertion.
    ShaderFolder() : _root(std::filesystem::temp_directory_path() /
                           ("ovalisk_shader_include_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(_root / "Shaders");
        Resources::SetRoot(_root);
    }
    ~ShaderFolder() {
        Resources::SetRoot({});
        std::filesystem::remove_all(_root);
    }
    void Write(const char* file, const std::string& text) { std::ofstream(_root / "Shaders" / file) << text; }

private:
    std::filesystem::path _root;
};

TEST_F(ShaderTest, IncludesShareAStageBetweenShaders) {
    ShaderFolder folder;
    folder.Write("Base.vert", GoodVertex);
    folder.Write("Base.frag", GoodFragment);
    folder.Write("Variant.vert", "#include \"Base.vert\"\n");
    // Text after the include line remains part of the stage, here a comment.
    folder.Write("Variant.frag", "#include \"Base.frag\"\n// the variant's own notes\n");
    std::string error;
    EXPECT_NE(Shader::Load("Variant", error), nullptr) << error;

    // The error has to name both the shader that was asked for and the included file that is
    // absent.
    folder.Write("Lost.vert", "#include \"Gone.vert\"\n");
    folder.Write("Lost.frag", GoodFragment);
    EXPECT_EQ(Shader::Load("Lost", error), nullptr);
    EXPECT_NE(error.find("shader \"Lost\""), std::string::npos) << error;
    EXPECT_NE(error.find("Shaders/Gone.vert"), std::string::npos) << error;

    // A file that includes itself would never end; the loader gives up at a nesting limit and
    // reports it.
    folder.Write("Loop.vert", "#include \"Loop.vert\"\n");
    folder.Write("Loop.frag", GoodFragment);
    EXPECT_EQ(Shader::Load("Loop", error), nullptr);
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
}

TEST_F(ShaderTest, AttributesSitAtTheFixedLocationsWithoutLayoutQualifiers) {
    std::string error;
    std::shared_ptr<Shader> shader = Shader::FromSource("Plain", GoodVertex, GoodFragment, error);
    ASSERT_NE(shader, nullptr) << error;
    EXPECT_EQ(glGetAttribLocation(shader->Program(), "aPos"), 0);
    EXPECT_EQ(glGetAttribLocation(shader->Program(), "aColor"), 1);
    // The third attribute declared sits at 6 and not at 2, so locations go by name and not by
    // order of declaration.
    EXPECT_EQ(glGetAttribLocation(shader->Program(), "aU4"), 6);
    EXPECT_GE(shader->UniformLocation("uViewProj"), 0);
    // An unknown uniform gives -1, the value OpenGL's uniform calls silently ignore.
    EXPECT_EQ(shader->UniformLocation("uNotThere"), -1);
    EXPECT_EQ(shader->Name(), "Plain");
}

TEST_F(ShaderTest, ShippedTestShadersBuild) {
    for (const char* name : {"Unlit", "UnlitTexture"}) EXPECT_NE(LoadShader(name), nullptr) << name;
}

}  // namespace
}  // namespace Ovalisk::Platform
