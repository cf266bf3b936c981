#pragma once

// The window panel comes from the colour-effects layer.
#include "media/draw/dd_window.h"
