#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Ovalisk::UI {

// The splash's loading routine, one step a frame: the designs the first screens open, the seven
// font faces (with the glyphs those designs write), the shaders. The bar it reports never runs
// ahead of the loading and takes at least MinSeconds to fill, however fast the device loads.
class SplashLoader {
public:
    static constexpr int Total = 24;
    static constexpr double MinSeconds = 1.2;
    static constexpr std::array<const char*, 16> Designs = {
        "menu",     "levels", "hud",     "pause", "win2", "lose", "shop", "coins",
        "settings", "reset",  "privacy", "terms", "tut1", "tut3", "chapter", "exit"};
    static constexpr std::array<const char*, 7> Faces = {"Body", "BodyMedium", "BodyBold", "UIFont",
                                                         "Num",  "NumSemi",    "Display"};
    static constexpr std::array<const char*, 5> Shaders = {"SDFShape", "SDFShapeUI", "UIBox", "GaussianBlur",
                                                           "SDFTextMask"};

    // `now` gives real seconds; the bar's start is the first call to Step.
    SplashLoader(std::function<void(float)> setProgress, std::function<double()> now);

    // One frame's step: the next piece of loading (if any is left), then the bar. True once the
    // loading is done and the bar is full.
    bool Step();
    float Shown() const { return _shown; }
    int Done() const { return _done; }
    // Renders the glyphs of the splash itself on up to `threads` threads, so that its first frame
    // does not stop for them: its design's texts and "0%", and with more than one thread every tip
    // and percentage it may show. Needs no GL: start-up runs it on a worker thread while the
    // window opens, once the faces are open.
    static void WarmSplash(int threads);
    // The cores the game may run on: the threads the glyph warm-ups use.
    static int Cores();
    // The characters the preloaded designs write in `face`, each once, in the order they first occur.
    static std::u32string GlyphsOf(const std::string& face);
    // What could not be loaded (missing designs, faces or shaders), one line each.
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    void LoadNext();
    void WarmGlyphs(const std::string& face);

    std::function<void(float)> _setProgress;
    std::function<double()> _now;
    double _start = -1;
    int _done = 0;
    float _shown = 0;
    std::vector<std::string> _errors;
};

}  // namespace Ovalisk::UI
