/*
 * Reports the shape material's error before that of the post-processing.
 */
#include "game/draw/DrawErrors.h"

#include "game/draw/PostProcess.h"
#include "game/draw/VectorBatch.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace Ovalisk::Game {

std::string DrawErrors::First(const Platform::Scene& scene) {
    if (!VectorBatch::MaterialError().empty()) return "shapes: " + VectorBatch::MaterialError();
    const Platform::Node* node = scene.Find(PostProcess::NodeName);
    // A scene without the node or the component simply has no post-processing error to report.
    const PostProcess* post = node != nullptr ? node->GetComponent<PostProcess>() : nullptr;
    if (post != nullptr && !post->Error().empty()) return "post-processing: " + post->Error();
    return "";
}

}  // namespace Ovalisk::Game
