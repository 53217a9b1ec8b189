#pragma once

#include "platform/Component.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

// The average colour of a design image, recorded when the design was made, so screens can tell
// images apart without reading pixels.
class ImageInfo : public Platform::Component {
public:
    Platform::Vec4 Avg{0, 0, 0, 1};
};

}  // namespace Ovalisk::UI
