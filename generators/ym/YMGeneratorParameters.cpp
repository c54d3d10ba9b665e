#include "generators/ym/YMGeneratorParameters.h"

namespace ostra {

const LocalizedTexts YMGeneratorParameters::Texts{"YMGeneratorParameters", {{"OffLabel", &OffLabel}}};

YMGeneratorParameters::YMGeneratorParameters(int32_t setId) : ChipGeneratorParameters(setId) {}

const std::array<std::string, 9>& YMGeneratorParameters::SsgEnvelopeList()
{
    // Built on first use, after the language files are read, and kept: the
    // lists of the tables share it.
    static const std::array<std::string, 9> list = [] {
        std::array<std::string, 9> items;
        items[0] = OffLabel.Value();
        for (size_t i = 1; i < items.size(); ++i)
            items[i] = "vec:SsgEnv" + std::to_string(i - 1);
        return items;
    }();
    return list;
}

} // namespace ostra
