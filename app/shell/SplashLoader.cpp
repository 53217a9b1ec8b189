#include "app/shell/SplashLoader.h"

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>
#include <unordered_set>

#include "app/shell/App.h"
#include "platform/Font.h"
#include "platform/Resources.h"
#include "platform/Shader.h"
#include "platform/TextUtf8.h"
#include "ui/DesignUI.h"
#include "ui/Fonts.h"

namespace Ovalisk::UI {

namespace {

constexpr int DesignSteps = static_cast<int>(SplashLoader::Designs.size());
constexpr int FaceSteps = static_cast<int>(SplashLoader::Faces.size());

bool Shipped(const std::string& design) {
    std::error_code ec;
    return std::filesystem::exists(Platform::Resources::Root() / "UI" / (design + ".json"), ec);
}

}  // namespace

SplashLoader::SplashLoader(std::function<void(float)> setProgress, std::function<double()> now)
    : _setProgress(std::move(setProgress)), _now(std::move(now)) {}

bool SplashLoader::Step() {
    const double now = _now();
    if (_start < 0) _start = now;
    if (_done < Total) LoadNext();
    const float loaded = static_cast<float>(_done) / Total;
    const float timed = static_cast<float>(std::clamp((now - _start) / MinSeconds, 0.0, 1.0));
    _shown = std::max(_shown, std::min(loaded, timed));
    if (_setProgress) _setProgress(_shown);
    return _done >= Total && _shown >= 0.999f;
}

void SplashLoader::LoadNext() {
    std::string error;
    if (_done < DesignSteps) {
        // A design whose screen is not in the game yet is not there to be loaded; a broken one is.
        const std::string design = Designs[static_cast<size_t>(_done)];
        if (Shipped(design) && !DesignUI::Load(design, error)) _errors.push_back(error);
    } else if (_done < DesignSteps + FaceSteps) {
        const std::string face = Faces[static_cast<size_t>(_done - DesignSteps)];
        if (Fonts::TmpByName(face))
            WarmGlyphs(face);
        else
            _errors.push_back("font face " + face + ": " + Fonts::LastError());
    } else {
        for (const char* shader : Shaders) {
            if (!Platform::Shader::Load(shader, error)) _errors.push_back(error);
        }
    }
    ++_done;
}

// Renders now the glyphs that the preloaded designs write in this face, so that no screen opening
// later stops to render its ideographs. Their distance fields are made on every core the game has.
void SplashLoader::WarmGlyphs(const std::string& face) {
    Fonts::TmpByName(face)->Prerender(GlyphsOf(face), Cores());
}

// Those this process may run on: a phone's, or those it is pinned to.
int SplashLoader::Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

void SplashLoader::WarmSplash(int threads) {
    std::string error;
    std::shared_ptr<const DesignUI::Doc> doc = Shipped("splash") ? DesignUI::Load("splash", error) : nullptr;
    if (!doc) return;
    std::map<std::string, std::string> texts;
    for (const DesignUI::Node& n : doc->nodes) {
        if (!n.text || !n.text->s) continue;
        std::string& text = texts[Fonts::FaceName(n.text->font.value_or(""), n.text->weight)];
        // The splash rewrites its tip and its percentage before the first frame, so what the design
        // holds there is never drawn. Which tip shows is drawn by lot: with cores to spare every tip
        // and every percentage is made beforehand, on a single core only what the first frame
        // writes (the rest would be work thrown away, or work taken from later frames).
        if (n.name == "Tip") {
            if (threads > 1) {
                for (const char* tip : App::LoadingTips) text += tip;
            }
        } else if (n.name == "Percent") {
            text += threads > 1 ? "0123456789%" : "0%";
        } else {
            text += DesignUI::Rename(*n.text->s);
        }
    }
    std::u32string codes;
    for (const auto& [face, text] : texts) {
        Platform::Font* font = Fonts::TmpByName(face);
        if (!font) continue;
        Platform::TextUtf8::Decode(text, codes);
        font->Prerender(codes, threads);
    }
}

std::u32string SplashLoader::GlyphsOf(const std::string& face) {
    std::u32string glyphs;
    std::unordered_set<char32_t> seen;
    std::u32string codes;
    for (const char* design : Designs) {
        std::string error;
        std::shared_ptr<const DesignUI::Doc> doc = Shipped(design) ? DesignUI::Load(design, error) : nullptr;
        if (!doc) continue;
        for (const DesignUI::Node& n : doc->nodes) {
            if (!n.text || !n.text->s) continue;
            if (Fonts::FaceName(n.text->font.value_or(""), n.text->weight) != face) continue;
            Platform::TextUtf8::Decode(DesignUI::Rename(*n.text->s), codes);
            for (char32_t c : codes) {
                if (seen.insert(c).second) glyphs.push_back(c);
            }
        }
    }
    return glyphs;
}

}  // namespace Ovalisk::UI
