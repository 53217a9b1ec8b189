/*
 * Turns a resource name and extension into a file under one root folder and reads it whole. Root
 * picks the folder anew on each lookup, so SetRoot takes effect at once. ReadText goes through
 * ReadBytes and ReadBytes through Find, so the containment check and the error messages apply to
 * all three.
 */
#include "platform/Resources.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Ovalisk::Platform {

namespace {

// A function-local static is built on first use, so SetRoot also works while other globals are
// still being initialised.
std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path NextToExecutable() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir = std::filesystem::path(base) / "resources";
    // SDL hands over ownership of the string; the path above has already copied it.
    SDL_free(base);
    return dir;
}

// A resource path must stay inside the resources folder.
bool IsContained(const std::filesystem::path& relative) {
    // has_root_name also catches a Windows path such as "C:file", which has a drive but is not
    // absolute.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    // Compares whole components: "a..b" passes, while "a/../b" is refused even though it would end
    // up inside.
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::filesystem::path Resources::Root() {
    if (!Override().empty()) return Override();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("OVALISK_RESOURCES"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path local = NextToExecutable();
    if (!local.empty() && std::filesystem::is_directory(local, ec)) return local;
    return OVALISK_RESOURCE_DIR;
}

void Resources::SetRoot(const std::filesystem::path& root) {
    Override() = root;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path, std::string_view extension,
                                                     std::string& error) {
    // The extension is appended as text, so a dot in the name survives: "menu.v2" + ".json" gives
    // "menu.v2.json".
    std::filesystem::path relative = std::filesystem::path(std::string(path) + std::string(extension));
    std::filesystem::path root = Root();
    if (!IsContained(relative)) {
        error = "resource \"" + std::string(path) + "\" is not a path inside the resources folder";
        return std::nullopt;
    }
    std::filesystem::path file = root / relative;
    std::error_code ec;
    // With the error_code overload, a failed lookup reads as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "missing resource \"" + std::string(path) + std::string(extension) + "\" (looked for " +
                file.string() + ")";
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension,
                                               std::string& error) {
    std::optional<std::vector<uint8_t>> bytes = ReadBytes(path, extension, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> Resources::ReadBytes(std::string_view path, std::string_view extension,
                                                         std::string& error) {
    std::optional<std::filesystem::path> file = Find(path, extension, error);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> bytes;
    // An empty file gives an empty vector, which is a success and distinct from nullopt.
    if (in.is_open()) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        error = "cannot read resource \"" + std::string(path) + std::string(extension) + "\" (" +
                file->string() + ")";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Ovalisk::Platform
