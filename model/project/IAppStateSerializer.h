#pragma once
// The application's part of every undo snapshot: which editor is shown and
// the view state of the editors. The application controller implements it;
// the model only calls it.
namespace ostra {

class ProjectBuffer;

class IAppStateSerializer {
public:
    virtual ~IAppStateSerializer() = default;
    // Writes an optional section (always) naming the shown editor, then each
    // editor's view state. When reading with serializeFullAppState false,
    // the section is skipped and the shown editor stays as it is.
    virtual void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) = 0;
};

} // namespace ostra
