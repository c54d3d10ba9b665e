#pragma once
// Inline colour tags of text: "<", six hexadecimal digits rrggbb and one
// separator character set an opaque colour; ">" goes back to the text's own
// colour. A "<" without six digits and a separator after it is an ordinary
// character.
#include <string_view>

#include "render/types/Color.h"

namespace ostra::ColorTag {

inline constexpr size_t kLength = 8;

// True, with the tag's colour, when a whole tag starts at text[i].
bool Read(std::u32string_view text, size_t i, Color& color);

} // namespace ostra::ColorTag
