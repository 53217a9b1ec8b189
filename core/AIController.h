#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Event.h"
#include "core/Rng.h"

namespace Ovalisk::Core {

class Cell;
class Tentacle;
class World;

// A computer opponent. It plays one faction with the player's own two commands, growing tentacles
// and cutting them, and thinks only every second or so: first it reviews the tentacles it has out
// (pulling back lost causes, cutting winners into bursts), then it sends its fullest cells after
// the best-looking targets. Difficulty 0 to 3 sets how often it thinks, how much it orders at once,
// how choosy it is and which tactics it knows.
//
// It keeps no tentacle between calls: tentacles are looked up in the world at every think, so one
// that the world has removed in the meantime is never touched. Cells live as long as the world.
class AIController {
public:
    // Base seconds between thinks, and the score a new target must beat, by difficulty.
    static constexpr std::array<float, 4> Intervals = {3.0f, 2.3f, 1.6f, 1.2f};
    static constexpr std::array<float, 4> Thresholds = {0.4f, 0.0f, -0.4f, -0.6f};
    // Seconds between announcing a tentacle and ordering it, when announcing is on.
    static constexpr float Warn = 1.0f;

    // An announced order not yet carried out.
    struct Pending {
        Cell* Src;
        Cell* Dst;
        float T;  // seconds left
    };

    // difficulty is clamped to 0..3; seed 0 draws the generator's seed from the clock.
    AIController(World& world, int faction, int difficulty, int32_t seed);

    // Once per simulation sub-step, before the world's own step.
    void Update(float dt);

    const int Faction;
    const int Difficulty;

    float SlowK = 1;         // multiplier on the think interval; the eased version of a level raises it
    float FrozenFor = 0;     // while positive the controller only counts it down
    bool Telegraph = false;  // announce each new tentacle Warn seconds before ordering it

    // Raised with (source, target) when a tentacle is announced.
    Event<Cell&, Cell&> OnIntent;

    // Orders announced and not yet carried out, oldest first.
    const std::vector<Pending>& PendingOrders() const { return _pending; }

private:
    void Think();
    bool Act(Cell& src, Cell& dst);
    Cell* PickTarget(Cell& src);
    void ReviewTentacle(Tentacle& t);
    float IncomingAttack(const Cell& c) const;
    bool Targeted(const Cell& c) const;
    void Withdraw(Tentacle& t);
    void Strike(Tentacle& t);

    World& _w;
    Rng _rng;
    float _timer = 0;
    std::vector<Cell*> _mine;
    std::vector<Tentacle*> _own;
    std::vector<Pending> _pending;
    bool _dominant = false;
};

}  // namespace Ovalisk::Core
