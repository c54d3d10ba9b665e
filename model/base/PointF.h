#pragma once
// Curve vertices and dynamics points use the program's one point type.
#include "render/types/PointF.h"
