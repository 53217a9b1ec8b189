#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/UIText.h"

namespace Ovalisk::UI {

// The header's coin counter: shows the saved coins, counting to each new amount and bumping.
class CoinChip : public Platform::Component {
public:
    Platform::UIText* Value = nullptr;

protected:
    void Update(float dt) override;

private:
    int32_t _shown = -1;
};

}  // namespace Ovalisk::UI
