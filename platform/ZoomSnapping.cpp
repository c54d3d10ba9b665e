/*
 * Reads the mouse-wheel speed setting anew on each call and turns it into the zoom step, so a
 * changed setting applies from the next floor, ceiling or snap.
 */
#include "platform/ZoomSnapping.h"

#include <cstddef>

#include "platform/MouseWheelZoomSpeed.h"
#include "platform/Utils.h"
#include "platform/settings/Settings.h"

namespace ostra {
namespace {

float ZoomStep() { return MouseWheelZoomSpeed::Factor(Settings::MouseWheelSpeed); }

} // namespace

float FloorZoomToFactor(float zoom) { return Utils::FloorZoomToFactor(zoom, ZoomStep()); }
float CeilZoomToFactor(float zoom) { return Utils::CeilZoomToFactor(zoom, ZoomStep()); }
float SnapZoomToFactor(float zoom) { return Utils::SnapZoomToFactor(zoom, ZoomStep()); }

} // namespace ostra
