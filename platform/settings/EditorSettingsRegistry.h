#pragma once
// The registry of per-editor settings: one instance of every editor-settings
// kind, in the order of the kind table, keyed by type.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/editorsettings/CustomEditorSettings.h"

namespace ostra {

struct EditorSettingsKind {
    const char* name;
    std::type_index type;
    std::function<std::unique_ptr<CustomEditorSettings>()> create;
};

// Every editor-settings class declares itself in its own source file; the
// start-up check compares these declarations with the kind table, so a class
// left out of the table fails loudly instead of silently losing its settings.
class EditorSettingsDeclaration {
public:
    EditorSettingsDeclaration(std::type_index type, const char* name);
    static const std::vector<std::pair<std::type_index, const char*>>& All();
};

// The kind table, one entry per concrete editor-settings class.
std::span<const EditorSettingsKind> EditorSettingsKinds();

class EditorSettingsRegistry {
public:
    // Creates one instance of each kind in table order. A kind listed twice,
    // or a declared class missing from the table, throws std::logic_error.
    void Build(std::span<const EditorSettingsKind> kinds);
    void Clear() { entries_.clear(); }

    // Nothing when the type was never registered.
    CustomEditorSettings* Find(std::type_index type) const;
    const std::vector<std::pair<std::type_index, std::unique_ptr<CustomEditorSettings>>>& Entries() const
    {
        return entries_;
    }

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<CustomEditorSettings>>> entries_;
};

} // namespace ostra
