/*
 * Paints shapes, lines and text into one row-by-row array of palette bytes. Drawing ends in Set,
 * which drops pixels outside the clip box, so the shapes need no bounds checks of their own.
 * Reading goes through At, which knows only the picture's edges, so Outline and Recolour still see
 * pixels outside the clip box but leave them as they are. The clip box stays in force for later
 * calls until it is set again or cleared.
 */
#include "pixel_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "pixel_font.h"

namespace sample_game {

PixelCanvas::PixelCanvas(int width, int height, uint8_t fill)
    : m_width(width),
      m_height(height),
      m_clipW(width),
      m_clipH(height),
      m_pixels(static_cast<size_t>(width) * height, fill) {}

uint8_t PixelCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

// Cuts the box down to the picture, which keeps the index in Set within m_pixels. On a 100-wide
// picture, x -10 with w 30 gives 0 and 20; x 120 with w 10 gives 120 and -20, a negative width for
// which Inside accepts nothing.
void PixelCanvas::SetClip(int x, int y, int w, int h) {
    m_clipX = std::max(0, x);
    m_clipY = std::max(0, y);
    m_clipW = std::min(m_width, x + w) - m_clipX;
    m_clipH = std::min(m_height, y + h) - m_clipY;
}

bool PixelCanvas::Inside(int x, int y) const {
    return x >= m_clipX && y >= m_clipY && x < m_clipX + m_clipW && y < m_clipY + m_clipH;
}

void PixelCanvas::Set(int x, int y, uint8_t c) {
    if (Inside(x, y)) m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

void PixelCanvas::FillRect(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void PixelCanvas::FrameRect(int x, int y, int w, int h, uint8_t c) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void PixelCanvas::Line(int x0, int y0, int x1, int y1, uint8_t c, int thickness) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The square brush leans right and down for even sizes: thickness 2 covers offsets 0 to 1,
    // thickness 3 covers -1 to 1.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (;;) {
        for (int j = lo; j <= hi; ++j)
            for (int i = lo; i <= hi; ++i) Set(x0 + i, y0 + j, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the value taken before err changes, so one pass can step in x and y
        // together, which makes a diagonal move.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PixelCanvas::FillEllipse(int cx, int cy, int rx, int ry, uint8_t c) {
    if (rx < 0 || ry < 0) return;
    const long rx2 = std::max(1L, static_cast<long>(rx) * rx);
    const long ry2 = std::max(1L, static_cast<long>(ry) * ry);
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if (static_cast<long>(x) * x * ry2 + static_cast<long>(y) * y * rx2 <=
                rx2 * ry2 + (rx2 + ry2) / 4)
                Set(cx + x, cy + y, c);
}

void PixelCanvas::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t c) {
    const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    const int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return static_cast<long>(bx - ax) * (py - ay) - static_cast<long>(by - ay) * (px - ax);
    };
    const long area = edge(x0, y0, x1, y1, x2, y2);
    // Three points on one line enclose nothing to fill. The two strokes together already cover the
    // span of the third side.
    if (area == 0) {
        Line(x0, y0, x1, y1, c);
        Line(x1, y1, x2, y2, c);
        return;
    }
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            long w0 = edge(x1, y1, x2, y2, x, y), w1 = edge(x2, y2, x0, y0, x, y),
                 w2 = edge(x0, y0, x1, y1, x, y);
            // A negative area means the corners run the other way round; flipping the signs lets
            // one test serve both orders. Zero counts as inside, so pixels on the edges are
            // painted.
            if (area < 0) w0 = -w0, w1 = -w1, w2 = -w2;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) Set(x, y, c);
        }
}

void PixelCanvas::Text(int x, int y, std::string_view text, uint8_t c, int sx, int sy) {
    for (char ch : text) {
        const uint8_t* rows = PixelFontGlyph(ch);
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col)
                if (rows[r] & (0x10 >> col)) FillRect(x + col * sx, y + r * sy, sx, sy, c);
        x += 6 * sx;
    }
}

// Outline pixels do not count as solid, so calling this twice does not thicken the line.
void PixelCanvas::Outline(int x, int y, int w, int h, uint8_t outline, uint8_t empty) {
    std::vector<uint8_t> mark(static_cast<size_t>(w) * h, 0);
    auto solid = [&](int i, int j) {
        if (i < x || j < y || i >= x + w || j >= y + h) return false;
        const uint8_t v = At(i, j);
        return v != empty && v != outline;
    };
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (At(i, j) == empty &&
                (solid(i - 1, j) || solid(i + 1, j) || solid(i, j - 1) || solid(i, j + 1)))
                mark[static_cast<size_t>(j - y) * w + (i - x)] = 1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (mark[static_cast<size_t>(j) * w + i]) Set(x + i, y + j, outline);
}

void PixelCanvas::Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (At(i, j) == from) Set(i, j, to);
}

}  // namespace sample_game
