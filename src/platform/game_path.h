#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Game paths are relative paths as the game writes them: Shift-JIS bytes with
// '\' (or '/') separators. They resolve under the game folder only: the text
// is decoded first and then split (the second byte of a Shift-JIS character
// may be 0x5C), each part is matched case-insensitively against the folder's
// entries (listings are cached), and raw-byte names are the fallback. Absolute
// paths and ".." that would leave the game folder are refused.
//
// "." and ".." are resolved on the text before anything is looked up, so
// "wave\..\bgm\a.mid" is "bgm\a.mid" and a ".." above the game folder is
// refused, whatever the folders are. Refused as well: an empty path, a leading
// separator, any ':' (drive letters, streams) and NUL bytes. Links that the
// user placed in the game folder are followed as long as they lead to a place
// inside it; a path whose real location is outside the game folder is refused. Among names that differ only in
// case the exact one wins. The cache follows changes made behind it: a name
// not in a cached listing rereads that folder once, and an entry that is gone
// is not reported.

// The folder the game runs in; the current folder until set.
void SetGameFolder(const std::filesystem::path& folder);
std::filesystem::path GameFolder();

// Host path of an existing entry; nullopt when absent or refused.
std::optional<std::filesystem::path> ResolveExisting(std::string_view gamePath);
// Host path at which to create or replace the entry: existing parts matched as
// above, missing ones under their UTF-8 names. nullopt when refused.
std::optional<std::filesystem::path> ResolveForWrite(std::string_view gamePath);
bool GamePathExists(std::string_view gamePath);
// Creates the folder (and missing parents) under the game folder.
bool CreateGameDirectory(std::string_view gamePath);
// fopen on a game path: modes with 'r' resolve an existing entry, others
// resolve for writing. Only a regular file is opened, and a write never goes
// through a link at the file's name (OpenRegularFile). nullptr when refused
// or it cannot be opened.
std::FILE* OpenGameFile(std::string_view gamePath, const char* mode);
// Drops the cached listings (after files were made or removed behind our back).
void InvalidateGamePathCache();

}  // namespace platform
