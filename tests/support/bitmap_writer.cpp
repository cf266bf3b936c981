/*
 * Builds a complete bitmap file in a byte vector and can write it to disk, so image tests need no
 * picture files. MakeBmp appends the two headers, the colour table and the pixel rows strictly in
 * file order through Put16 and Put32, so adding or moving a field shifts everything after it.
 */
#include "bitmap_writer.h"

#include <fstream>

namespace testing_support {

// Keeps only the low 16 bits, which Put32 relies on when it passes its whole value for the lower
// half.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}

std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
    // Rows are padded to a multiple of 4 bytes. A 24-bit row of 3 pixels has 72 bits: (72 + 31) /
    // 32 * 4 = 12 bytes, 3 of them padding.
    const size_t stride = (size_t(s.width) * size_t(s.bitCount) + 31) / 32 * 4;
    const uint32_t offBits = uint32_t(14 + 40 + 4 * s.palette.size());
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, uint32_t(offBits + stride * size_t(s.height)));
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, 40);
    Put32(b, uint32_t(s.width));
    // A negative height marks rows stored from the top down.
    Put32(b, uint32_t(s.topDown ? -s.height : s.height));
    Put16(b, 1);
    Put16(b, uint32_t(s.bitCount));
    Put32(b, 0);
    Put32(b, uint32_t(stride * size_t(s.height)));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(s.palette.size()));
    Put32(b, 0);
    for (uint32_t c : s.palette) Put32(b, c & 0xFFFFFF);
    for (int r = 0; r < s.height; ++r) {
        // For a bottom-up image of height 3, the first row written is y 2.
        const int y = s.topDown ? r : s.height - 1 - r;
        // Starts at zero because the 1 and 4 bit cases OR their pixels in, and the padding must be
        // zero too.
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            const uint32_t v = s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
            switch (s.bitCount) {
                case 1:
                    // The leftmost pixel goes into the highest bit; likewise at 4 bits, even x
                    // takes the high half of the byte.
                    row[size_t(x / 8)] |= uint8_t((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    row[size_t(x / 2)] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[size_t(x)] = uint8_t(v);
                    break;
                case 24:
                    row[size_t(x) * 3] = uint8_t(v);
                    row[size_t(x) * 3 + 1] = uint8_t(v >> 8);
                    row[size_t(x) * 3 + 2] = uint8_t(v >> 16);
                    break;
                case 32:
                    for (int k = 0; k < 4; ++k)
                        row[size_t(x) * 4 + size_t(k)] = uint8_t(v >> (8 * k));
                    break;
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The stream does not create folders, so missing ones are made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testing_support
