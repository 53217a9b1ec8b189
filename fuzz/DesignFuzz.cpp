// Feeds arbitrary text to the design document parser and, for every document it accepts, builds
// the screen on a UI canvas in a hidden window, runs a frame and draws it: every number that gets
// past the parser reaches the layout, the styled boxes, the text glows and their textures.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/Window.h"
#include "ui/DesignUI.h"

namespace {

constexpr const char* Design = "fuzz_design";

struct Stage {
    std::unique_ptr<Ovalisk::Platform::Window> Window;
    Ovalisk::Platform::Scene Scene;
    Ovalisk::Platform::UICanvas* Canvas = nullptr;
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Stage& s = TheStage();
    Ovalisk::Platform::WindowOptions options;
    options.Title = "Ovalisk design fuzz";
    options.Width = 480;
    options.Height = 216;
    options.Hidden = true;
    options.VSync = false;
    std::string error;
    s.Window = Ovalisk::Platform::Window::Create(options, error);
    if (!s.Window) {
        std::fprintf(stderr, "no GLES 3.0 window for the design fuzzer: %s\n", error.c_str());
        std::exit(2);
    }
    s.Canvas = Ovalisk::Platform::UICanvas::Create(s.Scene);
    s.Canvas->SetScreenSize(options.Width, options.Height);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Ovalisk::UI::DesignUI;
    Stage& s = TheStage();
    std::string error;
    if (!DesignUI::Store(Design, std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.find(std::string("design \"") + Design + "\"") == std::string::npos) {
            std::fprintf(stderr, "a refused design does not name itself: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    DesignUI::Screen screen = DesignUI::Build(Design, s.Canvas->GetNode(), false);
    s.Scene.Update(1.0f / 60);
    s.Canvas->Render();
    if (screen.Root != nullptr) screen.Root->Destroy();
    s.Scene.FlushDestroyed();
    return 0;
}
