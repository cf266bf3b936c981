#include "platform/game_path.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/regular_file.h"
#include "platform/text_codec.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// One part of a game path, in both spellings it may have on disk.
struct PathPart {
    std::string raw;   // the game's Shift-JIS bytes
    std::string utf8;  // decoded
};

// A folder's entry names, sorted, with the folder's modification time when
// they were read.
struct Listing {
    std::vector<std::string> names;
    fs::file_time_type modified;
};

struct PathCache {
    std::mutex mutex;
    fs::path folder;                          // empty: the current folder
    std::map<std::string, Listing> listings;  // host folder -> its entries
};

PathCache& Cache() {
    static PathCache* cache = new PathCache;
    return *cache;
}

bool IsSjisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsSjisTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive for ASCII letters. Safe on UTF-8: bytes of multi-byte
// characters are all 0x80 or above.
bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// Splits on '\' and '/' character by character, so that a trail byte 0x5C of
// a double-byte character (as in "ソ") never splits; this is the split of the
// decoded text. Resolves "." and ".." lexically; false when the path is
// absolute, names a drive, holds a NUL or climbs above the game folder.
bool SplitGamePath(std::string_view path, std::vector<PathPart>& parts) {
    parts.clear();
    if (path.empty()) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    if (path[0] == '\\' || path[0] == '/') return false;
    std::vector<std::string> raws;
    std::string current;
    auto finish = [&]() -> bool {
        if (current.empty() || current == ".") {
        } else if (current == "..") {
            if (raws.empty()) return false;
            raws.pop_back();
        } else {
            raws.push_back(current);
        }
        current.clear();
        return true;
    };
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (IsSjisLead(c) && i + 1 < path.size() &&
            IsSjisTrail(static_cast<unsigned char>(path[i + 1]))) {
            current += path[i];
            current += path[i + 1];
            ++i;
        } else if (c == '\\' || c == '/') {
            if (!finish()) return false;
        } else if (c == ':') {
            return false;  // "C:..." or a stream name
        } else {
            current += path[i];
        }
    }
    if (!finish()) return false;
    for (auto& raw : raws) parts.push_back({raw, SjisToUtf8(raw)});
    return true;
}

fs::path FolderLocked(PathCache& cache) {
    if (!cache.folder.empty()) return cache.folder;
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return ec ? fs::path(".") : current;
}

// With `refresh`, the folder is read again only when it changed since its
// listing was made, so repeated misses (a numbered-file search tries up to a
// thousand names) cost one status query each rather than a whole listing.
const std::vector<std::string>& ListingLocked(PathCache& cache, const fs::path& dir, bool refresh) {
    std::error_code ec;
    auto it = cache.listings.find(dir.native());
    if (it != cache.listings.end()) {
        if (!refresh) return it->second.names;
        const fs::file_time_type modified = fs::last_write_time(dir, ec);
        if (!ec && modified == it->second.modified) return it->second.names;
    }
    std::error_code timeEc;
    const fs::file_time_type modified = fs::last_write_time(dir, timeEc);
    std::vector<std::string> names;
    for (fs::directory_iterator entries(dir, ec), end; !ec && entries != end;
         entries.increment(ec)) {
        names.push_back(entries->path().filename().native());
    }
    std::sort(names.begin(), names.end());
    auto& slot = cache.listings[dir.native()];
    slot.names = std::move(names);
    slot.modified = timeEc ? fs::file_time_type::min() : modified;
    return slot.names;
}

// The entry of `dir` that `part` names: the UTF-8 name exactly, then ignoring
// ASCII case, then the raw Shift-JIS bytes. Empty when there is none.
std::string FindEntry(const std::vector<std::string>& names, const PathPart& part) {
    if (std::binary_search(names.begin(), names.end(), part.utf8)) return part.utf8;
    for (const auto& name : names) {
        if (EqualFolded(name, part.utf8)) return name;
    }
    if (std::binary_search(names.begin(), names.end(), part.raw)) return part.raw;
    return {};
}

std::string MatchLocked(PathCache& cache, const fs::path& dir, const PathPart& part) {
    std::string name = FindEntry(ListingLocked(cache, dir, false), part);
    if (name.empty()) {
        // The folder may have changed behind the cache: look once more.
        name = FindEntry(ListingLocked(cache, dir, true), part);
    }
    return name;
}

// Whether `host`, with its links resolved (as far as it exists), lies in
// `folder`, itself resolved: a link in the game folder may not lead out of it.
bool RealLocationInside(const fs::path& host, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(host, ec);
    if (ec) return false;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path relative = real.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

// Matches the parts under the game folder. With `forWrite`, the first part
// that is missing and all after it take their UTF-8 names.
std::optional<fs::path> Resolve(std::string_view gamePath, bool forWrite) {
    std::vector<PathPart> parts;
    if (!SplitGamePath(gamePath, parts)) return std::nullopt;
    if (forWrite && parts.empty()) return std::nullopt;
    PathCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    fs::path host = FolderLocked(cache);
    bool missing = false;
    for (const auto& part : parts) {
        std::string name;
        if (!missing) name = MatchLocked(cache, host, part);
        if (name.empty()) {
            if (!forWrite) return std::nullopt;
            missing = true;
            name = part.utf8;
        }
        host /= name;
    }
    if (!forWrite && !parts.empty()) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(host, ec))) {
            // Removed since it was listed.
            cache.listings.erase(host.parent_path().native());
            return std::nullopt;
        }
    }
    if (!parts.empty() && !RealLocationInside(host, FolderLocked(cache))) return std::nullopt;
    return host;
}

void ForgetListing(const fs::path& dir) {
    PathCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.listings.erase(dir.native());
}

}  // namespace

void SetGameFolder(const std::filesystem::path& folder) {
    PathCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    cache.folder = ec ? folder : absolute.lexically_normal();
    if (cache.folder.has_filename() == false && cache.folder.has_parent_path()) {
        cache.folder = cache.folder.parent_path();  // drop a trailing separator
    }
    cache.listings.clear();
}

std::filesystem::path GameFolder() {
    PathCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    return FolderLocked(cache);
}

std::optional<std::filesystem::path> ResolveExisting(std::string_view gamePath) {
    return Resolve(gamePath, false);
}

std::optional<std::filesystem::path> ResolveForWrite(std::string_view gamePath) {
    return Resolve(gamePath, true);
}

bool GamePathExists(std::string_view gamePath) {
    return ResolveExisting(gamePath).has_value();
}

bool CreateGameDirectory(std::string_view gamePath) {
    auto host = ResolveForWrite(gamePath);
    if (!host) return false;
    std::error_code ec;
    fs::create_directories(*host, ec);
    bool ok = !ec && fs::is_directory(*host, ec);
    InvalidateGamePathCache();
    return ok;
}

std::FILE* OpenGameFile(std::string_view gamePath, const char* mode) {
    if (mode == nullptr) return nullptr;
    bool reading = std::string_view(mode).find('r') != std::string_view::npos;
    auto host = reading ? ResolveExisting(gamePath) : ResolveForWrite(gamePath);
    if (!host) return nullptr;
    std::FILE* file = OpenRegularFile(*host, mode);
    if (file != nullptr && !reading) ForgetListing(host->parent_path());
    return file;
}

void InvalidateGamePathCache() {
    PathCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.listings.clear();
}

}  // namespace platform
