/*
 * Blurs a texture into a render target with two full-screen draws, one per axis, which takes far
 * fewer samples than a single two-dimensional kernel. Apply gets the material from SharedMaterial
 * and the in-between target from Temporary; both are made on first use and kept in static slots.
 * Because they are shared, calls must follow one another on the render thread.
 */
#include "ui/Blur.h"

#include <GLES3/gl3.h>

namespace Ovalisk::UI {

using Platform::Material;
using Platform::RenderTarget;

namespace {

std::unique_ptr<Material>& MaterialSlot() {
    static std::unique_ptr<Material> material;
    return material;
}

// One temporary target is kept and resized: glows and snapshots come one at a time on the one
// render thread, and most of them share a size with the previous one.
std::unique_ptr<RenderTarget>& TemporarySlot() {
    static std::unique_ptr<RenderTarget> target;
    return target;
}

}  // namespace

Material* Blur::SharedMaterial(std::string& error) {
    std::unique_ptr<Material>& material = MaterialSlot();
    if (!material) {
        std::shared_ptr<Platform::Shader> shader = Platform::Shader::Load(ShaderName, error);
        // A failed load leaves the slot empty, so the next blur tries again.
        if (!shader) return nullptr;
        material = std::make_unique<Material>(std::move(shader), ShaderName);
        material->Blend = Platform::BlendMode::Opaque;
    }
    return material.get();
}

RenderTarget* Blur::Temporary(int width, int height, std::string& error) {
    std::unique_ptr<RenderTarget>& target = TemporarySlot();
    if (!target) {
        target = RenderTarget::Create(width, height, Platform::TextureFormat::RGBA8, error);
    } else {
        target->Resize(width, height);
    }
    return target.get();
}

Platform::Renderer& Blur::Quad() {
    static Platform::Renderer renderer;
    return renderer;
}

bool Blur::Apply(const std::shared_ptr<Platform::Texture>& src, RenderTarget& dst, float sigma, bool alphaOnly,
                 std::string& error) {
    Material* material = SharedMaterial(error);
    if (!material || !src) {
        // Without a material the message from the shader load is already in place and must not be
        // overwritten.
        if (material) error = "blur without a source texture";
        return false;
    }
    RenderTarget* temp = Temporary(dst.Width(), dst.Height(), error);
    if (!temp) return false;
    GLboolean blending = glIsEnabled(GL_BLEND);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);

    material->SetFloat("_Sigma", sigma);
    // Switched off for the first draw because the second one still needs the plain blurred
    // picture; the caller's choice applies once, at the end.
    material->SetFloat("_AlphaOnly", 0);
    // One step is a texel of dst, whatever the size of src: 1/480 for a target 480 wide, even when
    // src is 960 wide.
    material->SetVec2("_Dir", {1.0f / static_cast<float>(dst.Width()), 0});
    material->SetTexture("_MainTex", src);
    temp->Bind();
    Quad().DrawFullScreen(*material);
    temp->Unbind();

    material->SetFloat("_AlphaOnly", alphaOnly ? 1.0f : 0.0f);
    material->SetVec2("_Dir", {0, 1.0f / static_cast<float>(dst.Height())});
    material->SetTexture("_MainTex", temp->Color());
    dst.Bind();
    Quad().DrawFullScreen(*material);
    dst.Unbind();
    // The material must not keep the caller's texture alive past the call.
    material->SetTexture("_MainTex", nullptr);

    if (blending) glEnable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return true;
}

}  // namespace Ovalisk::UI
