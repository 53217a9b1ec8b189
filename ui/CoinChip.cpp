/*
 * Polls the saved coins on each update: the first amount is written at once, later changes start a
 * count and a size bump.
 */
#include "ui/CoinChip.h"

#include <cmath>
#include <numbers>

#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "ui/Anim.h"

namespace Ovalisk::UI {

void CoinChip::Update(float) {
    const int32_t c = Game::Save::Data().coins;
    if (_shown < 0) {
        if (!Value) return;
        Value->SetText(Anim::Thousands(c));
        _shown = c;
        return;
    }
    if (c == _shown) return;
    Anim::Count(Value, _shown, c, 0.5f);
    Platform::NodeRef ref = GetNode()->Ref();
    Anim::To(
        GetNode(), 0.32f,
        [ref](float k) {
            if (Platform::Node* n = ref.Get()) {
                // Grows from 1 to 1.1 at k = 0.5 and returns to 1.
                float s = 1 + 0.1f * std::sin(std::numbers::pi_v<float> * k);
                n->LocalScale = {s, s, s};
            }
        },
        &Ease::Linear);
    // Set before the count ends, so the next update does not start it again.
    _shown = c;
}

}  // namespace Ovalisk::UI
