/*
 * Turns pixel arrays into uncompressed Windows bitmap files. Both writers check the array against
 * the dimensions, build the whole file in a string and write it in one go: first the heads, which
 * already carry the final sizes, then the colour table if there is one, then the rows. A false
 * result means bad dimensions, a size mismatch or a failed write.
 */
#include "bmp_writer.h"

#include <fstream>
#include <string>

namespace {

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first, and Put16 puts the low byte first, so 0x12345678 becomes 78 56 34 12 on any
// host.
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The two heads; the information head is the plain 40-byte form every reader knows.
std::string Heads(int width, int height, int bits, uint32_t tableBytes, uint32_t imageBytes) {
    std::string out;
    // Pixels begin after the heads and the table: at 54 + 1024 = 1078 for 8 bits, at 54 for 24.
    const uint32_t offset = 14 + 40 + tableBytes;
    out += "BM";
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A positive height marks the rows as bottom-up, which is why both writers count y downwards.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, bits == 8 ? 256 : 0);
    Put32(out, 0);
    return out;
}

bool WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode stops a byte of value 10 from becoming two on Windows. A path that cannot be
    // opened makes the write do nothing and the result false.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

bool WriteBmp8(const std::filesystem::path& path, int width, int height,
               const std::vector<uint8_t>& pixels, const BmpPalette& palette) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
        return false;
    // Rounds up to a multiple of four: width 5 gives 8, hence three zero bytes after each row.
    const int stride = (width + 3) & ~3;
    std::string out = Heads(width, height, 8, 256 * 4, static_cast<uint32_t>(stride) * height);
    for (const BmpColour& c : palette) {
        out.push_back(static_cast<char>(c.b));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.r));
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y) * width]), width);
        out.append(static_cast<size_t>(stride - width), '\0');
    }
    return WriteAll(path, out);
}

bool WriteBmp24(const std::filesystem::path& path, int width, int height,
                const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        return false;
    const int stride = (width * 3 + 3) & ~3;
    std::string out = Heads(width, height, 24, 0, static_cast<uint32_t>(stride) * height);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<char>(row[x * 3 + 2]));
            out.push_back(static_cast<char>(row[x * 3 + 1]));
            out.push_back(static_cast<char>(row[x * 3]));
        }
        out.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return WriteAll(path, out);
}
