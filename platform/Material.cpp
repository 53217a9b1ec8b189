/*
 * Stores uniform values and textures by name on the CPU and sends them to GL only in Bind, so the
 * setters need no current context. Bind looks the names up in the shader and skips those it does
 * not have. It also sets the blend state, so a draw should follow its own material's Bind.
 */
#include "platform/Material.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Ovalisk::Platform {

namespace {

// Visitor that picks the glUniform call for the type a value holds. It writes to the program in
// use, so glUseProgram has to come first.
struct Apply {
    GLint Location;
    void operator()(float v) const { glUniform1f(Location, v); }
    void operator()(Vec2 v) const { glUniform2f(Location, v.X, v.Y); }
    void operator()(Vec4 v) const { glUniform4f(Location, v.X, v.Y, v.Z, v.W); }
    // No transpose, since Mat4 is already column-major.
    void operator()(const Mat4& m) const { glUniformMatrix4fv(Location, 1, GL_FALSE, m.M); }
    void operator()(int v) const { glUniform1i(Location, v); }
};

}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : _shader(std::move(shader)), _name(std::move(name)) {}

void Material::Set(const std::string& uniform, Value value) {
    auto it =
        std::find_if(_uniforms.begin(), _uniforms.end(), [&](const Uniform& u) { return u.Name == uniform; });
    if (it != _uniforms.end()) {
        // A name has one entry; setting it again replaces the value, even with one of another
        // type.
        it->V = value;
    } else {
        _uniforms.push_back({uniform, value});
    }
}

void Material::SetFloat(const std::string& uniform, float value) {
    Set(uniform, value);
}
void Material::SetVec2(const std::string& uniform, Vec2 value) {
    Set(uniform, value);
}
void Material::SetVec4(const std::string& uniform, Vec4 value) {
    Set(uniform, value);
}
void Material::SetMat4(const std::string& uniform, const Mat4& value) {
    Set(uniform, value);
}
void Material::SetInt(const std::string& uniform, int value) {
    Set(uniform, value);
}

void Material::SetTexture(const std::string& uniform, std::shared_ptr<Texture> texture) {
    auto it =
        std::find_if(_samplers.begin(), _samplers.end(), [&](const Sampler& s) { return s.Name == uniform; });
    if (!texture) {
        // Null removes the sampler instead of storing it, which lets Bind use Tex without a check.
        if (it != _samplers.end()) _samplers.erase(it);
    } else if (it != _samplers.end()) {
        it->Tex = std::move(texture);
    } else {
        _samplers.push_back({uniform, std::move(texture)});
    }
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& uniform) const {
    auto it =
        std::find_if(_samplers.begin(), _samplers.end(), [&](const Sampler& s) { return s.Name == uniform; });
    return it != _samplers.end() ? it->Tex : nullptr;
}

void Material::ApplyBlend() const {
    switch (Blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            return;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own source factor so coverage adds up: 0.5 drawn over an opaque target
            // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The colour already carries its alpha, so one pair of factors serves both.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and keeps the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    glBlendEquation(GL_FUNC_ADD);
}

void Material::Bind(const Mat4& viewProj) const {
    glUseProgram(_shader->Program());
    ApplyBlend();
    for (const Uniform& u : _uniforms) {
        GLint location = _shader->UniformLocation(u.Name);
        if (location >= 0) std::visit(Apply{location}, u.V);
    }
    GLint unit = 0;
    for (const Sampler& s : _samplers) {
        GLint location = _shader->UniformLocation(s.Name);
        if (location < 0) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, s.Tex->Id());
        glUniform1i(location, unit);
        // Only samplers the shader has take a unit, so the units in use run from 0 without gaps.
        ++unit;
    }
    // Leaves unit 0 active for later code that binds a texture without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    // Sent last, so it overrides a uniform of the same name set on the material.
    GLint vp = _shader->UniformLocation("uViewProj");
    if (vp >= 0) glUniformMatrix4fv(vp, 1, GL_FALSE, viewProj.M);
}

}  // namespace Ovalisk::Platform
