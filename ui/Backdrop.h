#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RenderTarget.h"
#include "platform/Texture.h"

namespace Ovalisk::UI {

// Shared state of the frosted backdrops: the live picture that the backdrop pass rebuilds every
// frame while a live panel is shown, and the snapshots that still panels take once.
//
// The frame renderer calls, once per frame, after the post-processing and before the canvas:
//     if (Backdrop::LiveBlur > 0) BackdropBlurFeature::Execute(width, height);
// and after the canvas is drawn, with the finished frame still bound:
//     Backdrop::ServeSnapshots(width, height);
class Backdrop {
public:
    // Targets of the live blur at a quarter of the frame (LiveHalf at half); LiveB holds the
    // finished picture.
    static std::unique_ptr<Platform::RenderTarget> LiveA, LiveB, LiveHalf;
    // Blur radius (design pixels) of the live picture: the largest of the live panels shown; 0
    // without one.
    static float LiveBlur;
    // Design pixels to screen pixels: the root canvas's scale factor.
    static float CanvasScale;

    static void AddLiveUser(float blur);
    static void RemoveLiveUser();
    static int LiveUsers() { return _liveUsers; }
    // Keeps the live targets when LiveA already has this size, otherwise makes all three anew.
    // False and a message when a target cannot be made.
    static bool EnsureLive(int w, int h, std::string& error);

    using SnapshotDone = std::function<void(std::shared_ptr<Platform::Texture>)>;
    // Asks for a blurred still of the screen: taken once the current frame has been drawn
    // completely (at the next ServeSnapshots), blurred at a quarter of the screen size, and
    // handed to `done`, whose caller then owns it. `done` gets nullptr when the capture failed.
    static void Snapshot(float blurDesignPx, SnapshotDone done);
    static size_t PendingSnapshots() { return _pending.size(); }
    // Captures the bound framebuffer (width x height pixels) for every snapshot asked for so far.
    static void ServeSnapshots(int width, int height);
    // GL textures of render targets start at the bottom row, as the screen positions the backdrop
    // window samples with, so snapshots are never flipped here.
    static bool SnapshotFlipped() { return false; }

    // The Gaussian standard deviation, in pixels of a quarter-size texture, of a blur radius given
    // in design pixels.
    static float QuarterSigma(float blurDesignPx) { return blurDesignPx * 0.5f * CanvasScale * 0.25f; }
    // Drops the live targets and forgets the live panels (for a GL context that goes away).
    static void Reset();

private:
    struct Request {
        float BlurPx;
        SnapshotDone Done;
    };
    static std::shared_ptr<Platform::Texture> Capture(float blurPx, int width, int height, std::string& error);

    static int _liveUsers;
    static std::vector<Request> _pending;
};

}  // namespace Ovalisk::UI
