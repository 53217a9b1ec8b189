#include "game/draw/PostProcess.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/RenderTarget.h"
#include "platform/Scene.h"
#include "platform/Shader.h"

namespace Ovalisk::Game {

namespace {

enum BloomMode { Prefilter = 0, Down = 1, Up = 2 };

Platform::Vec2 TexelOf(const Platform::RenderTarget& t) {
    return {1.0f / static_cast<float>(t.Width()), 1.0f / static_cast<float>(t.Height())};
}

int BytesPerTexel(Platform::TextureFormat format) {
    return format == Platform::TextureFormat::RGBA16F ? 8 : format == Platform::TextureFormat::R8 ? 1 : 4;
}

int64_t TexelsOf(const Platform::RenderTarget& t) {
    return static_cast<int64_t>(t.Width()) * t.Height();
}

std::unique_ptr<Platform::Material> LoadMaterial(const std::string& name, std::string& error) {
    auto shader = Platform::Shader::Load(name, error);
    if (!shader) return nullptr;
    auto material = std::make_unique<Platform::Material>(std::move(shader), name);
    material->Blend = Platform::BlendMode::Opaque;
    return material;
}

}  // namespace

PostProcess* PostProcess::Setup(Platform::Scene& scene) {
    Platform::Node* node = scene.Find(NodeName);
    if (node) {
        if (auto* existing = node->GetComponent<PostProcess>()) return existing;
    } else {
        node = scene.CreateNode(NodeName);
    }
    return node->AddComponent<PostProcess>();
}

PostProcess::PostProcess() = default;
PostProcess::~PostProcess() = default;

bool PostProcess::Prepare(int width, int height) {
    if (!_tried) {
        // Shaders and the half-float format do not appear later: decide once.
        _tried = true;
        _bloom = LoadMaterial("Bloom", _error);
        if (_bloom) _composite = LoadMaterial("PostComposite", _error);
        if (_composite) {
            _hdr = Platform::RenderTarget::Create(std::max(width, 1), std::max(height, 1),
                                                  Platform::TextureFormat::RGBA16F, _error);
        }
        _available = _bloom && _composite && _hdr;
    }
    if (!_available) return false;
    if (_hdr->Width() != width || _hdr->Height() != height || _down.empty()) {
        _hdr->Resize(width, height);
        return BuildChain(width, height);
    }
    return true;
}

bool PostProcess::BuildChain(int width, int height) {
    _down.clear();
    _up.clear();
    int w = width / 2, h = height / 2;
    while (static_cast<int>(_down.size()) < MaxLevels && std::min(w, h) >= MinLevelSize) {
        auto level = Platform::RenderTarget::Create(w, h, Platform::TextureFormat::RGBA16F, _error);
        if (!level) break;
        _down.push_back(std::move(level));
        w /= 2;
        h /= 2;
    }
    for (size_t i = 0; i + 1 < _down.size(); ++i) {
        auto level = Platform::RenderTarget::Create(_down[i]->Width(), _down[i]->Height(),
                                                    Platform::TextureFormat::RGBA16F, _error);
        if (!level) break;
        _up.push_back(std::move(level));
    }
    return true;
}

void PostProcess::Begin(int width, int height, Platform::Vec4 clear) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    _inFrame = Prepare(width, height);
    if (_inFrame) _hdr->Bind();
    Platform::Renderer::Clear(clear);
}

void PostProcess::Count(int64_t texels, int bytesPerTexel, bool written) {
    (written ? _traffic.TexelsWritten : _traffic.TexelsRead) += texels;
    (written ? _traffic.BytesWritten : _traffic.BytesRead) += texels * bytesPerTexel;
}

void PostProcess::CountRead(const Platform::RenderTarget& source) {
    Count(TexelsOf(source), BytesPerTexel(source.Format()), false);
}

void PostProcess::CountWrite(const Platform::RenderTarget& target) {
    Count(TexelsOf(target), BytesPerTexel(target.Format()), true);
    ++_traffic.Passes;
}

void PostProcess::Pass(Platform::RenderTarget& target) {
    CountWrite(target);
    target.Bind();
    _renderer.DrawFullScreen(*_bloom);
    target.Unbind();
}

void PostProcess::End() {
    if (!_inFrame) return;
    _inFrame = false;
    _hdr->Unbind();
    glDisable(GL_BLEND);
    _traffic = {};

    const auto& bloom = Profile.Bloom;
    const Platform::RenderTarget* result = nullptr;
    if (!_down.empty()) {
        _bloom->SetFloat("uThreshold", bloom.Threshold);
        _bloom->SetFloat("uScatter", std::clamp(bloom.Scatter, 0.0f, 1.0f));
        _bloom->SetInt("uMode", Prefilter);
        _bloom->SetTexture("uSource", _hdr->Color());
        _bloom->SetVec2("uTexel", TexelOf(*_hdr));
        CountRead(*_hdr);
        Pass(*_down[0]);
        _bloom->SetInt("uMode", Down);
        for (size_t i = 1; i < _down.size(); ++i) {
            _bloom->SetTexture("uSource", _down[i - 1]->Color());
            _bloom->SetVec2("uTexel", TexelOf(*_down[i - 1]));
            CountRead(*_down[i - 1]);
            Pass(*_down[i]);
        }
        // Back up the chain: each level takes the enlarged coarser result over its own blur.
        result = _down.back().get();
        _bloom->SetInt("uMode", Up);
        for (size_t i = _up.size(); i-- > 0;) {
            _bloom->SetTexture("uSource", result->Color());
            _bloom->SetTexture("uFine", _down[i]->Color());
            _bloom->SetVec2("uTexel", TexelOf(*result));
            CountRead(*result);
            CountRead(*_down[i]);
            Pass(*_up[i]);
            result = _up[i].get();
        }
    }

    const auto& vignette = Profile.Vignette;
    _composite->SetTexture("uScene", _hdr->Color());
    _composite->SetTexture("uBloom", result ? result->Color() : _hdr->Color());
    _composite->SetVec2("uBloomTexel", result ? TexelOf(*result) : TexelOf(*_hdr));
    _composite->SetFloat("uBloomIntensity", result ? bloom.Intensity : 0.0f);
    _composite->SetFloat("uVignetteIntensity", vignette.Intensity);
    _composite->SetFloat("uVignetteSmoothness", vignette.Smoothness);
    _composite->SetVec4("uVignetteColor", vignette.Color);
    CountRead(*_hdr);
    if (result) CountRead(*result);
    Count(TexelsOf(*_hdr), 4, true);
    ++_traffic.Passes;
    _renderer.DrawFullScreen(*_composite);
}

}  // namespace Ovalisk::Game
