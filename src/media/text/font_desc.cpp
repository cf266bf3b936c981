/*
 * Holds the three font styles; the last is larger and uncached.
 */
#include "media/text/font_desc.h"

FontDesc FontDescs[kFontCount] = {
    {"", 0, 16, 16, 16, 190, 2, 1, 189, 5, 2},
    {"", 0, 16, 16, 16, 191, 2, 1, 189, 5, 2},
    {"", 0, 30, 32, 32, 190, 2, 1, 189, 5, 0},
};
