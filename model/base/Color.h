#pragma once
// Model colours use the program's one colour type: the raw value holds red in
// the low byte (0xAABBGGRR); files and the clipboard store it as 0xAARRGGBB.
#include "render/types/Color.h"
