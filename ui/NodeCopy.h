#pragma once

#include "platform/Node.h"

namespace Ovalisk::UI {

// Copies a UI subtree: the nodes with their names, activity and transforms, and the toolkit's
// passive components (rectangle, canvas group, clip, boxes, images, texts, vector drawings, hit
// areas, image records). Behaviours (buttons, toggles, chips, relays and the like) are not copied:
// a copy is a fresh picture that its owner wires up itself.
class NodeCopy {
public:
    // The copy, as the last child of `parent`; nullptr for no source or parent.
    static Platform::Node* Copy(const Platform::Node* source, Platform::Node* parent);
};

}  // namespace Ovalisk::UI
