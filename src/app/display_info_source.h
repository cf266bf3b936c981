#pragma once

#include "app/diagnostic_report.h"

// What the running drawing layer tells of the display for the report: the
// mode and depth, and under Direct3D what the software 3-D device offers.
DisplayInfo CollectDisplayInfo();
