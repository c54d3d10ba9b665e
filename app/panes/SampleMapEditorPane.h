#pragma once
// What the shell asks of the sample-map editor.
#include "controls/EditorScrollContainer.h"

namespace ostra {

class SampleMap;

class SampleMapEditorPane : public EditorScrollContainer {
public:
    using EditorScrollContainer::EditorScrollContainer;

    std::string_view ClassName() const override { return "SampleMapEditor"; }

    virtual void StartEditSampleMap(SampleMap* sampleMap, bool clearSelection) = 0;
};

} // namespace ostra
