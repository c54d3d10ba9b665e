#pragma once
// Zoom snapping with the step of the user's mouse-wheel speed setting.
namespace ostra {

float FloorZoomToFactor(float zoom);
float CeilZoomToFactor(float zoom);
float SnapZoomToFactor(float zoom);

} // namespace ostra
