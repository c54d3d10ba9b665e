#pragma once
// Which tool sections an editor's settings keep expanded: one table per kind
// of editor names each section beside its flag, so that restoring and
// storing the flags cannot drift apart.
#include <cstddef>

#include "controls/ToolPanel.h"

namespace ostra {

template <typename Settings>
struct ToolSectionSetting {
    ToolPanel::SectionKey section;
    bool Settings::*expanded;
};

template <typename Settings, size_t Count>
void RestoreToolSections(ToolPanel* tools, const Settings& settings,
                         const ToolSectionSetting<Settings> (&table)[Count])
{
    if (!tools)
        return;
    for (const ToolSectionSetting<Settings>& entry : table)
        tools->SetSectionExpanded(entry.section, settings.*entry.expanded);
}

template <typename Settings, size_t Count>
void StoreToolSections(const ToolPanel* tools, Settings& settings, const ToolSectionSetting<Settings> (&table)[Count])
{
    if (!tools)
        return;
    for (const ToolSectionSetting<Settings>& entry : table)
        settings.*entry.expanded = tools->IsSectionExpanded(entry.section);
}

} // namespace ostra
