// The formula box of the expression generator against the library's real
// compiler, with its edits as undo steps on the generator.
#include <gtest/gtest.h>

#include <string>

#include "controls/parameters/ParameterTextBox.h"
#include "editors/instrument/controls/ExpressionControl.h"
#include "editors/instrument/NoViewState.h"
#include "generators/expression/ExpressionGenerator.h"
#include "generators/expression/ExpressionGeneratorParameters.h"
#include "generators/expression/ExpressionGeneratorPreset.h"
#include "model/instruments/GeneratorType.h"
#include "model/project/IAppStateSerializer.h"
#include "model/project/UndoRedoManager.h"
#include "ostracore/binding/OstraCore.h"
#include "tests/editors/instrument/controls/CustomControlFixture.h"

namespace ostra::testing {
namespace {

class ExpressionControlUnderTest : public ExpressionControl {
public:
    // The manager is kept by reference, so it must exist before the control does; the fixture
    // passes its own member.
    ExpressionControlUnderTest(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info,
                               UndoRedoManager& undo)
        : ExpressionControl(ctx, provider, info), undo(undo)
    {
    }
    // Hands the control the fixture's undo manager, so the tests can count and replay the steps
    // its edits record.
    UndoRedoManager* Undo() const override { return &undo; }
    bool ShowsWarning() const
    {
        // The warning is asked for at index -1. Index 0 is a separate request, which the commit
        // test expects to stay without an icon for valid and invalid text alike.
        return bool(TextBox()->GetAdditionalIcon(TextBox(), -1));
    }

private:
    UndoRedoManager& undo;
};

class ExpressionControlTest : public CustomControlFixture {
protected:
    void SetUp() override
    {
        // The picture is in the atlas before the control is built, so a lookup by this name can
        // succeed at any later point.
        window.Graphics().AddAtlasImage("Warning", 16, 16);
        exp = static_cast<ExpressionGenerator*>(AddGenerator(GeneratorType::Expression));
        const ParameterInfo& info = Param(*exp, ExpressionGeneratorParameters::ExpressionControl);
        control = &Show(std::make_unique<ExpressionControlUnderTest>(window.Ctx(), exp, info, undo), 400, 23);
        control->SendAddedToWindow();
        // Clearing comes last, so nothing recorded while the generator and control were set up can
        // be undone by a test.
        undo.Clear();
    }
    void Commit(const std::string& text) { control->TextBox()->SetValueWithTransaction(text); }
    // Writes the parameter directly, past the text box, so the control has to notice a formula it
    // did not commit itself. The parameter holds the preset's index, hence the lookup by name.
    void ChoosePreset(HashName preset)
    {
        exp->Parameters().Find(ExpressionGeneratorParameters::Preset)
            ->SetValue(exp, ParameterValue(ExpressionGeneratorPreset::GetIndexForName(preset)));
    }

    NoViewState appState;
    // Declared after appState because it takes that member's address; members are built in this
    // order and destroyed in reverse.
    UndoRedoManager undo{&project, &appState};
    ExpressionGenerator* exp = nullptr;
    ExpressionControlUnderTest* control = nullptr;
};

TEST_F(ExpressionControlTest, OneLineHighAndValidAtFirst)
{
    EXPECT_EQ(control->NumSlotsHeight(), 1);
    EXPECT_EQ(control->Height(), control->TextBox()->Bottom());
    EXPECT_TRUE(control->TextBox()->Monospace());
    EXPECT_TRUE(control->CompilationSucceeded());
    EXPECT_FALSE(control->ShowsWarning());
}

TEST_F(ExpressionControlTest, EachCommitIsOneStepAndTheWarningFollowsTheCompiler)
{
    struct Case {
        std::string text;
        bool compiles;
    };
    // The verdicts run valid, invalid, invalid, valid, invalid, invalid, valid, so the warning has
    // to appear, stay and go away again.
    const Case cases[] = {{"t*(t>>5|t>>8)", true}, {"t+", false}, {"(t", false}, {"t&t>>8", true},
                          {"t % 0x", false},       {"sin(t)", false}, {"t*3", true}};
    // Undo followed by Redo brings the index back to where it was, so this running count stays
    // right from one case to the next.
    int32_t steps = undo.Index();
    std::string previous = exp->Expression();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Checks the table against the library first, so a failure here points at the expected
        // verdict and not at the control.
        ASSERT_EQ(OstraCore::ValidateExpression(c.text, 0, 0) != 0, c.compiles) << "the library's verdict";
        Commit(c.text);
        // Text that does not compile is stored all the same; only the warning tells the two kinds
        // apart.
        EXPECT_EQ(exp->Expression(), c.text);
        EXPECT_EQ(exp->Preset(), ExpressionGeneratorPreset::Custom);
        EXPECT_EQ(undo.Index(), ++steps);
        EXPECT_EQ(control->CompilationSucceeded(), c.compiles);
        EXPECT_EQ(control->ShowsWarning(), !c.compiles);
        EXPECT_FALSE(bool(control->TextBox()->GetAdditionalIcon(control->TextBox(), 0)));

        // Undoing "t+" must bring back "t*(t>>5|t>>8)", the case before it. The redo then restores
        // the state the next case starts from.
        undo.Undo();
        EXPECT_EQ(exp->Expression(), previous);
        undo.Redo();
        EXPECT_EQ(exp->Expression(), c.text);
        previous = c.text;
    }
}

TEST_F(ExpressionControlTest, SameTextAgainIsAStepButKeepsThePreset)
{
    ChoosePreset(ExpressionGeneratorPreset::Triangle);
    // Read after the preset is chosen, since choosing it replaces the formula. Committing this
    // same text must not turn the preset into Custom, as a new text does.
    const std::string formula = exp->Expression();
    const int32_t steps = undo.Index();
    Commit(formula);
    EXPECT_EQ(undo.Index(), steps + 1);
    EXPECT_EQ(exp->Preset(), ExpressionGeneratorPreset::Triangle);
}

TEST_F(ExpressionControlTest, ValidPresetOrPrecedenceChangeRefreshesTheWarning)
{
    Commit("t+");
    ASSERT_TRUE(control->ShowsWarning());
    ChoosePreset(ExpressionGeneratorPreset::Saw);
    EXPECT_FALSE(control->ShowsWarning());

    // A formula whose verdict depends on the precedence setting, if the
    // compiler has one; otherwise both settings agree and nothing changes.
    const ParameterInfo& precedence = *exp->Parameters().Find(ExpressionGeneratorParameters::OperatorPrecedence);
    // Going to 1 and then to 0 makes the second pass a real change, whatever the setting was at
    // first.
    for (int32_t setting : {1, 0}) {
        const_cast<ParameterInfo&>(precedence).SetValue(exp, ParameterValue(setting));
        EXPECT_EQ(control->CompilationSucceeded(),
                  OstraCore::ValidateExpression(exp->Expression(), setting == 1 ? 1 : 0, 0) != 0);
    }
}

} // namespace
} // namespace ostra::testing
