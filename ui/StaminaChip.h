#pragma once

#include <cstdint>
#include <optional>

#include "platform/Component.h"
#include "platform/UIText.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

// The header's stamina counter: the value over the bar's size, its colour, and the time to the
// next point (or the unlimited time left). Refreshes on every stamina change and four times a
// second, and bumps when the value changes.
class StaminaChip : public Platform::Component {
public:
    static constexpr Platform::Vec4 Normal{92 / 255.0f, 216 / 255.0f, 1.0f, 1.0f};
    static constexpr Platform::Vec4 Over{1.0f, 211 / 255.0f, 92 / 255.0f, 1.0f};
    static constexpr Platform::Vec4 Empty{1.0f, 90 / 255.0f, 110 / 255.0f, 1.0f};
    static constexpr float RefreshSeconds = 0.25f;

    Platform::UIText* Value = nullptr;
    Platform::UIText* Timer = nullptr;

    void Refresh(bool first);
    // Scale 1 + 0.12 sin(pi k) over 0.32 s.
    void Bump();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    int32_t _shown = -1;
    float _acc = 0;
    std::optional<uint32_t> _token;
};

}  // namespace Ovalisk::UI
