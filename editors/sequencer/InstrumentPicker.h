#pragma once
// How the sequencer asks which instrument a new instrument channel plays:
// an existing instrument or a generator kind for a new one. The answer
// comes back through the callback only when the user confirmed.
#include <functional>

#include "model/base/HashName.h"

namespace ostra {

class Instrument;
class Project;

struct InstrumentPickResult {
    Instrument* existingInstrument = nullptr;
    HashName generatorKind;
};

using InstrumentPicker =
    std::function<void(Project& project, bool withExistingInstruments, std::function<void(InstrumentPickResult)>)>;

} // namespace ostra
