#pragma once
// The Dynamics tool section of the envelope editors: one graph per dynamics
// curve of the edited envelope, each drag one undo step on the envelope.
#include <vector>

namespace ostra {

class Container;
class DynamicsEditor;
class Envelope;
class UndoRedoManager;

// Adds the editors to `container` in the fixed order velocity scale,
// velocity rate, key scale, key rate, after-touch scale, after-touch rate,
// skipping curves the envelope lacks. Each is (4 × toolPanelWidth) / 10 tall.
std::vector<DynamicsEditor*> CreateDynamicsCurveEditors(Container& container, Envelope& envelope,
                                                        int toolPanelWidth, UndoRedoManager& undo);

} // namespace ostra
