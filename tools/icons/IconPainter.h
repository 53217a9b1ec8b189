#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Paints one square RGBA icon from layers of anti-aliased shapes given by signed distance
// functions (pixels, negative inside), composited back to front.
class IconPainter {
public:
    struct Vec {
        float X = 0, Y = 0;
    };
    using Color = std::array<float, 4>;
    using Distance = std::function<float(Vec)>;
    using Shade = std::function<Color(Vec)>;

    explicit IconPainter(int size);

    int Size() const { return _size; }
    // Composites a shape over what is painted, in one colour or shaded per point.
    void Paint(const Distance& shape, Color color);
    void Paint(const Distance& shape, const Shade& shade);
    // RGBA8, top row first.
    std::vector<uint8_t> Pixels() const;

    static float Circle(Vec p, Vec c, float r);
    static float Box(Vec p, Vec c, Vec half, float radius);
    static float Segment(Vec p, Vec a, Vec b, float width);
    static float Polygon(Vec p, const std::vector<Vec>& points);
    static Color Mix(Color a, Color b, float t);

private:
    int _size;
    std::vector<Color> _px;
};

// The game's icon set: every name an icon is looked up by, and its picture.
struct IconDef {
    std::string Name;
    std::function<void(IconPainter&)> Paint;
};
const std::vector<IconDef>& GameIcons();
