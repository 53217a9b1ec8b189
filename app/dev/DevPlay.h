#pragma once

#include <optional>

namespace Ovalisk::Game {

class GameView;
class MatchStage;

// Plays the catalogue's levels straight away, with each level's computer opponents: a won level
// goes on to the next one (after the last, back to the first), a lost one is played again.
class DevPlay {
public:
    // levelIndex counts from 0.
    DevPlay(MatchStage& stage, int levelIndex);

    // Once per frame before the scene updates: starts the match the last one ended into.
    void Tick();

private:
    void Begin(int index);

    MatchStage& _stage;
    int _index;
    GameView* _view = nullptr;
    std::optional<int> _next;
};

}  // namespace Ovalisk::Game
