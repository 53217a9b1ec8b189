#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace Ovalisk::Atlas {

// One look of a cell's membrane: its colour, how ornate it is and its special touches.
struct ShellStyle {
    Rgb Color;
    int Tier = 0;        // 0..2: thicker rim, more ridges and knobs
    bool Pearl = false;  // iridescent near-white rim with sparkles (the rainbow skin)
    int Mini = 0;        // 0 normal; 1 small cell with beaded rim; 2 small cell with lobed rim
    uint32_t Seed = 1;   // places the organelles
};

// The shell image of a cell: a translucent body that lets the liquid core show, a glossy
// membrane rim at Ring of the image width from the centre, organelles, highlights and a soft
// outer glow that fades out before the image's edge.
class ShellPainter {
public:
    // Rim radius as a fraction of the image width.
    static constexpr float Ring = 0.36f;

    ShellPainter(const ShellStyle& style, int size);

    // Premultiplied colour at (x, y) pixels from the image centre, y up.
    Px Shade(float x, float y) const;

private:
    struct Blob {
        float X, Y, R;
    };

    float RimBand() const;
    void Body(Px& px, float rho, float x, float y) const;
    void Organelles(Px& px, float x, float y) const;
    void Rim(Px& px, float rho, float phi) const;
    void Knobs(Px& px, float x, float y, float rho, float phi) const;
    void Highlights(Px& px, float rho, float phi, float x, float y) const;
    Rgb RimColor(float phi) const;

    ShellStyle _style;
    float _radius;  // rim radius in pixels
    float _extent;  // half the image side in pixels
    std::vector<Blob> _vesicles;
    std::vector<Blob> _sparkles;
    Blob _nucleus{};
};

}  // namespace Ovalisk::Atlas
