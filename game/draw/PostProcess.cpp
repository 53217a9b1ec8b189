/*
 * Draws the scene into an off-screen target, blurs it through a chain of ever smaller targets and
 * composites both with a vignette. A frame calls Begin, draws the scene and calls End, which runs
 * BlurChain if anything can glow and then Composite. Prepare makes shaders and targets on first
 * use and rebuilds the chain when the size changes. If the shaders or the scene target cannot be
 * made, Begin clears the target already bound and End does nothing, so the scene is drawn there
 * directly.
 */
#include "game/draw/PostProcess.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/Mat4.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/RenderTarget.h"
#include "platform/Scene.h"
#include "platform/Shader.h"

namespace Ovalisk::Game {

namespace {

// These numbers reach the Bloom shader through uMode, so both sides must agree on them.
enum BloomMode { Prefilter = 0, Down = 1, Up = 2, Finish = 3 };

// The shaders' uniform names, made once: the frame sets them all and must not allocate for it.
namespace Uniform {
const std::string Source = "uSource";
const std::string Texel = "uTexel";
const std::string Fine = "uFine";
const std::string FineTexel = "uFineTexel";
const std::string Mode = "uMode";
const std::string Threshold = "uThreshold";
const std::string Scatter = "uScatter";
const std::string Scene = "uScene";
const std::string Bloom = "uBloom";
const std::string BloomIntensity = "uBloomIntensity";
const std::string VignetteIntensity = "uVignetteIntensity";
const std::string VignetteSmoothness = "uVignetteSmoothness";
const std::string VignetteColor = "uVignetteColor";
}  // namespace Uniform

Platform::Vec2 TexelOf(const Platform::RenderTarget& t) {
    return {1.0f / static_cast<float>(t.Width()), 1.0f / static_cast<float>(t.Height())};
}

int BytesPerTexel(Platform::TextureFormat format) {
    return format == Platform::TextureFormat::RGBA16F ? 8 : format == Platform::TextureFormat::R8 ? 1 : 4;
}

// Where the composite's grid line `index` of `count` falls across a side of `size` pixels, as a
// fraction. On a screen with cells of several blocks, the lines fall on the rasteriser's blocks:
// a block cut by a grid edge is shaded once for each side.
float GridLine(int index, int count, int size) {
    constexpr int Block = 16;
    int pixel = size * index / count;
    if (size >= 4 * Block * count && index < count) pixel = (pixel + Block / 2) / Block * Block;
    return static_cast<float>(pixel) / static_cast<float>(size);
}

int64_t TexelsOf(const Platform::RenderTarget& t) {
    // Widening one factor first makes the product 64-bit.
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
        // Shaders and float formats do not appear later: decide once.
        _tried = true;
        _bloom = LoadMaterial("Bloom", _error);
        // Each step runs only if the one before it succeeded, so a failure's reason is not
        // overwritten by later steps.
        if (_bloom) _composite = LoadMaterial("PostComposite", _error);
        if (_composite) _hdr = CreateScene(width, height);
        _available = _bloom && _composite && _hdr;
    }
    if (!_available) return false;
    // On the first frame the size already matches, and it is the empty chain that starts the
    // build.
    if (_hdr->Width() != width || _hdr->Height() != height || _levels.empty()) {
        _hdr->Resize(width, height);
        // The grid lines were placed for the old pixel size; Composite builds them again once it
        // finds the grid empty.
        _grid.Clear();
        return BuildChain(width, height);
    }
    return true;
}

std::unique_ptr<Platform::RenderTarget> PostProcess::CreateScene(int width, int height) {
    auto scene = Platform::RenderTarget::Create(width, height, SceneFormat, _error);
    if (scene || SceneFormat == Platform::TextureFormat::RGBA16F) return scene;
    // Drivers that render half floats but not the packed format still get the look.
    scene = Platform::RenderTarget::Create(width, height, Platform::TextureFormat::RGBA16F, _error);
    // The failed first attempt may have left its reason here, and DrawErrors reports any text it
    // finds as an error.
    if (scene) _error.clear();
    return scene;
}

// Halves the size from level to level, rounding down, so 480x270 would be followed by 240x135 and
// 120x67. A level that cannot be made just ends the chain early: the frame still draws with less
// bloom or none, hence the result is true either way.
bool PostProcess::BuildChain(int width, int height) {
    _levels.clear();
    int w = width / FirstLevelDivisor, h = height / FirstLevelDivisor;
    while (static_cast<int>(_levels.size()) < MaxLevels && std::min(w, h) >= MinLevelSize) {
        auto level = Platform::RenderTarget::Create(w, h, Platform::TextureFormat::RGBA16F, _error);
        if (!level) break;
        _levels.push_back(std::move(level));
        w /= 2;
        h /= 2;
    }
    if (_levels.size() > 1) {
        // The finishing pass reads the first level, and a target cannot be sampled while it is
        // being written, so the result needs its own. A chain of one level is its own result.
        _result = Platform::RenderTarget::Create(_levels[0]->Width(), _levels[0]->Height(),
                                                 Platform::TextureFormat::RGBA16F, _error);
        // Without it the bloom stops at the first level's own glow.
        if (!_result) _levels.resize(1);
    }
    return true;
}

void PostProcess::Begin(int width, int height, Platform::Vec4 clear) {
    // A minimised window can report a size of 0, for which no target or texel size could be made.
    width = std::max(width, 1);
    height = std::max(height, 1);
    _inFrame = Prepare(width, height);
    // Kept for End, which decides from it whether an empty frame can glow.
    _clear = clear;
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

// The caller sets the mode, the source and its texel size on the bloom material beforehand; they
// stay set between passes.
void PostProcess::Pass(Platform::RenderTarget& target) {
    CountWrite(target);
    target.Bind();
    _renderer.DrawFullScreen(*_bloom);
    target.Unbind();
}

void PostProcess::End(bool drewScene) {
    if (!_inFrame) return;
    _inFrame = false;
    _hdr->Unbind();
    glDisable(GL_BLEND);
    _traffic = {};
    // A frame without a scene holds only the clear colour, so its blur passes are skipped unless a
    // channel of that colour exceeds the threshold.
    const bool blooms = drewScene || std::max({_clear.X, _clear.Y, _clear.Z}) > Profile.Bloom.Threshold;
    if (blooms && !_levels.empty()) BlurChain();
    Composite(blooms);
}

// Needs at least one level, which End checks: the first pass writes level 0, and the loop back up
// starts from the size minus one.
void PostProcess::BlurChain() {
    const auto& bloom = Profile.Bloom;
    const float scatter = std::clamp(bloom.Scatter, 0.0f, 1.0f);
    _bloom->Blend = Platform::BlendMode::Opaque;
    _bloom->SetFloat(Uniform::Threshold, bloom.Threshold);
    _bloom->SetInt(Uniform::Mode, Prefilter);
    _bloom->SetTexture(Uniform::Source, _hdr->Color());
    _bloom->SetVec2(Uniform::Texel, TexelOf(*_hdr));
    CountRead(*_hdr);
    Pass(*_levels[0]);
    _bloom->SetInt(Uniform::Mode, Down);
    for (size_t i = 1; i < _levels.size(); ++i) {
        _bloom->SetTexture(Uniform::Source, _levels[i - 1]->Color());
        _bloom->SetVec2(Uniform::Texel, TexelOf(*_levels[i - 1]));
        CountRead(*_levels[i - 1]);
        Pass(*_levels[i]);
    }
    // Back up the chain: each level takes the enlarged coarser result over its own blur, blended
    // by the scatter, in place.
    _bloom->Blend = Platform::BlendMode::Alpha;
    _bloom->SetInt(Uniform::Mode, Up);
    _bloom->SetFloat(Uniform::Scatter, scatter);
    // With five levels this visits 3, 2 and 1. Level 0 is left to the finishing pass, and two
    // levels or fewer skip the loop.
    for (size_t i = _levels.size() - 1; i-- > 1;) {
        const Platform::RenderTarget& coarser = *_levels[i + 1];
        _bloom->SetTexture(Uniform::Source, coarser.Color());
        _bloom->SetVec2(Uniform::Texel, TexelOf(coarser));
        CountRead(coarser);
        // Blending in place also reads what the target already holds, so the target counts as a
        // source too.
        CountRead(*_levels[i]);
        Pass(*_levels[i]);
    }
    _bloom->Blend = Platform::BlendMode::Opaque;
    if (_levels.size() < 2) return;
    // The first level is softened on its way into the finished bloom, which the composite then
    // enlarges with a single lookup. A half-size level before it would have kept 1 - scatter of
    // the whole bloom for itself and handed the rest on; the first level keeps that share too, so
    // the mix of close and wide glow stays what it was.
    const Platform::RenderTarget& first = *_levels[0];
    const Platform::RenderTarget& coarser = *_levels[1];
    _bloom->SetInt(Uniform::Mode, Finish);
    // With a scatter of 0.7 the coarser glow gets 0.49, and the first level keeps 0.51: 0.3 for
    // the level left out plus 0.7 * 0.3 of its own.
    _bloom->SetFloat(Uniform::Scatter, scatter * scatter);
    _bloom->SetTexture(Uniform::Fine, first.Color());
    _bloom->SetVec2(Uniform::FineTexel, TexelOf(first));
    _bloom->SetTexture(Uniform::Source, coarser.Color());
    _bloom->SetVec2(Uniform::Texel, TexelOf(coarser));
    CountRead(first);
    CountRead(coarser);
    Pass(*_result);
}

const Platform::RenderTarget* PostProcess::FinishedBloom() const {
    // Mirrors where BlurChain ends. BuildChain cuts the chain to one level when it has no result
    // target, so more than one level implies that it exists.
    if (_levels.size() > 1) return _result.get();
    return _levels.empty() ? nullptr : _levels[0].get();
}

void PostProcess::Composite(bool withBloom) {
    const Platform::RenderTarget* bloom = withBloom ? FinishedBloom() : nullptr;
    const auto& vignette = Profile.Vignette;
    _composite->SetTexture(Uniform::Scene, _hdr->Color());
    // The sampler gets a texture even without bloom; the scene fills the slot while the intensity
    // is 0.
    _composite->SetTexture(Uniform::Bloom, bloom ? bloom->Color() : _hdr->Color());
    _composite->SetFloat(Uniform::BloomIntensity, bloom ? Profile.Bloom.Intensity : 0.0f);
    _composite->SetFloat(Uniform::VignetteIntensity, vignette.Intensity);
    _composite->SetFloat(Uniform::VignetteSmoothness, vignette.Smoothness);
    _composite->SetVec4(Uniform::VignetteColor, vignette.Color);
    CountRead(*_hdr);
    if (bloom) CountRead(*bloom);
    // The screen itself is counted at the scene's size with 4 bytes per pixel.
    Count(TexelsOf(*_hdr), 4, true);
    ++_traffic.Passes;
    if (_grid.IndexCount() == 0) BuildGrid();
    // The grid's positions are already in clip space, so no transform is needed.
    _composite->Bind(Platform::Mat4::Identity());
    _grid.Draw();
}

bool PostProcess::BuildGrid() {
    std::vector<Platform::Vec3> positions;
    std::vector<Platform::Vec4> uvs;
    std::vector<uint32_t> indices;
    for (int row = 0; row <= GridRows; ++row) {
        for (int column = 0; column <= GridColumns; ++column) {
            const float u = GridLine(column, GridColumns, _hdr->Width());
            const float v = GridLine(row, GridRows, _hdr->Height());
            // Fractions from 0 to 1 become clip coordinates from -1 to 1, while the texture
            // coordinates keep the fractions.
            positions.push_back({2 * u - 1, 2 * v - 1, 0});
            uvs.push_back({u, v, 0, 0});
        }
    }
    const auto corner = [](int column, int row) {
        // Corners are stored row by row, one more per row than there are cells: with 4 columns,
        // column 1 of row 2 is corner 11.
        return static_cast<uint32_t>(row * (GridColumns + 1) + column);
    };
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const uint32_t a = corner(column, row), b = corner(column + 1, row);
            const uint32_t c = corner(column + 1, row + 1), d = corner(column, row + 1);
            // Both triangles share the diagonal from a to c and run counter-clockwise.
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    Platform::MeshStreams streams;
    streams.Positions = positions;
    streams.Channels[0] = uvs;
    return _grid.Upload(streams, indices, _error);
}

}  // namespace Ovalisk::Game
