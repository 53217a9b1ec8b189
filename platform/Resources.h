#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ovalisk::Platform {

// The game's resources, addressed by path without extension relative to the resources folder
// ("UI/menu" + ".json" -> resources/UI/menu.json). The folder is $OVALISK_RESOURCES if set, else
// resources/ next to the executable, else the source tree's resources/.
class Resources {
public:
    static std::filesystem::path Root();
    // Overrides the folder (a setting, a test); an empty path goes back to the lookup above.
    static void SetRoot(const std::filesystem::path& root);

    // The file for `path` + `extension` (extension with its dot), or nullopt with a message
    // naming the resource and the folder searched. Paths that are absolute or climb out of the
    // folder with ".." are refused.
    static std::optional<std::filesystem::path> Find(std::string_view path, std::string_view extension,
                                                     std::string& error);
    static std::optional<std::string> ReadText(std::string_view path, std::string_view extension,
                                               std::string& error);
    static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path, std::string_view extension,
                                                         std::string& error);
};

}  // namespace Ovalisk::Platform
