#pragma once
// Which run-time state plays which generator kind. Kinds that upload
// samples, wave tables, operators or formulas register their state class
// here at start-up; every kind without an entry plays as the plain
// GeneratorState (the oscillators, the square and noise chip voices).
#include <cstdint>
#include <memory>

#include "model/base/HashName.h"

namespace ostra {

class Generator;
class GeneratorState;
class VoiceState;

class GeneratorStateKinds {
public:
    using Factory = std::unique_ptr<GeneratorState> (*)(VoiceState* voice, Generator* generator);

    // Registration happens before any player runs; afterwards the table is
    // only read. A second registration of a kind replaces the first.
    static void Register(HashName kind, Factory factory);
    // For the built-in states only: adds the kind unless it has a state.
    static void RegisterBuiltIn(HashName kind, Factory factory);
    // The state for the generator's kind, which creates its native
    // generator in the voice.
    static std::unique_ptr<GeneratorState> Create(VoiceState* voice, Generator* generator);
    static bool IsRegistered(HashName kind);
};

} // namespace ostra
