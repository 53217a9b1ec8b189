/*
 * Stores each string in a file named after its escaped key, and replaces it by writing a temporary
 * file beside it and renaming that over the old one. Reading, writing and removing start from
 * PathOf, where an empty path means no usable folder and makes the operation fail. Get and Has
 * build on Read and fold a missing and a failing file into one negative answer. There is no lock,
 * and the temporary name depends only on the key, so writes to one key must not overlap.
 */
#include "platform/PreferenceStore.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Ovalisk::Platform {

namespace {

constexpr const char* OrgName = "Ovalisk";
constexpr const char* AppName = "Ovalisk";
constexpr const char* FileSuffix = ".pref";
constexpr const char* TempSuffix = ".tmp";

// Creates every missing folder of an absolute or relative path.
bool MakeFolders(const std::string& path) {
    // Starting at 1 skips the leading slash of an absolute path, and running up to size() includes
    // the last folder. For a/b/c, mkdir gets a, then a/b, then a/b/c.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the end result must be checked to
    // be a directory.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string SdlPrefFolder() {
    // SDL is asked once per process; a failure is remembered too, as an empty string.
    static std::string folder = [] {
        char* path = SDL_GetPrefPath(OrgName, AppName);
        if (path == nullptr) return std::string();
        std::string result = path;
        SDL_free(path);
        return result;
    }();
    return folder;
}

// Letters, digits, '_' and '-' stay as they are; every other byte becomes %XX, so any key maps to
// one plain file name and no key can reach outside the folder.
std::string EscapeKey(const std::string& key) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from becoming negative indexes into hex. A slash is
    // 0x2F and picks hex[2] and hex[15], so a/b becomes a%2Fb.
    for (unsigned char c : key) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    // write may take only part of the data, so the loop goes on from what was accepted; an
    // interrupted call is simply tried again.
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename inside the folder survive a power cut.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string PreferenceStore::Folder() {
    std::string folder;
    // Read afresh at each call, unlike the SDL folder. An empty value counts as unset, but a
    // folder that cannot be made gives an empty result with no fall back to SDL's.
    const char* env = std::getenv("OVALISK_DATA_DIR");
    if (env != nullptr && env[0] != '\0') {
        folder = env;
        if (folder.back() != '/') folder += '/';
        if (!MakeFolders(folder.substr(0, folder.size() - 1))) return {};
        return folder;
    }
    return SdlPrefFolder();
}

std::string PreferenceStore::PathOf(const std::string& key) {
    std::string folder = Folder();
    if (folder.empty()) return {};
    return folder + EscapeKey(key) + FileSuffix;
}

PreferenceStore::ReadResult PreferenceStore::Read(const std::string& key) {
    ReadResult result;
    std::string path = PathOf(key);
    if (path.empty()) {
        result.Status = ReadStatus::Failed;
        return result;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT means the key is absent; an error such as denied access must not look like
        // that.
        result.Status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            result.Status = ReadStatus::Failed;
            // Drops the part already read, so that it cannot pass for a whole value.
            result.Value.clear();
            return result;
        }
        if (n == 0) break;
        result.Value.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    result.Status = ReadStatus::Ok;
    return result;
}

std::optional<std::string> PreferenceStore::Get(const std::string& key) {
    ReadResult result = Read(key);
    if (result.Status != ReadStatus::Ok) return std::nullopt;
    return std::move(result.Value);
}

bool PreferenceStore::Set(const std::string& key, const std::string& value) {
    std::string path = PathOf(key);
    if (path.empty()) return false;
    // The temporary file sits in the same folder because a rename is atomic only within one file
    // system.
    std::string temp = path + TempSuffix;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    bool ok = WriteAll(fd, value) && fsync(fd) == 0;
    // close stands first so that the descriptor is released even when writing failed.
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(Folder());
    return true;
}

bool PreferenceStore::Remove(const std::string& key) {
    std::string path = PathOf(key);
    if (path.empty()) return false;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    SyncFolder(Folder());
    return true;
}

bool PreferenceStore::Has(const std::string& key) {
    // Reads the whole value, so the cost grows with its size and an unreadable file counts as
    // absent.
    return Read(key).Status == ReadStatus::Ok;
}

}  // namespace Ovalisk::Platform
