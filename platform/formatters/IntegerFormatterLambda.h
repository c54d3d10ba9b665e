#pragma once
// An integer value shown through caller-given functions (note names, list
// entries and the like).
#include <functional>

#include "platform/formatters/StringFormatter.h"

namespace ostra {

class IntegerFormatterLambda : public StringFormatter {
public:
    using IntegerToText = std::function<std::string(int)>;

    explicit IntegerFormatterLambda(IntegerToText display, IntegerToText edit = {})
        : display_(std::move(display)), edit_(std::move(edit))
    {
    }

    std::string Format(float value, StringFormatMode mode) const override;

private:
    IntegerToText display_;
    IntegerToText edit_;
};

} // namespace ostra
