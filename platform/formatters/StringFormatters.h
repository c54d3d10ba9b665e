/*
 * Gives the program one named constant for each common way of showing a value. Callers can use any
 * of them through the StringFormatter interface, without knowing the concrete type.
 */
#pragma once
// The shared formatter instances; every formatter is stateless after
// construction, so one instance serves every parameter.
#include "platform/formatters/CentsFormatter.h"
#include "platform/formatters/CentsFractionFormatter.h"
#include "platform/formatters/FloatFormatter.h"
#include "platform/formatters/FrequencyFloatFormatter.h"
#include "platform/formatters/FrequencyFormatter.h"
#include "platform/formatters/GainFormatter.h"
#include "platform/formatters/PanFormatter.h"
#include "platform/formatters/PercentFormatter.h"
#include "platform/formatters/ResonanceFormatter.h"
#include "platform/formatters/SecondsFormatter.h"

namespace ostra {

struct StringFormatters {
    // The ostra:: prefix is needed because each of these first members has the name of its own
    // type, which it hides inside the struct.
    static const ostra::CentsFormatter CentsFormatter;
    static const ostra::CentsFractionFormatter CentsFractionFormatter;
    static const ostra::PercentFormatter PercentFormatter;
    static const ostra::PercentFormatter PercentFormatter1;
    static const ostra::PanFormatter PanFormatter;
    static const ostra::GainFormatter GainFormatter;
    // The two duration formatters read typed text alike and differ in how they show it.
    static const ostra::SecondsFormatter SecondsFormatter;
    static const ostra::SecondsFormatter SecondsCompactFormatter;
    static const ostra::FrequencyFormatter FrequencyFormatter;
    static const ostra::FrequencyMaxFormatter FrequencyMaxFormatter;
    static const ostra::FrequencyFloatFormatter FrequencyFloatFormatter;
    static const ostra::ResonanceFormatter ResonanceFormatter;
    static const ostra::FloatFormatter FloatFormatter0;
    static const ostra::FloatFormatter FloatFormatter1;
    static const ostra::FloatFormatter FloatFormatter2;
    static const ostra::FloatFormatter FloatFormatter3;
    // This one shows a value without a fixed count of decimals and does not round typed input.
    static const ostra::FloatFormatter FloatFormatterAuto;
};

} // namespace ostra
