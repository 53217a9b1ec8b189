/*
 * Builds GL programs from shader files or source strings and looks up their uniforms. Load reads
 * both stages through ReadStage, which expands include lines recursively, and passes the text to
 * FromSource, which compiles, fixes the attribute locations and links. A failure at any step fills
 * the error and yields nullptr, with the GL objects made so far deleted. All of it needs a current
 * GL context except reading the files.
 */
#include "platform/Shader.h"

#include <iterator>
#include <sstream>
#include <vector>

#include "platform/Mesh.h"
#include "platform/Resources.h"

namespace Ovalisk::Platform {

namespace {

// Shaders and programs have separate query functions in GL, so the flag must match the kind of
// object passed.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length includes the terminating null, so 1 also means an empty log.
    if (length <= 1) return "(the driver gave no log)";
    std::vector<char> log(static_cast<size_t>(length));
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

// Returns 0 on failure, a name GL never gives to a shader, so callers can test the result
// directly.
GLuint Compile(const std::string& name, GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const char* kind = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        error = "shader \"" + name + "\": " + kind + " stage failed to compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Every shader gets the same locations (Attribute's, in its order), so one mesh layout serves all.
void BindAttributes(GLuint program) {
    // The position in this list is the location: aPos is 0, aColor 1 and aU4 6. Reordering it
    // would break the match with the mesh layout.
    static const char* const names[] = {"aPos", "aColor", "aU0", "aU1", "aU2", "aU3", "aU4"};
    for (GLuint i = 0; i < std::size(names); ++i) glBindAttribLocation(program, i, names[i]);
}

// Two shaders that share a stage (the field's and the UI's vector shapes) keep it in one file: a
// line `#include "File.ext"` stands for that file of the shader folder. Nesting is shallow.
constexpr int MaxIncludeDepth = 4;

// Returns the file's text with its includes expanded in place. The depth is 0 for the stage file
// itself and grows by one with each nested file.
std::optional<std::string> ReadStage(const std::string& file, int depth, std::string& error) {
    // Resources takes name and extension apart, so "Glow.vert" is split into "Glow" and ".vert".
    size_t dot = file.rfind('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    std::optional<std::string> text = Resources::ReadText("Shaders/" + stem, extension, error);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string out, line;
    while (std::getline(lines, line)) {
        constexpr std::string_view Directive = "#include \"";
        // The directive must start the line and the closing quote must end it, with at least one
        // character between. Other lines, including an indented include, pass through unchanged.
        if (line.starts_with(Directive) && line.size() > Directive.size() + 1 && line.back() == '"') {
            // Files at depths 0 to 3 may include others and one at depth 4 may not. This also ends
            // a file that includes itself.
            if (depth >= MaxIncludeDepth) {
                error = file + " nests includes deeper than " + std::to_string(MaxIncludeDepth);
                return std::nullopt;
            }
            // For `#include "A.glsl"`, 17 characters less the 10 of the directive and the closing
            // quote leave the 6 of "A.glsl".
            std::string inner = line.substr(Directive.size(), line.size() - Directive.size() - 1);
            std::optional<std::string> included = ReadStage(inner, depth + 1, error);
            if (!included) return std::nullopt;
            out += *included;
        } else {
            out += line;
            out += '\n';
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<Shader> Shader::Load(const std::string& name, std::string& error) {
    std::optional<std::string> vertex = ReadStage(name + ".vert", 0, error);
    if (!vertex) {
        // The inner message names the file; the prefix adds which shader asked for it.
        error = "shader \"" + name + "\": " + error;
        return nullptr;
    }
    std::optional<std::string> fragment = ReadStage(name + ".frag", 0, error);
    if (!fragment) {
        error = "shader \"" + name + "\": " + error;
        return nullptr;
    }
    return FromSource(name, *vertex, *fragment, error);
}

std::shared_ptr<Shader> Shader::FromSource(const std::string& name, const std::string& vertexSource,
                                           const std::string& fragmentSource, std::string& error) {
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return nullptr;
    GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Must come before linking, because bound locations take effect only when the program is
    // linked.
    BindAttributes(program);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them now and frees them when the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader \"" + name + "\": linking failed: " + InfoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Shader>(new Shader(name, program));
}

Shader::~Shader() {
    glDeleteProgram(_program);
}

// Locations are fixed once a program is linked, so each name is asked of GL once. A result of -1
// is cached too, which spares repeated queries for a missing uniform.
GLint Shader::UniformLocation(const std::string& uniform) const {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    GLint location = glGetUniformLocation(_program, uniform.c_str());
    _locations.emplace(uniform, location);
    return location;
}

}  // namespace Ovalisk::Platform
