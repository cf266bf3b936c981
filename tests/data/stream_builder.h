#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data_file.h"

// Builds record files byte by byte, so tests can state a file's exact layout
// (older versions included) independently of the record classes.
class StreamBuilder {
public:
    explicit StreamBuilder(int32_t version) { Int(version); }

    StreamBuilder& Int(int32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    StreamBuilder& Ints(std::initializer_list<int32_t> values) {
        for (int32_t value : values) Int(value);
        return *this;
    }
    StreamBuilder& Text(std::string_view text) {
        Int(static_cast<int32_t>(text.size() + 1));
        if (!text.empty()) {
            bytes.append(text);
            bytes.push_back('\0');
        }
        return *this;
    }
    // One record stream of single int32 blocks and texts.
    StreamBuilder& Record(std::initializer_list<int32_t> blocks,
                          std::initializer_list<std::string_view> texts = {}) {
        Int(static_cast<int32_t>(blocks.size()));
        Ints(blocks);
        Int(static_cast<int32_t>(texts.size()));
        for (std::string_view text : texts) Text(text);
        return *this;
    }

    StreamBuilder& Record(const std::vector<int32_t>& blocks,
                          const std::vector<std::string>& texts) {
        Int(static_cast<int32_t>(blocks.size()));
        for (int32_t value : blocks) Int(value);
        Int(static_cast<int32_t>(texts.size()));
        for (const std::string& text : texts) Text(text);
        return *this;
    }

    std::unique_ptr<DataFile> Reader() const { return OpenDataReadBytes(bytes); }

    std::string bytes;
};

// The bytes a record writes as a whole file (head 442 first).
template <class R>
std::string SavedBytes(R& record) {
    std::unique_ptr<DataFile> file = OpenDataWriteMemory();
    record.Save(*file);
    return file->Bytes();
}

// Loads a whole file held in memory into the record.
template <class R>
bool LoadBytes(R& record, const std::string& bytes) {
    std::unique_ptr<DataFile> file = OpenDataReadBytes(bytes);
    return file && record.Load(*file);
}
