#pragma once

namespace ostra {

// Navigate: a click navigates (arrow at the right end). Expand: a click opens
// or closes the panel below. Button: a plain button with centred content.
enum class AccordionButtonStyle : int { Navigate = 0, Expand = 1, Button = 2 };

} // namespace ostra
