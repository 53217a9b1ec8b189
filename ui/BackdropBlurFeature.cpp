/*
 * Draws the picture that live panels show from whatever framebuffer is bound. Execute first
 * secures the targets in Backdrop and the materials from Pass, then blits to LiveHalf, copies that
 * into LiveB, blurs sideways into LiveA and upright back into LiveB. The order matters because
 * each step reads the target the previous one wrote.
 */
#include "ui/BackdropBlurFeature.h"

#include <GLES3/gl3.h>

#include "ui/Backdrop.h"

namespace Ovalisk::UI {

using Platform::Material;

bool BackdropBlurFeature::ShouldRun(bool gameCamera) {
    return gameCamera && Backdrop::LiveBlur > 0;
}

BackdropBlurFeature::BlurPass* BackdropBlurFeature::Pass(std::string& error) {
    static std::unique_ptr<BlurPass> pass;
    // Only a loaded shader fills the slot, so after a failure the next call tries the load again.
    if (!pass) {
        std::shared_ptr<Platform::Shader> shader = Platform::Shader::Load(ShaderName, error);
        if (!shader) return nullptr;
        pass = std::make_unique<BlurPass>();
        pass->Horizontal = std::make_unique<Material>(shader, "Backdrop Blur H");
        pass->Vertical = std::make_unique<Material>(shader, "Backdrop Blur V");
        pass->Horizontal->Blend = Platform::BlendMode::Opaque;
        pass->Vertical->Blend = Platform::BlendMode::Opaque;
    }
    return pass.get();
}

bool BackdropBlurFeature::Execute(int width, int height, std::string& error) {
    // A 1920 x 1080 frame gives 480 x 270 here and 960 x 540 for LiveHalf; a side of 30 gives 7,
    // raised to 8.
    int a = QuarterSize(width), b = QuarterSize(height);
    if (!Backdrop::EnsureLive(a, b, error)) return false;
    BlurPass* pass = Pass(error);
    if (!pass) return false;
    // With a radius of 40 and a canvas scale of 1.5 this is 40 * 0.5 * 1.5 * 0.25 = 7.5 texels.
    float sigma = Backdrop::QuarterSigma(Backdrop::LiveBlur);

    GLint source = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
    GLboolean blending = glIsEnabled(GL_BLEND);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);

    // Backdrop Down 1/2: the camera's picture, filtered, into the half-size target.
    Platform::RenderTarget& half = *Backdrop::LiveHalf;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half.Framebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, half.Width(), half.Height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(source));

    // Backdrop Down 1/4: the copy pass.
    pass->Horizontal->SetInt("_Pass", 0);
    pass->Horizontal->SetTexture("_MainTex", half.Color());
    Backdrop::LiveB->Bind();
    pass->Quad.DrawFullScreen(*pass->Horizontal);
    Backdrop::LiveB->Unbind();

    // Backdrop Blur H, then Backdrop Blur V back into LiveB.
    pass->Horizontal->SetInt("_Pass", 1);
    pass->Horizontal->SetFloat("_BlurSigma", sigma);
    pass->Horizontal->SetVec2("_BlurDir", {1.0f / static_cast<float>(a), 0});
    pass->Horizontal->SetTexture("_MainTex", Backdrop::LiveB->Color());
    // LiveB is being sampled, and GL leaves reading a texture while drawing into it undefined, so
    // the result needs a second target.
    Backdrop::LiveA->Bind();
    pass->Quad.DrawFullScreen(*pass->Horizontal);
    Backdrop::LiveA->Unbind();

    pass->Vertical->SetInt("_Pass", 1);
    pass->Vertical->SetFloat("_BlurSigma", sigma);
    pass->Vertical->SetVec2("_BlurDir", {0, 1.0f / static_cast<float>(b)});
    pass->Vertical->SetTexture("_MainTex", Backdrop::LiveA->Color());
    Backdrop::LiveB->Bind();
    pass->Quad.DrawFullScreen(*pass->Vertical);
    Backdrop::LiveB->Unbind();

    if (blending) glEnable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return true;
}

}  // namespace Ovalisk::UI
