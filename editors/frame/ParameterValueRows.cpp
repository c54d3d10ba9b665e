/*
 * Turns an editor's height, zoom, scroll and margin into the span and offset that Row applies to
 * each value.
 */
#include "editors/frame/ParameterValueRows.h"

#include "model/parameters/ParameterInfo.h"

namespace ostra {

ParameterValueRows ParameterValueRows::For(const ParameterInfo& param, IParameterProvider* owner, int32_t height,
                                           int32_t scrollY, float zoomY, int32_t margin)
{
    ParameterValueRows rows;
    rows.gridMin = param.GetGridMinValue(owner);
    rows.range = param.GetGridRange(owner);
    // Zoom stretches only the rows between the margins: 220 high, margin 10, zoom 2 gives 400.
    rows.span = (height - 2.0 * margin) * double(zoomY);
    rows.offset = double(margin) - double(scrollY);
    return rows;
}

} // namespace ostra
