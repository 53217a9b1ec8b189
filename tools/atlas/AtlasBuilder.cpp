/*
 * Paints the whole atlas in the constructor and saves it on request. Shells fill a grid of
 * 256-pixel slots from the top, and the scales follow in one row of 128-pixel slots below. Each
 * painted slot is also recorded with its name and pixel position, and Description turns these
 * records into fractions of the image size for the JSON file. Picture and description therefore
 * come from the same data and cannot drift apart.
 */
#include "AtlasBuilder.h"

#include <stb_image_write.h>

#include <cstdio>
#include <fstream>

#include "ScalePainter.h"
#include "ShellPainter.h"

namespace Ovalisk::Atlas {

namespace {

struct Look {
    const char* Key;
    uint32_t Color;
};

// The faction looks: the player's four skins, red, orange and neutral.
constexpr Look Shells[] = {{"P", 0x5AFF82}, {"B", 0x46D2FF}, {"V", 0xBE6EFF}, {"S", 0xF2F4FF},
                           {"R", 0xFF4058}, {"O", 0xFFAA28}, {"N", 0x96A2B4}};
// W is white so that the rainbow skin and neutral can tint it.
constexpr Look Scales[] = {{"P", 0x5AFF82}, {"B", 0x46D2FF}, {"V", 0xBE6EFF},
                           {"R", 0xFF4058}, {"O", 0xFFAA28}, {"W", 0xF4F6FA}};
constexpr uint32_t MiniColor = 0x96A2B4;

// Seven looks in three tiers plus two minis make 23 shells, and rounding up gives (23 + 7) / 8 = 3
// rows. Keep this in step with Shells and PaintShells: a 25th shell would start a fourth row,
// where the scales lie.
constexpr int ShellCount = 7 * 3 + 2;
constexpr int ShellRows = (ShellCount + AtlasBuilder::Columns - 1) / AtlasBuilder::Columns;

// Nine significant digits are enough to restore a float exactly, so 0.76f is written as
// 0.75999999.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

// The image is 2048 pixels wide and 3 * 256 + 128 = 896 high.
AtlasBuilder::AtlasBuilder() : _canvas(Width, ShellRows * ShellSize + ScaleSize) {
    PaintShells();
    PaintScales(ShellRows * ShellSize);
}

void AtlasBuilder::PaintShells() {
    std::vector<std::pair<std::string, ShellStyle>> styles;
    uint32_t seed = 1;
    for (const Look& look : Shells) {
        for (int tier = 0; tier < 3; ++tier) {
            ShellStyle s;
            s.Color = FromHex(look.Color);
            s.Tier = tier;
            s.Pearl = std::string(look.Key) == "S";
            // Seeds follow the painting order, so inserting or moving a look changes the
            // organelles of the shells after it.
            s.Seed = seed++;
            styles.emplace_back(std::string(look.Key) + std::to_string(tier), s);
        }
    }
    for (int variant = 1; variant <= 2; ++variant) {
        ShellStyle s;
        s.Color = FromHex(MiniColor);
        s.Mini = variant;
        s.Seed = seed++;
        styles.emplace_back(variant == 1 ? "MA" : "MB", s);
    }
    for (size_t i = 0; i < styles.size(); ++i) {
        // Slots fill row by row: shell 10 (S1) goes to column 2 of row 1, at (512, 256).
        int x = static_cast<int>(i % Columns) * ShellSize;
        int y = static_cast<int>(i / Columns) * ShellSize;
        ShellPainter painter(styles[i].second, ShellSize);
        _canvas.Paint(x, y, ShellSize, styles[i].second.Color,
                      [&](float lx, float ly) { return painter.Shade(lx, ly); });
        _shells.push_back({styles[i].first, x, y, ShellSize});
    }
}

void AtlasBuilder::PaintScales(int top) {
    int x = 0;
    for (const Look& look : Scales) {
        ScalePainter painter(FromHex(look.Color), ScaleSize);
        _canvas.Paint(x, top, ScaleSize, FromHex(look.Color),
                      [&](float lx, float ly) { return painter.Shade(lx, ly); });
        _scales.push_back({look.Key, x, top, ScaleSize});
        x += ScaleSize;
    }
}

std::string AtlasBuilder::Entries(const std::vector<Placed>& list) const {
    // Doubles keep the divisions below from being integer ones. The first scale, at y = 768, gets
    // 768 / 896 = 0.857142857.
    const double w = _canvas.Width(), h = _canvas.Height();
    std::string out = "[\n";
    for (size_t i = 0; i < list.size(); ++i) {
        const Placed& p = list[i];
        out += "    {\"name\": \"" + p.Name + "\", \"r\": [" + Number(p.X / w) + ", " + Number(p.Y / h) +
               ", " + Number(p.Size / w) + ", " + Number(p.Size / h) + "]}";
        // JSON allows no comma after the last element.
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    return out + "  ]";
}

std::string AtlasBuilder::Description() const {
    std::string out = "{\n";
    out +=
        "  \"size\": [" + std::to_string(_canvas.Width()) + ", " + std::to_string(_canvas.Height()) + "],\n";
    out += "  \"shells\": " + Entries(_shells) + ",\n";
    out += "  \"scales\": " + Entries(_scales) + ",\n";
    out += "  \"ring\": " + Number(ShellPainter::Ring) + ",\n";
    out += "  \"scaleSpan\": " + Number(ScalePainter::Span) + ",\n";
    out += "  \"scaleLen\": " + Number(ScalePainter::Len) + ",\n";
    out += "  \"scaleTip\": [" + Number(ScalePainter::TipX) + ", " + Number(ScalePainter::TipY) + "]\n";
    return out + "}\n";
}

bool AtlasBuilder::Write(const std::filesystem::path& folder, std::string& error) const {
    std::filesystem::path png = folder / "CellAtlas.png";
    if (!stbi_write_png(png.string().c_str(), _canvas.Width(), _canvas.Height(), 4, _canvas.Pixels().data(),
                        _canvas.Width() * 4)) {
        error = "cannot write " + png.string();
        return false;
    }
    std::filesystem::path json = folder / "CellAtlas.json";
    // Binary mode keeps the line ends the same on every platform.
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << Description();
    // Closing flushes the buffer, so the check below also catches a write that fails only at the
    // end.
    out.close();
    if (!out) {
        error = "cannot write " + json.string();
        return false;
    }
    return true;
}

}  // namespace Ovalisk::Atlas
