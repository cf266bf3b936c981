#pragma once

// The window panel of the colour-effects layer, used by Font::DrawWindow.
#include "media/draw/dd_window.h"
