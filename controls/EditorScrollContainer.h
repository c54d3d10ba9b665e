#pragma once
// The base of every full editor: a scrolling area that may take part in the
// clipboard commands, keeps its own settings section and writes its view
// state into undo snapshots. The class name identifies the editor in those
// snapshots, so it never changes once stored.
#include <string_view>

#include "controls/ScrollContainer.h"

namespace ostra {

class ProjectBuffer;

class EditorScrollContainer : public ScrollContainer {
public:
    // A full editor is the window's keyboard-focus editor while it has the keys.
    explicit EditorScrollContainer(const ControlContext& ctx) : ScrollContainer(ctx) { SetIsMainEditor(true); }

    virtual std::string_view ClassName() const = 0;

    virtual bool CanCopy() const { return false; }
    virtual bool CanCut() const { return false; }
    virtual bool CanPaste() const { return false; }
    virtual bool CanDelete() const { return false; }
    virtual void Copy() {}
    virtual void Cut() {}
    virtual void Paste() {}
    virtual void Delete() {}
    virtual void SaveSettings() {}

    // The editor's view state: written, read or hashed by the buffer.
    virtual void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) = 0;
};

} // namespace ostra
