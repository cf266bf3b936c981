#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "data/database_tables.h"
#include "data/system_record.h"
#include "foundation/data_file.h"
#include "foundation/serial_record.h"

// Little-endian bytes of a record file, built by hand.
class ByteWriter {
public:
    ByteWriter& Int(int32_t value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    ByteWriter& Ints(std::initializer_list<int32_t> values) {
        for (int32_t value : values) Int(value);
        return *this;
    }
    ByteWriter& Repeat(int32_t value, int times) {
        for (int i = 0; i < times; ++i) Int(value);
        return *this;
    }
    ByteWriter& Double(double value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    ByteWriter& Text(const std::string& text) {
        Int(static_cast<int32_t>(text.size() + 1));
        if (!text.empty()) bytes_.append(text).push_back('\0');
        return *this;
    }
    ByteWriter& Raw(const std::string& bytes) {
        bytes_.append(bytes);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A record written with the member list of an older data version, as the
// authoring program of that version wrote it (lists appended by the caller).
template <class R>
class OldVersionWriter : public R {
public:
    void WriteStream(DataFile& file, int version) {
        this->RegisterMembers(version);
        file.WriteInt32(static_cast<int32_t>(this->m_Members.size()));
        for (const FieldDesc& field : this->m_Members) {
            file.WriteBytes(field.lpData, static_cast<size_t>(field.nSize) * field.nCount);
        }
        file.WriteInt32(static_cast<int32_t>(this->m_Strings.size()));
        for (std::string* text : this->m_Strings) {
            file.WriteInt32(static_cast<int32_t>(text->size() + 1));
            if (!text->empty()) file.WriteBytes(text->c_str(), text->size() + 1);
        }
        this->RegisterMembers(kDataVersion);
    }
    int BlockCount(int version) {
        this->RegisterMembers(version);
        int count = static_cast<int>(this->m_Members.size());
        this->RegisterMembers(kDataVersion);
        return count;
    }
    // FriendRecord only: the statistics, equipment and lists after the stream.
    void WriteUnitParts(DataFile& file) { this->SaveUnitParts(file); }
};

// A whole record file in memory: head, then what `write` puts.
template <class Write>
std::string FileBytes(int32_t version, Write write) {
    std::unique_ptr<DataFile> file = OpenDataWriteMemory();
    write(*file);
    std::string bytes = file->Bytes();
    std::memcpy(bytes.data(), &version, sizeof version);
    return bytes;
}

// The bytes that Save writes for a record, without the file head.
template <class R>
std::string SavedStream(R& record) {
    std::unique_ptr<DataFile> file = OpenDataWriteMemory();
    record.Save(*file);
    return file->Bytes().substr(4);
}

template <class R>
bool LoadFromBytes(R& record, const std::string& bytes) {
    std::unique_ptr<DataFile> file = OpenDataReadBytes(bytes);
    return file != nullptr && record.Load(*file);
}

// A temporary game folder that becomes the current one for its lifetime.
class TempGameFolder {
public:
    TempGameFolder();
    ~TempGameFolder();
    const std::filesystem::path& Path() const { return path_; }
    void WriteFile(const std::string& gamePath, const std::string& bytes);

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Small database tables built in code: two attributes, two skill and two item
// categories; land 0-1; skills 0-3 (3 a magic attack); items 0-4 (1 and 2
// weapons, 3 other equipment, 4 medicine); classes 0-2; allies 0-1. The party
// inventory is Inventory(), eight free slots.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CheckedVector<ItemSlot> inventory_;
    int32_t scoutPoints_ = 0;
};
