// The envelope editor inside the real application: deleting what it edits
// closes the editor pane.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/ControllerFixture.h"
#include "app/root/OstraContainerBase.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "model/envelopes/Envelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "EnvelopeEditorTestKinds.h"

namespace ostra::testing {
namespace {

using PlainEnvelopeEditor = TestEnvelopeEditor<>;

// Runs the editor under the real root with an envelope of the project bound and the editor open as
// the lower pane. Deletion is played by raising the application's event, so the checks concern the
// reaction to the notice.
class EnvelopeEditorEventsTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        Instrument* instrument = app->Project()->CreateInstrument("Lead");
        generator = instrument->CreateGenerator(GeneratorType::Square);
        envelope = generator->FindParamEnvelope(GeneratorParameters::Envelope);
        ASSERT_NE(envelope, nullptr);
        editor = std::make_unique<PlainEnvelopeEditor>(app->Root()->Context(), false);
        editor->Move(0, 0, 600, 300);
        app->Root()->AddControl(editor.get());
        // Bound before the pane opens, so the editor already has its envelope when it is shown.
        editor->StartEditEnvelope(envelope);
        app->Root()->OpenEditor(editor.get(), false);
        // Without this, a pane that never opened would pass for one closed by the deletion.
        ASSERT_EQ(app->Root()->LowerEditor(), editor.get());
    }
    void TearDown() override
    {
        // Start may have failed before there was an application or a root. The pane is closed only
        // if it still shows this editor; then the root lets go of the control before it is
        // destroyed, and the application goes last.
        if (app && app->Root()) {
            if (app->Root()->LowerEditor() == editor.get())
                app->Root()->OpenEditor(nullptr, false);
            app->Root()->RemoveControl(editor.get());
        }
        editor.reset();
        ControllerTest::TearDown();
    }

    Generator* generator = nullptr;
    Envelope* envelope = nullptr;
    std::unique_ptr<PlainEnvelopeEditor> editor;
};

TEST_F(EnvelopeEditorEventsTest, DeletingTheEnvelopesControllerClosesThePaneAnUnrelatedObjectDoesNot)
{
    // Only the notice is sent; the project itself stays alive and usable.
    app->ObjectDeleted.Raise(app->Project());
    EXPECT_EQ(app->Root()->LowerEditor(), editor.get()) << "an unrelated object";
    EXPECT_EQ(editor->EditedEnvelope(), envelope);

    // The generator isn't destroyed either, so a null below comes from the handler and not from a
    // vanished model.
    app->ObjectDeleted.Raise(generator);
    EXPECT_EQ(app->Root()->LowerEditor(), nullptr);
    EXPECT_EQ(editor->EditedEnvelope(), nullptr) << "nothing of it is touched from now on";
}

} // namespace
} // namespace ostra::testing
