#pragma once
// What the shell asks of the sample editor.
#include "controls/EditorScrollContainer.h"

namespace ostra {

class Sample;

class SampleEditorPane : public EditorScrollContainer {
public:
    using EditorScrollContainer::EditorScrollContainer;

    std::string_view ClassName() const override { return "SampleEditor"; }

    virtual void StartEditSample(Sample* sample) = 0;
};

} // namespace ostra
