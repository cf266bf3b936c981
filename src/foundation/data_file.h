#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// An open record file: a reader over the whole file's bytes, or a writer into
// a temporary file beside its target (renamed over it by CloseDataFile), or an
// in-memory stream for tests and fuzzing. Values are little-endian, unpadded.
class DataFile {
public:
    enum class Mode { kRead, kWriteFile, kWriteMemory };

    explicit DataFile(Mode mode);
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    // A file writer that was never closed successfully removes its temporary.
    ~DataFile();

    // Readers: false (and nothing consumed) when fewer bytes are left.
    bool ReadBytes(void* dst, size_t n);
    bool ReadInt32(int32_t& value);
    bool ReadDouble(double& value);
    // Reads a list count: false for a short file, a negative count, or more
    // elements of at least minElementBytes each than the rest of the file holds.
    // Every list count read from a file goes through here.
    bool ReadCount(int32_t& count, size_t minElementBytes);
    // Bytes left to read (0 for writers).
    size_t Remaining() const;

    // Writers: a failed write marks the file failed; CloseDataFile then reports it.
    void WriteBytes(const void* src, size_t n);
    void WriteInt32(int32_t value);
    void WriteDouble(double value);

    // A read ran short, or a write failed.
    bool Failed() const { return failed_; }
    bool IsWriter() const { return mode_ != Mode::kRead; }
    // Reader: the whole file. Memory writer: everything written so far.
    const std::string& Bytes() const { return bytes_; }

private:
    friend std::unique_ptr<DataFile> OpenDataRead(std::string_view gamePath);
    friend std::unique_ptr<DataFile> OpenDataReadBytes(std::string bytes);
    friend std::unique_ptr<DataFile> OpenDataWrite(std::string_view gamePath);
    friend bool CloseDataFile(std::unique_ptr<DataFile>& file);

    Mode mode_;
    bool failed_ = false;
    std::string bytes_;
    size_t pos_ = 0;
    std::FILE* file_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path temp_;
};

// Opens a record file (a game path; an empty path opens "err") and reads its
// int32 head into g_fileVersion. Null when it cannot be opened or is shorter
// than its head.
std::unique_ptr<DataFile> OpenDataRead(std::string_view gamePath);
// Creates a temporary file beside the game path (a fresh one, never through a
// link) and writes the head 442. Null when it cannot be created, or when the
// name is held by a link or by something that is no regular file.
std::unique_ptr<DataFile> OpenDataWrite(std::string_view gamePath);
// Closes the file and resets the pointer. A file writer is flushed, checked and
// renamed over its target; false on any failure, and the old file survives.
// A memory writer returns false when a write failed. Nothing for null (true).
bool CloseDataFile(std::unique_ptr<DataFile>& file);

// In-memory forms for tests and fuzzing: `bytes` is a whole record file (head
// included; the head goes to g_fileVersion), and the memory writer starts with
// the head 442, so Bytes() is exactly what the file would hold.
std::unique_ptr<DataFile> OpenDataReadBytes(std::string bytes);
std::unique_ptr<DataFile> OpenDataWriteMemory();
