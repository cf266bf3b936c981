#include "foundation/data_file.h"

#include <bit>
#include <cstring>
#include <system_error>

#include "foundation/serial_record.h"
#include "platform/game_path.h"
#include "platform/regular_file.h"

// Values are copied byte for byte between memory and file without swapping, so a big-endian build
// would misread them.
static_assert(std::endian::native == std::endian::little, "record files are little-endian");

DataFile::DataFile(Mode mode) : mode_(mode) {}

DataFile::~DataFile() {
    // CloseDataFile sets file_ to null, so this runs only for a writer dropped without being
    // closed; its target stays as it was.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
        platform::InvalidateGamePathCache();
    }
}

bool DataFile::ReadBytes(void* dst, size_t n) {
    // Comparing n with the bytes left, instead of pos_ + n with the size, cannot overflow.
    if (mode_ != Mode::kRead || n > Remaining()) {
        failed_ = true;
        return false;
    }
    // memcpy must not get a null pointer even for zero bytes, so an empty read skips it.
    if (n != 0) std::memcpy(dst, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool DataFile::ReadInt32(int32_t& value) {
    return ReadBytes(&value, sizeof value);
}

bool DataFile::ReadDouble(double& value) {
    return ReadBytes(&value, sizeof value);
}

bool DataFile::ReadCount(int32_t& count, size_t minElementBytes) {
    int32_t n = 0;
    if (!ReadInt32(n)) return false;
    // Every element takes at least one byte of the file.
    const size_t elementBytes = minElementBytes == 0 ? 1 : minElementBytes;
    // Dividing avoids an overflowing product: with 100 bytes left and 8-byte elements, 12 passes
    // and 13 fails. On failure count keeps its old value, but the int32 itself has been consumed.
    if (n < 0 || static_cast<size_t>(n) > Remaining() / elementBytes) {
        failed_ = true;
        return false;
    }
    count = n;
    return true;
}

size_t DataFile::Remaining() const {
    return mode_ == Mode::kRead ? bytes_.size() - pos_ : 0;
}

void DataFile::WriteBytes(const void* src, size_t n) {
    if (n == 0) return;
    switch (mode_) {
        case Mode::kRead:
            failed_ = true;
            break;
        case Mode::kWriteMemory:
            bytes_.append(static_cast<const char*>(src), n);
            break;
        case Mode::kWriteFile:
            if (!file_ || std::fwrite(src, 1, n, file_) != n) failed_ = true;
            break;
    }
}

void DataFile::WriteInt32(int32_t value) {
    WriteBytes(&value, sizeof value);
}

void DataFile::WriteDouble(double value) {
    WriteBytes(&value, sizeof value);
}

namespace {

// Takes the int32 head into g_fileVersion; false when the bytes are shorter.
bool ReadHead(DataFile& file) {
    int32_t version = 0;
    if (!file.ReadInt32(version)) return false;
    g_fileVersion = version;
    return true;
}

}  // namespace

std::unique_ptr<DataFile> OpenDataRead(std::string_view gamePath) {
    if (gamePath.empty()) gamePath = "err";
    std::FILE* f = platform::OpenGameFile(gamePath, "rb");
    if (!f) return nullptr;
    auto file = std::make_unique<DataFile>(DataFile::Mode::kRead);
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) file->bytes_.append(buffer, got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad || !ReadHead(*file)) return nullptr;
    return file;
}

std::unique_ptr<DataFile> OpenDataReadBytes(std::string bytes) {
    auto file = std::make_unique<DataFile>(DataFile::Mode::kRead);
    file->bytes_ = std::move(bytes);
    if (!ReadHead(*file)) return nullptr;
    return file;
}

std::unique_ptr<DataFile> OpenDataWrite(std::string_view gamePath) {
    auto target = platform::ResolveForWrite(gamePath);
    if (!target) return nullptr;
    // Only a regular file (or a name not yet there) is replaced: a link, a
    // FIFO or a folder at the name is left alone and the write fails.
    std::error_code ec;
    const auto targetStatus = std::filesystem::symlink_status(*target, ec);
    if (std::filesystem::exists(targetStatus) && !std::filesystem::is_regular_file(targetStatus))
        return nullptr;
    auto file = std::make_unique<DataFile>(DataFile::Mode::kWriteFile);
    file->target_ = *target;
    file->temp_ = *target;
    file->temp_ += ".qftmp";
    // The temporary is made afresh: one left by a save that was cut off (or a
    // link in its place, which goes without touching what it points to) is
    // removed first, and the new one is created only where nothing is.
    const auto tempStatus = std::filesystem::symlink_status(file->temp_, ec);
    if (std::filesystem::is_regular_file(tempStatus) || std::filesystem::is_symlink(tempStatus))
        std::filesystem::remove(file->temp_, ec);
    file->file_ = platform::OpenRegularFile(file->temp_, "wbx");
    if (!file->file_) return nullptr;
    file->WriteInt32(kDataVersion);
    return file;
}

std::unique_ptr<DataFile> OpenDataWriteMemory() {
    auto file = std::make_unique<DataFile>(DataFile::Mode::kWriteMemory);
    file->WriteInt32(kDataVersion);
    return file;
}

bool CloseDataFile(std::unique_ptr<DataFile>& file) {
    if (!file) return true;
    bool ok = !file->failed_;
    if (file->mode_ == DataFile::Mode::kWriteFile && file->file_) {
        // Buffered bytes may reach the disk only now, so a full disk can first show up in fflush
        // or fclose; the rename waits for both.
        if (std::fflush(file->file_) != 0) ok = false;
        if (std::fclose(file->file_) != 0) ok = false;
        file->file_ = nullptr;
        std::error_code ec;
        if (ok) {
            std::filesystem::rename(file->temp_, file->target_, ec);
            if (ec) ok = false;
        }
        // ok already holds the result, so ec can be reused and a failed removal changes nothing.
        if (!ok) std::filesystem::remove(file->temp_, ec);
        platform::InvalidateGamePathCache();
    }
    // A reader closes with true even after a short read; LoadFromFile takes its result from Load
    // instead.
    if (file->mode_ == DataFile::Mode::kRead) ok = true;
    file.reset();
    return ok;
}
