/*
 * Keeps the table from generator kind to the factory of its state, and creates states from it.
 * Lookups install the built-in kinds first, whereas the two registering methods touch the table
 * directly. The table has no lock, so registration has to be over before lookups run on other
 * threads.
 */
#include "engine/states/GeneratorStateKinds.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/kinds/BuiltInGeneratorStates.h"
#include "engine/states/GeneratorState.h"
#include "model/instruments/Generator.h"

namespace ostra {

namespace {

std::vector<std::pair<HashName, GeneratorStateKinds::Factory>>& Table()
{
    // A local static exists from its first use, so start-up code in any source file can register
    // before main.
    static std::vector<std::pair<HashName, GeneratorStateKinds::Factory>> table;
    return table;
}

// The built-in states go in the first time the table is read; they never
// replace a state registered before that.
void EnsureBuiltIns()
{
    // The static's initialiser runs the installation once. Nothing it calls may go through Find or
    // IsRegistered, which would enter this initialisation again.
    static const bool installed = (InstallBuiltInGeneratorStates(), true);
    (void)installed;
}

GeneratorStateKinds::Factory Find(HashName kind)
{
    EnsureBuiltIns();
    const auto& table = Table();
    auto found = std::find_if(table.begin(), table.end(), [kind](const auto& entry) { return entry.first == kind; });
    return found == table.end() ? nullptr : found->second;
}

} // namespace

void GeneratorStateKinds::RegisterBuiltIn(HashName kind, Factory factory)
{
    // An entry that is already there wins, whichever order start-up takes.
    if (!std::any_of(Table().begin(), Table().end(), [kind](const auto& entry) { return entry.first == kind; }))
        Table().emplace_back(kind, factory);
}

void GeneratorStateKinds::Register(HashName kind, Factory factory)
{
    auto& table = Table();
    auto found = std::find_if(table.begin(), table.end(), [kind](const auto& entry) { return entry.first == kind; });
    if (found != table.end())
        found->second = factory;
    else
        table.emplace_back(kind, factory);
}

bool GeneratorStateKinds::IsRegistered(HashName kind)
{
    return Find(kind) != nullptr;
}

std::unique_ptr<GeneratorState> GeneratorStateKinds::Create(VoiceState* voice, Generator* generator)
{
    // A kind without a factory falls through to the plain state.
    if (Factory factory = Find(generator->TypeName()))
        return factory(voice, generator);
    return std::make_unique<GeneratorState>(voice, generator);
}

} // namespace ostra
