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
    // A record file: the data version first.
    explicit StreamBuilder(int32_t version) { Int(version); }
    // Bytes without a file head (a part of a file).
    StreamBuilder() = default;

    StreamBuilder& Int(int32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    StreamBuilder& Ints(std::initializer_list<int32_t> values) {
        for (int32_t value : values) Int(value);
        return *this;
    }
    StreamBuilder& Double(double value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    StreamBuilder& Raw(std::string_view part) {
        bytes.append(part);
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

// One record stream gathered block by block: the block count is known only
// at the end, so the blocks and texts are kept until `AppendTo`.
class RecordBytes {
public:
    RecordBytes& Int(int32_t value) {
        ++blocks_;
        body_.Int(value);
        return *this;
    }
    // An array member: one block of several int32 values.
    RecordBytes& Ints(std::initializer_list<int32_t> values) {
        ++blocks_;
        body_.Ints(values);
        return *this;
    }
    RecordBytes& Ints(const int32_t (&values)[9]) {
        ++blocks_;
        for (int32_t value : values) body_.Int(value);
        return *this;
    }
    RecordBytes& Double(double value) {
        ++blocks_;
        body_.Double(value);
        return *this;
    }
    RecordBytes& Doubles(std::initializer_list<double> values) {
        ++blocks_;
        for (double value : values) body_.Double(value);
        return *this;
    }
    RecordBytes& Text(std::string_view text) {
        texts_.emplace_back(text);
        return *this;
    }
    int Blocks() const { return blocks_; }
    void AppendTo(StreamBuilder& out) const {
        out.Int(blocks_).Raw(body_.bytes).Int(static_cast<int32_t>(texts_.size()));
        for (const std::string& text : texts_) out.Text(text);
    }

private:
    int blocks_ = 0;
    StreamBuilder body_;
    std::vector<std::string> texts_;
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
