#include "app/dev/DevPlay.h"

#include <iostream>
#include <string>

#include "app/shell/MatchStage.h"
#include "core/Levels.h"
#include "game/match/GameView.h"
#include "platform/Node.h"

namespace Ovalisk::Game {

DevPlay::DevPlay(MatchStage& stage, int levelIndex) : _stage(stage), _index(levelIndex) {
    Begin(levelIndex);
}

void DevPlay::Tick() {
    if (!_next) return;
    const int next = *_next;
    _next.reset();
    Begin(next);
}

// The old view goes before the new one is made, as the shell does it.
void DevPlay::Begin(int index) {
    if (_view != nullptr) _view->GetNode()->Destroy();
    _index = index;
    const Core::LevelDef& level = Core::Levels::All()[static_cast<size_t>(index)];
    _view = GameView::Create(_stage.Field(), level, _stage.Camera(), false);
    _stage.GetWindow().SetTitle("Ovalisk - " + std::to_string(index + 1) + " " + level.Name);
    std::cout << "level " << index + 1 << " (" << level.Name << ")" << std::endl;
    _view->OnEnded.Subscribe([this](int result, float time) {
        std::cout << "level " << _index + 1 << (result > 0 ? " won" : " lost") << " after " << time << " s"
                  << std::endl;
        // Not from inside the view's own update: the switch happens at the start of the next frame.
        _next = result > 0 ? (_index + 1) % Core::Levels::Count : _index;
    });
}

}  // namespace Ovalisk::Game
