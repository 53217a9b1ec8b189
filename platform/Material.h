#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Mat4.h"
#include "platform/Shader.h"
#include "platform/Texture.h"

namespace Ovalisk::Platform {

// How a material's colour meets what is already drawn. Opaque writes over it; Alpha blends
// straight alpha; Premultiplied expects colour already multiplied by alpha; Additive adds
// colour * alpha.
enum class BlendMode { Opaque, Alpha, Premultiplied, Additive };

// A shader with the uniform values and textures to draw with. Uniforms the shader lacks are
// ignored, so one material can feed variants of a shader.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = "");

    void SetFloat(const std::string& uniform, float value);
    void SetVec2(const std::string& uniform, Vec2 value);
    void SetVec4(const std::string& uniform, Vec4 value);
    void SetMat4(const std::string& uniform, const Mat4& value);
    void SetInt(const std::string& uniform, int value);
    // The sampler uniform `uniform` reads `texture`; nullptr removes it.
    void SetTexture(const std::string& uniform, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& uniform) const;

    // Makes the program current and applies blend state, uniforms and textures, with
    // uViewProj = viewProj (drawing units to clip space).
    void Bind(const Mat4& viewProj) const;

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    const std::string& Name() const { return _name; }
    BlendMode Blend = BlendMode::Alpha;

private:
    using Value = std::variant<float, Vec2, Vec4, Mat4, int>;
    struct Uniform {
        std::string Name;
        Value V;
    };
    struct Sampler {
        std::string Name;
        std::shared_ptr<Texture> Tex;
    };
    void Set(const std::string& uniform, Value value);
    void ApplyBlend() const;

    std::shared_ptr<Shader> _shader;
    std::string _name;
    std::vector<Uniform> _uniforms;
    std::vector<Sampler> _samplers;
};

}  // namespace Ovalisk::Platform
