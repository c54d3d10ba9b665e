// A parameter panel of a voice with a pinned ADSR envelope embeds the real
// compact editor from the pane table, fits its zoom whenever the panel's
// width changes, and asks for the full editor from its edit button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/panels/ParameterPanelHost.h"
#include "app/panels/ParameterProviderPanel.h"
#include "app/panels/StandalonePanelServices.h"
#include "app/panes/PaneFactories.h"
#include "controls/parameters/ParameterButton.h"
#include "editors/instrument/envelopes/AdsrEnvelopeEditor.h"
#include "editors/instrument/envelopes/AdsrEnvelopeEditorRegistration.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "EnvelopeEditorTestKinds.h"

namespace ostra::testing {
namespace {

// Answers the panel with fixed values and ignores requests to rebuild the controls, so the
// pointers that the test collects from the panel are not invalidated by a rebuild.
class StillHost : public ParameterPanelHost {
public:
    void RecreateControls(bool, const void*) override {}
    std::unordered_map<int32_t, int32_t>& SelectedTabMap() override { return tabs; }
    int VerticalScroll() const override { return 0; }
    void SetVerticalScroll(int) override {}

    std::unordered_map<int32_t, int32_t> tabs;
};

// Registers the real editors in the pane table, which outlives a single test, and puts the former
// entry back afterwards. The envelope under test is the generator's own, made ADSR and pinned
// before any panel is built.
class EmbeddedEnvelopeEditorTest : public EnvelopeEditorProjectTest {
protected:
    void SetUp() override
    {
        EnvelopeEditorProjectTest::SetUp();
        // Has to come before the registration, which replaces this entry.
        saved = Panes().adsrEnvelopeEditor;
        RegisterAdsrEnvelopeEditors();
        const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Envelope);
        // Also true when the parameter has no envelope at all, because a dynamic_cast of null
        // gives null.
        if (!dynamic_cast<AdsrEnvelope*>(generator->FindParamEnvelope(param.Id()))) {
            generator->RemoveEnvelope(param.Id());
            generator->CreateEnvelope(EnvelopeType::Adsr, param, true);
        }
        // Looked up again because the branch above may have replaced the envelope.
        envelope = generator->FindParamEnvelope(param.Id());
        envelope->SetPinned(true);
    }
    void TearDown() override
    {
        // The panel is still null if a test stops before building it. Otherwise the root has to
        // let go of it before it is destroyed.
        if (panel)
            root.RemoveControl(panel.get());
        panel.reset();
        Panes().adsrEnvelopeEditor = saved;
        EnvelopeEditorProjectTest::TearDown();
    }

    PaneFactories::EnvelopeFactory<AdsrEnvelopeEditorPane> saved;
    Envelope* envelope = nullptr;
    StillHost host;
    StandalonePanelServices services{project, undo};
    std::unique_ptr<ParameterProviderPanel> panel;
};

TEST_F(EmbeddedEnvelopeEditorTest, ThePanelEmbedsTheCompactEditorRefitsItOnWidthChangesAndItsButtonAsksForTheFullOne)
{
    panel = std::make_unique<ParameterProviderPanel>(window.Ctx(), host, services, generator, "", 4, nullptr);
    root.AddControl(panel.get());
    // The height is the panel's own, raised to at least 1 so that the control is never given an
    // empty size.
    panel->Move(0, 0, 600, std::max(1, panel->Height()));
    std::vector<AdsrEnvelopeEditor*> embedded;
    panel->GetAllControlsOfType(embedded, true);
    // The only element is dereferenced next, so any other count has to end the test here.
    ASSERT_EQ(embedded.size(), 1u);
    AdsrEnvelopeEditor& compact = *embedded[0];
    EXPECT_TRUE(compact.Compact());
    EXPECT_EQ(compact.Height(), 104);
    EXPECT_EQ(compact.EditedEnvelope(), envelope);

    // Also once the panel has been drawn.
    for (int width : {500, 640}) {
        window.RenderFrame();
        // Moves the zoom off the fitted value, so the comparison below can't pass on a fit left
        // from earlier. The widths 500 and 640 cover a shrinking and then a growing panel.
        compact.SetZoomX(4.0f);
        panel->Resize(width, panel->Height());
        EXPECT_FLOAT_EQ(compact.ZoomX(), compact.GetViewport().GetBestFitZoomX()) << width;
    }

    std::vector<ParameterButton*> buttons;
    compact.GetAllControlsOfType(buttons, true);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->Text(), EnvelopeEditorTexts::EditLabel.Value());
    // Fires the click directly, so the check doesn't depend on where the button lies or on pointer
    // input.
    buttons[0]->TriggerClickEvent();
    // Searches the whole log rather than its last entry, so other requests from the panel may be
    // recorded around this one.
    EXPECT_NE(std::find(services.log.begin(), services.log.end(), "edit envelope " + std::to_string(envelope->Id())),
              services.log.end());
}

} // namespace
} // namespace ostra::testing
