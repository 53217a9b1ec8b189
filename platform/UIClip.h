#pragma once

#include "platform/Component.h"

namespace Ovalisk::Platform {

// Clips the drawing and the touches of the node's descendants to the node's rectangle (as it
// lies on the canvas, as an axis-aligned box). Clips inside clips intersect. The node's own
// graphic is not clipped by it.
class UIClip : public Component {};

}  // namespace Ovalisk::Platform
