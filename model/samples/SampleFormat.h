#pragma once
// The table of sample storage formats, in the order of the target-format
// list. Each row names a format and, once its kind is linked in, holds the
// factories that make its data objects. Float PCM is the model's own; the
// chip formats live in the generators library, which fills their rows at
// start-up (RegisterChipSampleFormats); until then those rows have no class.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class SampleData;

using SampleDataFactory = std::function<std::unique_ptr<SampleData>()>;
// Makes input (source) data holding the given encoded bytes.
using SampleDataBytesFactory = std::function<std::unique_ptr<SampleData>(std::vector<uint8_t>)>;

struct SampleFormatType {
    SampleDataFactory create;
    SampleDataBytesFactory createInputFromBytes;
    explicit operator bool() const { return static_cast<bool>(create); }
};

class SampleFormat {
public:
    static constexpr int32_t Count = 5;
    static constexpr HashName PcmFloat{"PcmFloat"};
    static constexpr HashName Pcm7Bit{"Pcm7Bit"};
    static constexpr HashName Dpcm1Bit{"Dpcm1Bit"};
    static constexpr HashName AdpcmA{"AdpcmA"};
    static constexpr HashName AdpcmB{"AdpcmB"};
    static constexpr std::array<HashName, Count> Names{PcmFloat, Pcm7Bit, Dpcm1Bit, AdpcmA, AdpcmB};

    static inline LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;

    // The class of a format; a hash not in the table throws CorruptedDataError.
    // The result is empty while the kind is not registered.
    static const SampleFormatType& GetTypeForName(HashName name);
    static int32_t GetIndexForName(HashName name);
    // A hash not in the table throws CorruptedDataError.
    static const LocalizedString& GetLocalizedNameForName(HashName name);

    // Fills a row; a hash not in the table throws std::invalid_argument.
    static void Register(HashName name, SampleFormatType type);

private:
    static std::array<SampleFormatType, Count>& Types();
    static int32_t RequireIndex(HashName name);
};

} // namespace ostra
