/*
 * Turns UI designs into PNG files without using the window. Run prepares the folder and the list
 * of designs, then calls Shoot for each size; Shoot makes a target, scene and canvas for that one
 * picture. The background goes in before the design so that it lies behind, a few frames run with
 * the target bound, and the pixels are read back before it is unbound. A failure returns false
 * with a message, and Run then moves on to the next design.
 */
#include "ui/UiShots.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Screenshot.h"
#include "platform/UICanvas.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "ui/Backdrop.h"
#include "ui/BackdropBlurFeature.h"
#include "ui/DesignUI.h"

namespace Ovalisk::UI {

namespace {

// The dark field the screens are normally seen over.
constexpr Platform::Vec4 FieldColor{0.043f, 0.071f, 0.125f, 1};

// The same 20:9 shape as the 2400 x 1080 shot, which therefore shows the picture whole.
constexpr int FieldWidth = 480, FieldHeight = 216;

// A few round cells of the four factions on the dark field, as a stand-in for a running match.
std::shared_ptr<Platform::Texture> StandInField() {
    // Kept between shots, so the pixels are worked out once and the texture is shared.
    static std::shared_ptr<Platform::Texture> field;
    if (field) return field;
    constexpr int W = FieldWidth, H = FieldHeight;
    struct Cell {
        float X, Y, R;
        uint8_t Rgb[3];
    } cells[] = {{70, 60, 26, {92, 216, 255}},  {150, 160, 18, {92, 216, 255}}, {250, 90, 34, {150, 160, 176}},
                 {360, 50, 20, {255, 90, 110}}, {420, 160, 28, {255, 90, 110}}, {300, 180, 16, {255, 170, 60}}};
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            float rgb[3] = {FieldColor.X * 255, FieldColor.Y * 255, FieldColor.Z * 255};
            for (const Cell& c : cells) {
                float d = std::hypot(x + 0.5f - c.X, y + 0.5f - c.Y);
                // The body covers at most 85% of the field and has a one-pixel soft edge: exactly
                // on the rim it is 0.5 * 0.85 = 0.425.
                float body = std::clamp(c.R - d + 0.5f, 0.0f, 1.0f) * 0.85f;
                // The halo falls from a quarter at the rim to nothing at 1.8 radii, so from 20 to
                // 36 pixels for a radius of 20. The comparison switches it off inside the cell,
                // where the clamp alone would hold it at a quarter.
                float halo = std::clamp(1 - (d - c.R) / (c.R * 0.8f), 0.0f, 1.0f) * 0.25f * (d > c.R);
                float k = std::max(body, halo);
                // Each cell blends over the result so far, so where two overlap the later one in
                // the list lies on top.
                for (int i = 0; i < 3; ++i) rgb[i] += (c.Rgb[i] - rgb[i]) * k;
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * W + x) * 4];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(rgb[i]));
            p[3] = 255;
        }
    }
    field = Platform::Texture::FromPixels(W, H, px);
    return field;
}

}  // namespace

std::vector<std::string> UiShots::AllDesigns() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and Run reports that no designs were found.
    for (const auto& entry : std::filesystem::directory_iterator(Platform::Resources::Root() / "UI", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem());
    }
    // Directory order is unspecified; sorting makes runs repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> UiShots::ParseList(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');) {
        // Spaces are kept, so "a, b" gives "a" and " b".
        if (!part.empty()) names.push_back(part);
    }
    return names;
}

bool UiShots::Shoot(const std::filesystem::path& file, const std::string& design, Size size, std::string& error) {
    std::unique_ptr<Platform::RenderTarget> target =
        Platform::RenderTarget::Create(size.Width, size.Height, Platform::TextureFormat::RGBA8, error);
    if (!target) return false;
    Platform::Scene scene;
    Platform::UICanvas* canvas = Platform::UICanvas::Create(scene);
    canvas->SetScreenSize(size.Width, size.Height);
    if (!DrawField) {
        Platform::UIRect* field = Platform::UIRect::Create(canvas->GetNode(), "Shots Field");
        field->Stretch();
        auto* image = field->GetNode()->AddComponent<Platform::UIImage>();
        image->SetTexture(StandInField());
        image->RaycastTarget = false;
        // Cover the canvas without stretching the cells: show the middle part of the picture.
        float visible = (canvas->Size().X / canvas->Size().Y) / (static_cast<float>(FieldWidth) / FieldHeight);
        // The value is the canvas's aspect over the picture's. At 4:3 it is 1.333 / 2.222 = 0.6,
        // so the middle 60% of the width shows, from 0.2 to 0.8.
        if (visible < 1) image->SetUvRect({(1 - visible) / 2, 0, visible, 1});
        // At 21:9 it is 2.333 / 2.222 = 1.05, so about 95% of the height shows, with some 2.4% cut
        // from top and bottom.
        if (visible > 1) image->SetUvRect({0, (1 - 1 / visible) / 2, 1, 1 / visible});
    }
    DesignUI::Screen screen = DesignUI::Build(design, canvas->GetNode(), true);
    if (!screen.Ok()) {
        error = screen.Error;
        return false;
    }
    target->Bind();
    // The order inside a frame matters: the field is drawn first, the live blur runs before the
    // canvas that shows it, and snapshots are served after the canvas. A snapshot can therefore
    // appear in the next frame at the earliest, which is why one frame is not enough.
    for (int frame = 0; frame < SettleFrames; ++frame) {
        scene.Update(1.0f / 60);
        Platform::Renderer::Clear(FieldColor);
        if (DrawField) DrawField(size.Width, size.Height, 1.0f / 60);
        if (BackdropBlurFeature::ShouldRun(true) && !BackdropBlurFeature::Execute(size.Width, size.Height, error)) {
            // A failed blur is only logged; the shot goes on and the picture is still written.
            std::fprintf(stderr, "%s: live backdrop: %s\n", design.c_str(), error.c_str());
        }
        canvas->Render();
        Backdrop::ServeSnapshots(size.Width, size.Height);
    }
    // Must come before Unbind, while the target is still the one being read.
    Platform::Image image = Platform::Screenshot::ReadRgba8();
    target->Unbind();
    // Live panels unregister as their nodes go; the scene is torn down before the next shot.
    screen.Root->Destroy();
    scene.FlushDestroyed();
    return Platform::Screenshot::WritePng(file, image, error);
}

bool UiShots::Run(const std::filesystem::path& dir, const std::vector<std::string>& designs, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that already exists is no error, so a second run into it goes ahead.
    if (ec) {
        error = "cannot make " + dir.string() + ": " + ec.message();
        return false;
    }
    std::vector<std::string> names = designs.empty() ? AllDesigns() : designs;
    if (names.empty()) {
        error = "no designs found under " + (Platform::Resources::Root() / "UI").string();
        return false;
    }
    bool ok = true;
    for (const std::string& design : names) {
        for (Size size : Sizes) {
            std::string name = design + "_" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + ".png";
            // Separate from error, so that a later failure does not replace the first message.
            std::string shotError;
            if (!Shoot(dir / name, design, size, shotError)) {
                std::fprintf(stderr, "uishots: %s: %s\n", name.c_str(), shotError.c_str());
                if (ok) error = design + ": " + shotError;
                ok = false;
                // Leaves only the size loop: this design's remaining sizes are skipped and the
                // next design is still drawn.
                break;
            }
            std::printf("uishots: %s\n", (dir / name).c_str());
        }
    }
    return ok;
}

}  // namespace Ovalisk::UI
