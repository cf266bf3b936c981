#include "platform/text_codec.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

namespace {

// One conversion descriptor per thread and direction: iconv state is not shared.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd_;
    }

private:
    iconv_t cd_;
};

bool IsSjisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
bool IsSjisTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// Bytes taken by one bad character, so the rest decodes in step with the
// byte-wise reading of the game: a lead byte with a valid trail byte is one
// (unmapped) character, anything else one byte.
size_t SjisBadLength(const char* p, size_t left) {
    if (left >= 2 && IsSjisLead(static_cast<unsigned char>(p[0])) &&
        IsSjisTrail(static_cast<unsigned char>(p[1]))) {
        return 2;
    }
    return 1;
}

// Bytes taken by one UTF-8 sequence that could not be converted; 1 when it is malformed.
size_t Utf8BadLength(const char* p, size_t left) {
    unsigned char c = static_cast<unsigned char>(p[0]);
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    if (c >= 0xF5) n = 1;
    if (n > left) return 1;
    for (size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

using BadLength = size_t (*)(const char*, size_t);

std::string Convert(Converter& converter, std::string_view in, std::string_view replacement,
                    BadLength badLength) {
    std::string out;
    if (in.empty()) return out;
    if (!converter.Ok()) {
        // No code page 932 on this system: keep ASCII, replace the rest.
        for (char c : in) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else {
                out += replacement;
            }
        }
        return out;
    }
    iconv_t cd = converter.Get();
    out.resize(in.size() * 3 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    while (srcLeft > 0) {
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ (invalid or unmapped) or EINVAL (cut at the end): replace and go on.
        size_t skip = errno == EINVAL ? srcLeft : badLength(src, srcLeft);
        if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
        out.replace(used, replacement.size(), replacement);
        used += replacement.size();
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    thread_local Converter converter("UTF-8", "CP932");
    return Convert(converter, sjis, "\xEF\xBF\xBD", SjisBadLength);
}

std::string Utf8ToSjis(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return Convert(converter, utf8, "?", Utf8BadLength);
}

}  // namespace platform
