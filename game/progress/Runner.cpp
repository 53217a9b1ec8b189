#include "game/progress/Runner.h"

#include <utility>

namespace Ovalisk::Game {

std::vector<Runner::Routine> Runner::_routines;
unsigned Runner::_generation = 0;

Runner::Routine::Routine(float seconds, std::function<void()> action)
    : _seconds(seconds), _action(std::move(action)) {}

bool Runner::Routine::Step(float frameSeconds) {
    _waited += frameSeconds;
    if (_waited < _seconds) return false;
    if (_action) _action();
    return true;
}

void Runner::After(float seconds, std::function<void()> action) {
    _routines.push_back(Co(seconds, std::move(action)));
}

Runner::Routine Runner::Co(float seconds, std::function<void()> action) {
    return Routine(seconds, std::move(action));
}

void Runner::Update(float frameSeconds) {
    // Step a detached batch: actions may start new routines (they join _routines and wait for the
    // next frame) or clear the runner (the rest of this batch is then dropped too).
    std::vector<Routine> batch = std::move(_routines);
    _routines.clear();
    const unsigned generation = _generation;
    std::vector<Routine> waiting;
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!batch[i].Step(frameSeconds)) waiting.push_back(std::move(batch[i]));
        if (_generation != generation) return;
    }
    waiting.insert(waiting.end(), std::make_move_iterator(_routines.begin()),
                   std::make_move_iterator(_routines.end()));
    _routines = std::move(waiting);
}

int Runner::Pending() {
    return static_cast<int>(_routines.size());
}

void Runner::Clear() {
    _routines.clear();
    ++_generation;
}

}  // namespace Ovalisk::Game
