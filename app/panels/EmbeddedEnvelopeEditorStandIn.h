#pragma once
// Stands for the embedded ADSR, curve and sequence envelope editors of a
// pinned envelope until they are built: the size of the real one, the kind
// and the parameter's name, and the edit button that opens the envelope in
// the main envelope editor.
#include <string>

#include "controls/Container.h"

namespace ostra {

class Button;
class Envelope;

class EmbeddedEnvelopeEditorStandIn : public Container {
public:
    EmbeddedEnvelopeEditorStandIn(const ControlContext& ctx, Envelope* envelope, std::string kindName,
                                  std::string parameterName);

    Envelope* EditedEnvelope() const { return envelope; }
    const std::string& KindName() const { return kindName; }
    Button& EditButton() const { return *editButton; }
    int BestFitCount() const { return bestFitCount; }
    // The real editors fit their zoom to the new size here.
    void BestFitZoom() { bestFitCount++; }

    void OnRender(GraphicsBase& g) override;

    ControlEvent EditButtonClicked;

protected:
    void OnResize(ResizeEventArgs& e) override;

private:
    void PlaceEditButton();

    Envelope* envelope;
    std::string kindName;
    std::string parameterName;
    Button* editButton = nullptr;
    int bestFitCount = 0;
};

} // namespace ostra
