#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample_game {

// An 8-bit picture of palette numbers with the few drawing operations the sample art needs.
// Everything is clipped to the picture; a clip box narrows it further (one cell of a sheet).
class PixelCanvas {
public:
    PixelCanvas(int width, int height, uint8_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    uint8_t At(int x, int y) const;

    void SetClip(int x, int y, int w, int h);
    void ClearClip() { SetClip(0, 0, m_width, m_height); }

    void Set(int x, int y, uint8_t c);
    void FillRect(int x, int y, int w, int h, uint8_t c);
    void FrameRect(int x, int y, int w, int h, uint8_t c);
    void Line(int x0, int y0, int x1, int y1, uint8_t c, int thickness = 1);
    void FillEllipse(int cx, int cy, int rx, int ry, uint8_t c);
    void FillCircle(int cx, int cy, int r, uint8_t c) { FillEllipse(cx, cy, r, r, c); }
    void FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t c);
    // Text in the built-in 5 x 7 font, each font pixel drawn as sx x sy pixels, 6 x sx apart.
    void Text(int x, int y, std::string_view text, uint8_t c, int sx = 1, int sy = 1);
    static int TextWidth(std::string_view text, int sx = 1) {
        return static_cast<int>(text.size()) * 6 * sx - sx;
    }
    // Every pixel of colour `empty` inside the box that touches (4-neighbours, inside the box)
    // a pixel of another colour than `empty` and `outline` becomes `outline`.
    void Outline(int x, int y, int w, int h, uint8_t outline, uint8_t empty = 0);
    // Replaces colour `from` by `to` inside the box.
    void Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to);

private:
    bool Inside(int x, int y) const;

    int m_width, m_height;
    int m_clipX = 0, m_clipY = 0, m_clipW, m_clipH;
    std::vector<uint8_t> m_pixels;
};

}  // namespace sample_game
