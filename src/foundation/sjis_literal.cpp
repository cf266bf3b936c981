/*
 * Converts UTF-8 texts to Shift-JIS and caches the results in a map behind a mutex.
 */
#include "foundation/sjis_literal.h"

#include <mutex>
#include <unordered_map>

#include "platform/text_codec.h"

const std::string& SjisLiteral(const char* utf8) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(utf8);
    if (it == cache.end()) it = cache.emplace(utf8, platform::Utf8ToSjis(utf8)).first;
    // References to unordered_map elements survive rehashing and nothing is erased, so this one
    // outlives the lock.
    return it->second;
}
