/*
 * Keeps one settings object per editor kind and checks that the kind table is complete.
 * EditorSettingsDeclaration objects append their type and name to a shared list; Build creates the
 * instances from the table it is given, then looks up each declared type among them. It must
 * therefore run after the declarations have been made, as it sees only those already listed.
 */
#include "platform/settings/EditorSettingsRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/editorsettings/AdsrEnvelopeEditorSettings.h"
#include "platform/editorsettings/AutomationEditorSettings.h"
#include "platform/editorsettings/CurveEnvelopeEditorSettings.h"
#include "platform/editorsettings/OstraContainerSettings.h"
#include "platform/editorsettings/PianoRollSettings.h"
#include "platform/editorsettings/SampleEditorSettings.h"
#include "platform/editorsettings/SampleMapEditorSettings.h"
#include "platform/editorsettings/SequenceEnvelopeEditorSettings.h"
#include "platform/editorsettings/SequencerSettings.h"
#include "platform/editorsettings/WaveTableSetEditorSettings.h"

namespace ostra {
namespace {

template <typename T>
EditorSettingsKind Kind(const char* name)
{
    // Taking the key and the factory from one T keeps the lookup type and the created object in
    // step.
    return {name, typeid(T), [] { return std::make_unique<T>(); }};
}

std::vector<std::pair<std::type_index, const char*>>& Declarations()
{
    // A function-local static is created on first use, so declarations made during static
    // initialization in other source files find it ready whatever their order.
    static std::vector<std::pair<std::type_index, const char*>> declarations;
    return declarations;
}

} // namespace

EditorSettingsDeclaration::EditorSettingsDeclaration(std::type_index type, const char* name)
{
    Declarations().emplace_back(type, name);
}

const std::vector<std::pair<std::type_index, const char*>>& EditorSettingsDeclaration::All() { return Declarations(); }

std::span<const EditorSettingsKind> EditorSettingsKinds()
{
    // The returned span does not own the array, which is why the table is static.
    static const EditorSettingsKind kinds[] = {
        Kind<AdsrEnvelopeEditorSettings>("AdsrEnvelopeEditorSettings"),
        Kind<AutomationEditorSettings>("AutomationEditorSettings"),
        Kind<CurveEnvelopeEditorSettings>("CurveEnvelopeEditorSettings"),
        Kind<OstraContainerSettings>("OstraContainerSettings"),
        Kind<PianoRollSettings>("PianoRollSettings"),
        Kind<SampleEditorSettings>("SampleEditorSettings"),
        Kind<SampleMapEditorSettings>("SampleMapEditorSettings"),
        Kind<SequenceEnvelopeEditorSettings>("SequenceEnvelopeEditorSettings"),
        Kind<SequencerSettings>("SequencerSettings"),
        Kind<WaveTableSetEditorSettings>("WaveTableSetEditorSettings"),
    };
    return kinds;
}

void EditorSettingsRegistry::Build(std::span<const EditorSettingsKind> kinds)
{
    entries_.clear();
    for (const EditorSettingsKind& kind : kinds) {
        if (Find(kind.type) != nullptr) {
            // Emptied before throwing, so neither failed check leaves a half-built registry
            // behind.
            entries_.clear();
            throw std::logic_error(std::string("Editor settings kind registered twice: ") + kind.name);
        }
        entries_.emplace_back(kind.type, kind.create());
    }
    for (const auto& [type, name] : EditorSettingsDeclaration::All()) {
        if (Find(type) == nullptr) {
            entries_.clear();
            throw std::logic_error(std::string("Editor settings kind missing from the registry: ") + name);
        }
    }
}

CustomEditorSettings* EditorSettingsRegistry::Find(std::type_index type) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == type; });
    // The registry keeps ownership; the pointer is good until the next Build or Clear.
    return it == entries_.end() ? nullptr : it->second.get();
}

} // namespace ostra
