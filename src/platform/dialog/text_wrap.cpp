#include "platform/dialog/text_wrap.h"

#include "platform/glyph/glyph_renderer.h"

namespace platform {

namespace {

size_t CharLength(std::string_view text, size_t at) {
    return at + 1 < text.size() && IsSjisLeadByte(uint8_t(text[at])) ? 2 : 1;
}

// One piece the breaking works on: a two-byte character, a run of
// single-byte non-space characters (a word), or a run of spaces.
struct Piece {
    std::string_view text;
    enum Kind { kWide, kWord, kSpace } kind;
};

std::vector<Piece> Pieces(std::string_view line) {
    std::vector<Piece> pieces;
    size_t at = 0;
    while (at < line.size()) {
        size_t length = CharLength(line, at);
        if (length == 2) {
            pieces.push_back({line.substr(at, 2), Piece::kWide});
            at += 2;
            continue;
        }
        const bool space = line[at] == ' ' || line[at] == '\t';
        size_t end = at;
        while (end < line.size() && CharLength(line, end) == 1 &&
               (line[end] == ' ' || line[end] == '\t') == space) {
            ++end;
        }
        pieces.push_back({line.substr(at, end - at), space ? Piece::kSpace : Piece::kWord});
        at = end;
    }
    return pieces;
}

void WrapParagraph(std::string_view paragraph, int maxWidth, const TextWidthFn& width,
                   std::vector<std::string>& lines) {
    std::string line;
    bool lineHasText = false;
    bool wrapped = false;  // the line starts after a break made here
    auto finish = [&] {
        // Spaces where the line breaks are not drawn at its end.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        lines.push_back(line);
        line.clear();
        lineHasText = false;
        wrapped = true;
    };
    for (const Piece& piece : Pieces(paragraph)) {
        if (piece.kind == Piece::kSpace) {
            // A space never starts a wrapped line; at the start of a paragraph it stays.
            if (wrapped && !lineHasText) continue;
            line += piece.text;
            continue;
        }
        if (lineHasText && width(line + std::string(piece.text)) > maxWidth) finish();
        if (piece.kind == Piece::kWord && width(piece.text) > maxWidth) {
            // Too wide for any line: broken between its characters.
            for (char c : piece.text) {
                if (lineHasText && width(line + c) > maxWidth) finish();
                line += c;
                lineHasText = true;
            }
            continue;
        }
        line += piece.text;
        lineHasText = true;
    }
    finish();
}

}  // namespace

std::vector<std::string> WrapText(std::string_view sjis, int maxWidth, const TextWidthFn& width) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < sjis.size() && sjis[end] != '\n' && sjis[end] != '\r') {
            end += CharLength(sjis, end);
        }
        if (end > sjis.size()) end = sjis.size();
        WrapParagraph(sjis.substr(start, end - start), maxWidth, width, lines);
        if (end >= sjis.size()) break;
        start = end + 1;
        if (sjis[end] == '\r' && start < sjis.size() && sjis[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace platform
