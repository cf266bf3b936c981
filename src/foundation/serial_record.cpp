/*
 * Streams records through two tables, of numeric blocks and of texts, that point into the record's
 * own members. Loading, saving, clearing and copying first call RegisterMembers to rebuild the
 * tables and then walk them in order, so the order of registration is the file format. Loading
 * uses the layout of g_fileVersion, which opening a file sets; the other operations use 442.
 * LoadNumberedFile builds on the file functions and undoes failed tries with an in-memory
 * snapshot.
 */
#include "foundation/serial_record.h"

#include <algorithm>
#include <cstring>

#include "foundation/text_helpers.h"
#include "platform/game_path.h"

// Shared by the whole process: opening another file between OpenDataRead and Load changes the
// layout Load expects.
int32_t g_fileVersion = kDataVersion;
SaveIntsHook g_SaveIntsHook = nullptr;

void WriteHookedInts(DataFile& file, const int32_t* values, int32_t count) {
    if (g_SaveIntsHook == nullptr || count <= 0) {
        for (int32_t i = 0; i < count; ++i) file.WriteInt32(values[i]);
        return;
    }
    // The values belong to the caller and are const, so the hook works on a copy and only the
    // written numbers change.
    CheckedVector<int32_t> copy(values, values + count);
    g_SaveIntsHook(copy.data(), count);
    for (int32_t value : copy) file.WriteInt32(value);
}

namespace {

// Leaves the tables registered with 442 however a load ends.
class RegisterCurrentOnExit {
public:
    explicit RegisterCurrentOnExit(SerialRecord& record) : record_(record) {}
    ~RegisterCurrentOnExit() {
        // After loading a 442 file the tables are already current and need no rebuild.
        if (g_fileVersion != kDataVersion) record_.RegisterMembers(kDataVersion);
    }

private:
    SerialRecord& record_;
};

size_t BlockBytes(const FieldDesc& field) {
    // A negative size or count would turn into a huge size_t, so such a block counts as empty.
    if (field.nSize <= 0 || field.nCount <= 0) return 0;
    return static_cast<size_t>(field.nSize) * static_cast<size_t>(field.nCount);
}

}  // namespace

// An override has to clear the tables too, or entries would pile up with each rebuild.
void SerialRecord::RegisterMembers(int nVersion) {
    ClearMembers();
}

void SerialRecord::ClearMembers() {
    m_Members.clear();
    m_Strings.clear();
}

void SerialRecord::RegisterInts(int32_t* p, int n) {
    m_Members.push_back({p, 4, n});
}

void SerialRecord::RegisterDoubles(double* p, int n) {
    m_Members.push_back({p, 8, n});
}

void SerialRecord::RegisterStrings(std::string* first, int n) {
    for (int i = 0; i < n; ++i) m_Strings.push_back(first + i);
}

void SerialRecord::Clear() {
    RegisterMembers(kDataVersion);
    for (const FieldDesc& field : m_Members) std::memset(field.lpData, 0, BlockBytes(field));
    for (std::string* text : m_Strings) text->clear();
}

void SerialRecord::CopyFrom(SerialRecord& other) {
    RegisterMembers(kDataVersion);
    other.RegisterMembers(kDataVersion);
    // Both tables were built for the same version, so entry i is the same member in both records;
    // the smaller count limits the loop.
    const size_t blocks = std::min(m_Members.size(), other.m_Members.size());
    for (size_t i = 0; i < blocks; ++i) {
        const size_t n = std::min(BlockBytes(m_Members[i]), BlockBytes(other.m_Members[i]));
        // memmove, unlike memcpy, allows other to be this very record.
        std::memmove(m_Members[i].lpData, other.m_Members[i].lpData, n);
    }
    const size_t texts = std::min(m_Strings.size(), other.m_Strings.size());
    for (size_t i = 0; i < texts; ++i) *m_Strings[i] = *other.m_Strings[i];
}

bool SerialRecord::Load(DataFile& file) {
    RegisterCurrentOnExit restore(*this);
    RegisterMembers(g_fileVersion);
    int32_t blocks = 0;
    if (!file.ReadInt32(blocks)) return false;
    // A file may hold fewer blocks than are registered, and the later members then keep their
    // values; extra blocks have no place to go.
    if (blocks > static_cast<int32_t>(m_Members.size())) return false;
    for (int32_t i = 0; i < blocks; ++i) {
        const FieldDesc& field = m_Members[i];
        const size_t n = BlockBytes(field);
        if (n > file.Remaining()) return false;
        file.ReadBytes(field.lpData, n);
    }
    return LoadStrings(file);
}

bool SerialRecord::LoadStrings(DataFile& file) {
    // Registering again lets LoadStrings be called on its own; after Load it rebuilds the same
    // tables.
    RegisterMembers(g_fileVersion);
    int32_t texts = 0;
    if (!file.ReadInt32(texts)) return false;
    if (texts > static_cast<int32_t>(m_Strings.size())) return false;
    std::string bytes;
    for (int32_t i = 0; i < texts; ++i) {
        int32_t length = 0;
        if (!file.ReadInt32(length) || length < 1) return false;
        // The length includes the NUL, so 1 means an empty text with no bytes behind it, while
        // "abc" is stored as 4 and four bytes.
        if (length == 1) {
            m_Strings[i]->clear();
            continue;
        }
        // The length is checked against the file before anything is allocated.
        if (static_cast<size_t>(length) > file.Remaining()) return false;
        bytes.resize(static_cast<size_t>(length));
        file.ReadBytes(bytes.data(), bytes.size());
        // The text ends at its first NUL, but all its bytes are consumed: a length of 6 holding
        // AB, a NUL and three more bytes gives AB.
        const size_t nul = bytes.find('\0');
        if (nul == std::string::npos) return false;
        m_Strings[i]->assign(bytes, 0, nul);
    }
    return true;
}

void SerialRecord::Save(DataFile& file) {
    RegisterMembers(kDataVersion);
    file.WriteInt32(static_cast<int32_t>(m_Members.size()));
    for (const FieldDesc& field : m_Members) {
        // The hook gets the record's own members here, so a value it changes also changes in the
        // record.
        if (g_SaveIntsHook != nullptr && field.nSize == 4 && field.nCount > 0)
            g_SaveIntsHook(static_cast<int32_t*>(field.lpData), field.nCount);
        file.WriteBytes(field.lpData, BlockBytes(field));
    }
    SaveStrings(file);
}

void SerialRecord::SaveStrings(DataFile& file) {
    RegisterMembers(kDataVersion);
    file.WriteInt32(static_cast<int32_t>(m_Strings.size()));
    for (std::string* text : m_Strings) {
        // A text ends at its first NUL, in the file and in the record.
        const size_t nul = text->find('\0');
        if (nul != std::string::npos) text->resize(nul);
        file.WriteInt32(static_cast<int32_t>(text->size() + 1));
        if (!text->empty()) file.WriteBytes(text->c_str(), text->size() + 1);
    }
}

bool SerialRecord::LoadFromFile(std::string_view path, bool bStripCR) {
    std::unique_ptr<DataFile> file = OpenDataRead(path);
    if (!file) return false;
    const bool ok = Load(*file);
    // This runs after a failed load as well, on whatever texts the record then holds.
    if (bStripCR) StripCR();
    CloseDataFile(file);
    return ok;
}

bool SerialRecord::SaveToFile(std::string_view path) {
    std::unique_ptr<DataFile> file = OpenDataWrite(path);
    if (!file) return false;
    Save(*file);
    // Save returns nothing; failed writes are remembered in the file and reach the caller through
    // the close.
    return CloseDataFile(file);
}

void SerialRecord::StripCR() {
    RegisterMembers(kDataVersion);
    for (std::string* text : m_Strings) std::erase(*text, '\r');
}

bool SerialRecord::LoadNumberedFile(std::string_view name, std::string_view ext, bool bStripCR) {
    std::string base;
    const std::string extension(ext);
    ReplaceExtension(base, name, extension.c_str());

    // A candidate that fails half-way must not leave its values for the next
    // one: the record as it was is kept as a stream and restored after a failure.
    std::string before;
    auto restore = [&] {
        // Opening the snapshot sets g_fileVersion to the snapshot's own head, so the earlier value
        // is kept and put back.
        const int32_t version = g_fileVersion;
        if (std::unique_ptr<DataFile> saved = OpenDataReadBytes(before)) Load(*saved);
        g_fileVersion = version;
    };

    std::string candidate;
    for (int number = 999; number >= 0; --number) {
        // The digits are split to keep leading zeros: 42 gives "_042" and 7 gives "_007".
        FormatString(candidate, "%s_%d%d%d", base.c_str(), number / 100, number / 10 % 10,
                     number % 10);
        if (!platform::GamePathExists(candidate)) continue;
        // The snapshot is made once, at the first candidate that exists. It holds at least its
        // 4-byte head, so an empty string means it has not been taken.
        if (before.empty()) {
            std::unique_ptr<DataFile> snapshot = OpenDataWriteMemory();
            // Save and Load are virtual, so whatever a derived class streams in its overrides is
            // kept and restored too.
            Save(*snapshot);
            before = snapshot->Bytes();
        }
        if (LoadFromFile(candidate, bStripCR)) return true;
        restore();
    }
    return false;
}
