/*
 * Opens a hidden window and runs the UI shots for a directory and an optional list of designs. The
 * window is not passed on, but it has to be created first and lives until main returns. Exit
 * status 2 means wrong usage, 1 a failure whose text is in error.
 */
#include <cstdio>
#include <string>

#include "platform/Window.h"
#include "ui/UiShots.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DIR [design,...]\n", argv[0]);
        return 2;
    }
    Ovalisk::Platform::WindowOptions options;
    options.Title = "Ovalisk uishots";
    options.Width = 320;
    options.Height = 180;
    options.Hidden = true;
    options.VSync = false;
    std::string error;
    std::unique_ptr<Ovalisk::Platform::Window> window = Ovalisk::Platform::Window::Create(options, error);
    if (!window) {
        std::fprintf(stderr, "uishots: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> designs = argc == 3 ? Ovalisk::UI::UiShots::ParseList(argv[2]) : std::vector<std::string>{};
    bool ok = Ovalisk::UI::UiShots::Run(argv[1], designs, error);
    if (!ok) std::fprintf(stderr, "uishots: %s\n", error.c_str());
    return ok ? 0 : 1;
}
