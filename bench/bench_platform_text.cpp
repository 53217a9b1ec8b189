/*
 * Times three stages of drawing text: laying a string out, turning the layout into quads, and
 * producing glyphs not used before. Fonts come from the shared library through one helper, and
 * each layout result is passed on to the mesh builder. The paragraph benchmarks do one untimed
 * pass first, so that first-use work stays out of their figures, while the ideograph benchmark
 * times exactly that work.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/FontLibrary.h"
#include "platform/TextLayout.h"
#include "platform/TextMeshBuilder.h"

using namespace Ovalisk::Platform;

namespace {

const std::string Paragraph =
    "每个细胞都有自己的能量。从己方细胞拖向另一个细胞即可伸出触手，触手会把能量源源不断地输送过去；"
    "向敌方或中立细胞输送能量会削弱它，直到它改换阵营。划过自己的触手可以将其切断，切口之后的部分会"
    "化作一股冲击涌向目标。Level 12 · 3 ★ · 1,250 coins";

// Aborts on a font that cannot be loaded, so callers use the reference without a check.
Font& Face(const char* name) {
    std::string error;
    Font* font = FontLibrary::Shared().Get(name, error);
    if (font == nullptr) std::abort();
    return *font;
}

TextLayoutSettings Wrapped() {
    TextLayoutSettings s;
    s.FontSize = 32;
    s.Wrap = true;
    s.Rect = {0, 0, 900, 400};
    return s;
}

// A paragraph of a help card, its metrics already cached.
void BM_LayoutParagraph(benchmark::State& state) {
    Font& font = Face("Body");
    TextLayout::Lay(Paragraph, font, Wrapped());
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Lay(Paragraph, font, Wrapped()));
}
BENCHMARK(BM_LayoutParagraph);

void BM_BuildParagraphQuads(benchmark::State& state) {
    Font& font = Face("Body");
    const TextLayoutResult layout = TextLayout::Lay(Paragraph, font, Wrapped());
    TextEffect outline;
    outline.OutlineWidth = 0.2f;
    // The result is dropped; the call only gets first-use work for the outlined text done before
    // timing starts.
    TextMeshBuilder::Build(layout, font, TextColors::Solid({1, 1, 1, 1}), outline);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TextMeshBuilder::Build(layout, font, TextColors::Solid({1, 1, 1, 1}), outline));
    }
}
BENCHMARK(BM_BuildParagraphQuads);

// A cell's energy label changing every frame.
void BM_LayoutAndBuildNumber(benchmark::State& state) {
    Font& font = Face("Num");
    TextLayoutSettings s;
    s.FontSize = 60;
    // Centred on the origin: x runs from -120 to 120 and y from -42 to 42.
    s.Rect = {-120, -42, 240, 84};
    s.AlignH = TextAlignH::Center;
    s.AlignV = TextAlignV::Middle;
    int n = 0;
    for (auto _ : state) {
        // Labels run from 0 to 199 and start over, so the length varies from one to three digits.
        // Making the string is part of the measured time.
        const TextLayoutResult layout = TextLayout::Lay(std::to_string(n++ % 200), font, s);
        benchmark::DoNotOptimize(TextMeshBuilder::Build(layout, font, TextColors::Solid({1, 1, 1, 1})));
    }
}
BENCHMARK(BM_LayoutAndBuildNumber);

// First use of an ideograph: distance field rendered and packed into the atlas.
void BM_RenderNewIdeograph(benchmark::State& state, const char* face) {
    Font& font = Face(face);
    // Index 4 is the terminator in "Body" and the M in "BodyMedium", so a face name needs at least
    // four characters. The first starts at 0x4E00, the second 8000 code points later.
    char32_t next = 0x4E00 + (face[4] == 'M' ? 8000 : 0);
    for (auto _ : state) benchmark::DoNotOptimize(font.Glyph(next++));
    state.counters["atlas pages"] = font.Atlas().PageCount();
}
BENCHMARK_CAPTURE(BM_RenderNewIdeograph, Body, "Body")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderNewIdeograph, BodyMedium, "BodyMedium")->Unit(benchmark::kMillisecond);

}  // namespace
