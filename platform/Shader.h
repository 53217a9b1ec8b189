#pragma once

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace Ovalisk::Platform {

// A linked GLSL ES 3.00 program with the game's fixed attribute locations (see Mesh.h).
class Shader {
public:
    // Loads resources/Shaders/<name>.vert and .frag. nullptr and a message naming the shader and
    // quoting the driver's log when a file is missing or compiling or linking fails.
    static std::shared_ptr<Shader> Load(const std::string& name, std::string& error);
    static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& vertexSource,
                                              const std::string& fragmentSource, std::string& error);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return _name; }
    GLuint Program() const { return _program; }
    // -1 for a uniform the program does not have (or the compiler dropped).
    GLint UniformLocation(const std::string& uniform) const;

private:
    Shader(std::string name, GLuint program) : _name(std::move(name)), _program(program) {}

    std::string _name;
    GLuint _program;
    mutable std::unordered_map<std::string, GLint> _locations;
};

}  // namespace Ovalisk::Platform
