// The Dynamics tool section bound to the ADSR envelope of a square
// generator in a real project: one graph per curve the envelope has, and a
// drag as one undo step on the envelope under the player write lock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/layouts/LinearLayout.h"
#include "editors/instrument/envelopes/DynamicsCurveEditors.h"
#include "editors/instrument/envelopes/DynamicsEditor.h"
#include "editors/instrument/NoViewState.h"
#include "model/envelopes/DynamicsCurve.h"
#include "model/envelopes/Envelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/IAppStateSerializer.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// The tests build a real project with a square generator, create the dynamics graphs for its
// envelope inside a tool section, and drive them with pointer input through a fake window. The
// expected graphs are worked out from the curves the envelope reports. A drag is then followed
// from the pointer through the edited curve to the undo manager, with hashes of the serialized
// envelope showing that undo and redo are exact. All tests share the fixture's section, project
// and undo manager.
constexpr int kToolPanelWidth = 260;

class DynamicsCurveEditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Instrument* instrument = project.CreateInstrument("Lead");
        generator = instrument->CreateGenerator(GeneratorType::Square);
        envelope = generator->FindParamEnvelope(GeneratorParameters::Envelope);
        // Stops here when the generator has no such envelope, since it is dereferenced when the
        // graphs are created.
        ASSERT_NE(envelope, nullptr);
        section.Move(0, 0, kToolPanelWidth, 700);
        root.AddControl(&section);
        editors = CreateDynamicsCurveEditors(section, *envelope, kToolPanelWidth, undo);
    }
    int32_t EnvelopeHash() const
    {
        // Hashing the serialized form covers everything the envelope saves, so a change outside
        // the dragged curve would show as well.
        ProjectHashBuffer buffer;
        envelope->Serialize(buffer);
        return buffer.Hash();
    }
    // Gives nullptr when the envelope has no curve of that name, which is a normal result for the
    // rate curves.
    DynamicsEditor* EditorLabelled(const std::string& label) const
    {
        for (DynamicsEditor* e : editors)
            if (e->Label() == label)
                return e;
        return nullptr;
    }

    // Members are constructed in this order, and later ones use earlier ones: the root and the
    // section need the window, and the undo manager takes the addresses of the project and the
    // view state.
    FakeWindow window;
    TestRoot root{window};
    Project project{true};
    NoViewState appState;
    UndoRedoManager undo{&project, &appState};
    LinearLayout section{window.Ctx(), true, 0};
    Generator* generator = nullptr;
    Envelope* envelope = nullptr;
    std::vector<DynamicsEditor*> editors;
};

TEST_F(DynamicsCurveEditorsTest, OneGraphPerCurveOfTheEnvelopeInTheFixedOrder)
{
    // The list is built from what the envelope has, in the fixed order, so the test holds for
    // envelopes with or without rate curves.
    std::vector<std::string> expected;
    if (envelope->VelocityScale())
        expected.push_back("Velocity Scale");
    if (envelope->VelocityRate())
        expected.push_back("Velocity Rate");
    if (envelope->KeyScale())
        expected.push_back("Key Scale");
    if (envelope->KeyRate())
        expected.push_back("Key Rate");
    if (envelope->AfterTouchScale())
        expected.push_back("After-touch Scale");
    if (envelope->AfterTouchRate())
        expected.push_back("After-touch Rate");
    // Without this minimum, an envelope with no curves and an empty section would count as a
    // match.
    ASSERT_GE(expected.size(), 2u) << "a volume envelope has at least its velocity and key scale";
    std::vector<std::string> labels;
    for (DynamicsEditor* e : editors) {
        labels.push_back(e->Label());
        EXPECT_EQ(e->Width(), kToolPanelWidth);
        EXPECT_EQ(e->Height(), 104);
    }
    EXPECT_EQ(labels, expected);
}

TEST_F(DynamicsCurveEditorsTest, KeyScaleDragIsOneEnvelopeStepWithExactHashesAndFreesTheLock)
{
    DynamicsEditor* keyScale = EditorLabelled("Key Scale");
    ASSERT_NE(keyScale, nullptr);
    DynamicsCurve& curve = *envelope->KeyScale();
    const int32_t before = EnvelopeHash();
    const int64_t versionBefore = envelope->PlayerVersion();
    std::vector<TransactionScope> scopes;
    // Subscribed before the press so that the drag's transaction is seen from its beginning; every
    // scope it opens is collected.
    undo.TransactionBegan.Subscribe([&](const TransactionScopeList& list, TransactionFlags) {
        for (const auto& entry : list)
            scopes.push_back(entry.Scope);
    });

    // The second point from the top right down to the bottom, then left past
    // the first point's column: x is clamped and snapped to a key of 12s.
    const Point p1 = keyScale->ControlToWindow(keyScale->PointToPixel(curve.Point1()));
    // The drag is split into single events, so the lock can be checked while the button is still
    // down.
    Press(window, p1);
    MoveTo(window, p1 + Point(-10, 30));
    // Two pixels right of key 60 must snap back to 60, which is 5 * 12, and 200 pixels below the
    // graph's bottom must clamp to 0.
    MoveTo(window, keyScale->ControlToWindow(keyScale->PointToPixel({60.0f, 0.0f}) + Point(2, 200)));
    EXPECT_FALSE(project.IsPlayerWriteLockHeld()) << "no lock between pointer moves";
    Release(window);

    // Exact equality is meant: after snapping and clamping no trace of the pixel position may
    // remain.
    EXPECT_EQ(curve.Point1(), PointF(60.0f, 0.0f));
    EXPECT_EQ(undo.StepCount(), 1);
    // One entry means that the two moves opened no transactions of their own, and that the
    // envelope alone was captured.
    EXPECT_EQ(scopes, std::vector<TransactionScope>{TransactionScope::Envelope});
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    // The player version has to grow with the edit, separately from the change in the serialized
    // data.
    EXPECT_GT(envelope->PlayerVersion(), versionBefore);
    const int32_t after = EnvelopeHash();
    EXPECT_NE(after, before);

    undo.Undo();
    EXPECT_EQ(EnvelopeHash(), before);
    undo.Redo();
    EXPECT_EQ(EnvelopeHash(), after);
}

TEST_F(DynamicsCurveEditorsTest, RateCaptionShowsTheNoteAndThePowerOfTwoWhileDragging)
{
    DynamicsEditor* keyRate = EditorLabelled("Key Rate");
    // Rate curves are optional, so their absence skips the test instead of failing it.
    if (!keyRate)
        GTEST_SKIP() << "this envelope has no rate dynamics";
    // The formatter is a callable that may be empty, so it is checked before it is called.
    ASSERT_TRUE(keyRate->FormatValue);
    // A rate of 1 is twice the speed.
    EXPECT_EQ(keyRate->FormatValue(*keyRate, {60.0f, 1.0f}), "Key C4: 200% speed");
}

} // namespace
} // namespace ostra::testing
