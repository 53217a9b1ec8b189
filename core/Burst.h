#pragma once

namespace Ovalisk::Core {

class Cell;

// The energy of a cut-off tentacle piece flying on to the piece's target. Bursts are owned by
// their World (pooled like tentacles) and removed at the end of the step in which they arrive.
class Burst {
public:
    Burst() = default;
    Burst(float x0, float y0, Cell* dst, int faction, float energy, float length);

    float X0 = 0.0f;  // start point: where the tentacle was cut
    float Y0 = 0.0f;
    float Energy = 0.0f;  // total energy carried
    float Length = 0.0f;  // distance to fly
    Cell* Dst = nullptr;
    int Faction = 0;
    float Travelled = 0.0f;
    float Delivered = 0.0f;  // handed over so far, in proportion to the distance flown
    float Age = 0.0f;
    bool Done = true;
    bool Friendly = false;  // the target was the burst's own at launch; for drawing
};

}  // namespace Ovalisk::Core
