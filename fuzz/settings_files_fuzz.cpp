// Bytes as System.ini and as the boot and window records.
#include "data/boot_record.h"
#include "data/ini_config.h"
#include "data/system_record.h"
#include "data/window_record.h"
#include "foundation/data_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // One default system record serves every run, as it is only read here.
    static const SystemRecord system;
    int32_t config[kIniConfigCount];
    // The array starts uninitialized, so the defaults must fill it before the ini bytes are
    // applied over them.
    ApplyIniDefaults(config, system.m_IniSettings);
    ReadSystemIniBytes(bytes, config, system.m_IniSettings);

    // Each record gets its own reader, so both start at the first byte.
    if (std::unique_ptr<DataFile> file = OpenDataReadBytes(bytes)) BootRecord().Load(*file);
    if (std::unique_ptr<DataFile> file = OpenDataReadBytes(bytes)) WindowRecord().Load(*file);
    return 0;
}
