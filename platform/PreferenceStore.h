#pragma once

#include <optional>
#include <string>

namespace Ovalisk::Platform {

// A key-value store of strings, one file per key in the user's data folder: the folder named by
// the environment variable OVALISK_DATA_DIR when it is set (tests, extra profiles), else SDL's
// per-user preference folder. Every Set is durable when it returns and atomic: a crash or a kill
// in the middle leaves the previous value or the new one, never a mix.
class PreferenceStore {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    struct ReadResult {
        ReadStatus Status = ReadStatus::Missing;
        std::string Value;
    };

    // The stored string, or nothing when the key is absent or unreadable.
    static std::optional<std::string> Get(const std::string& key);
    // Tells an absent key apart from one whose file exists but cannot be read.
    static ReadResult Read(const std::string& key);
    // Stores the value durably. False (and the old value kept) when any step fails.
    static bool Set(const std::string& key, const std::string& value);
    // Deletes the key. True when it is gone afterwards.
    static bool Remove(const std::string& key);
    static bool Has(const std::string& key);

    // The folder the values live in, with a trailing slash; empty when none can be found.
    static std::string Folder();
    // The file that holds a key (the key with unsafe characters escaped).
    static std::string PathOf(const std::string& key);
};

}  // namespace Ovalisk::Platform
