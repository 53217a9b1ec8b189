/*
 * Counts the live panels, owns the targets their shared blur is drawn into, and turns finished
 * frames into blurred stills. Snapshot only queues a request; ServeSnapshots takes the whole queue
 * and has Capture reduce the bound framebuffer to half size and blur it into a quarter-size
 * texture for each entry. The state is static, so all panels work on the same count, radius and
 * queue, and the GL calls need the context current.
 */
#include "ui/Backdrop.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>

#include "ui/Blur.h"

namespace Ovalisk::UI {

using Platform::RenderTarget;
using Platform::TextureFormat;

std::unique_ptr<RenderTarget> Backdrop::LiveA, Backdrop::LiveB, Backdrop::LiveHalf;
float Backdrop::LiveBlur = 0;
float Backdrop::CanvasScale = 1;
int Backdrop::_liveUsers = 0;
std::vector<Backdrop::Request> Backdrop::_pending;

void Backdrop::AddLiveUser(float blur) {
    ++_liveUsers;
    LiveBlur = std::max(LiveBlur, blur);
}

void Backdrop::RemoveLiveUser() {
    --_liveUsers;
    // Reset may already have zeroed the count while panels still hold a registration, so a late
    // removal is stopped at 0 instead of leaving -1 for the next panel to add to.
    if (_liveUsers <= 0) {
        _liveUsers = 0;
        LiveBlur = 0;
    }
}

bool Backdrop::EnsureLive(int w, int h, std::string& error) {
    if (LiveA && LiveA->Width() == w && LiveA->Height() == h) return true;
    LiveA.reset();
    LiveB.reset();
    LiveHalf.reset();
    LiveA = RenderTarget::Create(w, h, TextureFormat::RGBA8, error);
    if (LiveA) LiveB = RenderTarget::Create(w, h, TextureFormat::RGBA8, error);
    if (LiveB) LiveHalf = RenderTarget::Create(2 * w, 2 * h, TextureFormat::RGBA8, error);
    // Each target is only tried when the one before it succeeded, so a missing LiveHalf stands for
    // any failure. Dropping the others keeps the rule that LiveA exists only with its two
    // companions, which the size test above relies on.
    if (!LiveHalf) {
        LiveA.reset();
        LiveB.reset();
        return false;
    }
    return true;
}

void Backdrop::Snapshot(float blurDesignPx, SnapshotDone done) {
    _pending.push_back({blurDesignPx, std::move(done)});
}

void Backdrop::ServeSnapshots(int width, int height) {
    if (_pending.empty()) return;
    // A `done` that asks again is served with the next finished frame, not with this one.
    std::vector<Request> requests;
    requests.swap(_pending);
    for (Request& r : requests) {
        std::string error;
        std::shared_ptr<Platform::Texture> texture = Capture(r.BlurPx, width, height, error);
        if (!texture) std::fprintf(stderr, "backdrop snapshot failed: %s\n", error.c_str());
        // Called with nullptr after a failure too, since a panel gives its hidden group back here.
        if (r.Done) r.Done(std::move(texture));
    }
}

std::shared_ptr<Platform::Texture> Backdrop::Capture(float blurPx, int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "nothing drawn to capture";
        return nullptr;
    }
    GLint source = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
    int hw = std::max(width / 2, 1), hh = std::max(height / 2, 1);
    int qw = std::max(hw / 2, 1), qh = std::max(hh / 2, 1);
    std::unique_ptr<RenderTarget> full = RenderTarget::Create(width, height, TextureFormat::RGBA8, error);
    std::unique_ptr<RenderTarget> half = full ? RenderTarget::Create(hw, hh, TextureFormat::RGBA8, error) : nullptr;
    std::unique_ptr<RenderTarget> quarter =
        half ? RenderTarget::Create(qw, qh, TextureFormat::RGBA8, error) : nullptr;
    if (!quarter) return nullptr;
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor box clips blits as well as draws, and would leave part of the copy unwritten.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full->Framebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, full->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half->Framebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, hw, hh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(source));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (!Blur::Apply(half->Color(), *quarter, QuarterSigma(blurPx), false, error)) return nullptr;
    // The texture outlives its framebuffer: the caller owns only the picture.
    return quarter->Color();
}

void Backdrop::Reset() {
    LiveA.reset();
    LiveB.reset();
    LiveHalf.reset();
    LiveBlur = 0;
    _liveUsers = 0;
    _pending.clear();
}

}  // namespace Ovalisk::UI
