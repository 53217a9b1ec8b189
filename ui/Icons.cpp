/*
 * Hands out textures from a map that holds its own reference, so a loaded icon outlives its users.
 */
#include "ui/Icons.h"

namespace Ovalisk::UI {

namespace {

std::string& Error() {
    static std::string error;
    return error;
}

}  // namespace

std::map<std::string, std::shared_ptr<Platform::Texture>>& Icons::Cache() {
    static std::map<std::string, std::shared_ptr<Platform::Texture>> cache;
    return cache;
}

const std::string& Icons::LastError() {
    return Error();
}

std::shared_ptr<Platform::Texture> Icons::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end() && it->second) return it->second;
    std::shared_ptr<Platform::Texture> tex = Platform::Texture::Load("Icons/" + name, Error());
    // Assignment replaces the null entry an earlier failed load left behind; emplace would keep
    // it.
    cache[name] = tex;
    return tex;
}

}  // namespace Ovalisk::UI
