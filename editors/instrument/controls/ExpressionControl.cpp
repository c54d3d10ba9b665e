/*
 * Hosts the text box that edits a generator's expression and keeps a flag for whether it compiles.
 * An edit goes through TextBox_ValueChanged, which writes the expression under the player lock,
 * inside an undo transaction, and then revalidates. Changes of the preset or precedence parameter
 * lead to the same revalidation through subscriptions held while the control is in a window. For a
 * provider of another kind the generator is null, and edits and validation do nothing.
 */
#include "editors/instrument/controls/ExpressionControl.h"

#include "app/OstraStudio.h"
#include "controls/parameters/ParameterTextBox.h"
#include "editors/instrument/controls/ControllerAccent.h"
#include "generators/expression/ExpressionGenerator.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "ostracore/binding/OstraCore.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

ExpressionControl::ExpressionControl(const ControlContext& ctx, IParameterProvider* provider,
                                     const ParameterInfo& info)
    : Container(ctx), exp(dynamic_cast<ExpressionGenerator*>(provider)), margin(GetTheme().MarginMedium)
{
    bmpWarning = ctx.Graphics ? ctx.Graphics->GetTextureAtlasRef("Warning") : TextureAtlasRef();
    // A provisional size, at least 1 wide; the final height is taken from the box once it has been
    // added.
    Resize(std::max(1, width), 100);
    auto box = std::make_unique<ParameterTextBox>(ctx, std::string(), std::string());
    box->SetAccentColor(ControllerAccent(provider));
    box->SetMonospace(true);
    box->Resize(width, box->Height());
    box->SetAnchor(AnchorTopAndSides);
    box->SetBaseToolTip(info.LocalizedTooltip());
    box->GetValue = [this](ParameterTextBox*) { return exp ? exp->Expression() : std::string(); };
    box->ValueChanged = [this](ParameterTextBox*, const std::string& text) { TextBox_ValueChanged(text); };
    box->GetAdditionalIcon = [this](ParameterControlBase*, int index) { return TextBox_GetAdditionalIcon(index); };
    textBox = AddOwnedControl(std::move(box));
    textBox->Editor().SetText(exp ? exp->Expression() : std::string());
    Resize(width, textBox->Bottom());
    UpdateCompilationStatus();
}

ExpressionControl::~ExpressionControl() { UnsubscribeRevalidation(); }

void ExpressionControl::UpdateCompilationStatus()
{
    if (!exp)
        return;
    // The precedence is passed as a flag, 1 for the value 1 and 0 for anything else, and a result
    // other than 0 counts as valid.
    compilationSuceeded = OstraCore::ValidateExpression(exp->Expression(), exp->OperatorPrecedence() == 1 ? 1 : 0,
                                                        0) != 0;
    MarkDirty();
}

TextureAtlasRef ExpressionControl::TextBox_GetAdditionalIcon(int index) const
{
    // Just the slot with index -1 can show the warning; other indices, or a valid expression, give
    // an empty reference.
    return index == -1 && !compilationSuceeded ? bmpWarning : TextureAtlasRef();
}

UndoRedoManager* ExpressionControl::Undo() const
{
    return OstraStudio::StaticInstance ? OstraStudio::StaticInstance->UndoRedoManager() : nullptr;
}

void ExpressionControl::TextBox_ValueChanged(const std::string& text)
{
    if (!exp)
        return;
    UndoRedoManager* undo = Undo();
    Project* project = exp->Project();
    // The same text again is still a step the user made, so it is kept.
    if (undo)
        undo->BeginTransaction(TransactionScope::ParameterController, exp->Id());
    // The lock is taken before the first write and held until the expression and its preset mark
    // have both changed, so the two change as one for the player.
    if (project)
        project->LockPlayerWrite();
    // An unchanged text must not mark the preset as custom, although the transaction and the
    // version step still go ahead.
    if (text != exp->Expression()) {
        exp->SetExpression(text);
        exp->MarkCustomPreset();
    }
    // The callback captures the generator rather than this, so it does not depend on the control
    // still existing.
    ExpressionGenerator* generator = exp;
    if (project)
        project->UnlockPlayerWrite([generator] { generator->IncrementParametersPlayerVersion(); });
    else
        generator->IncrementParametersPlayerVersion();
    if (undo)
        undo->EndTransaction(false);
    // The subscriptions cover preset and precedence but not the text, so an edit has to revalidate
    // by itself.
    UpdateCompilationStatus();
}

void ExpressionControl::OnAddedToWindow()
{
    Container::OnAddedToWindow();
    SubscribeRevalidation();
}

void ExpressionControl::OnRemovingFromWindow()
{
    UnsubscribeRevalidation();
    Container::OnRemovingFromWindow();
}

void ExpressionControl::SubscribeRevalidation()
{
    // A set presetParam means the handlers are in place. Subscribing again would overwrite the
    // tokens and leave the first handlers impossible to remove.
    if (!exp || presetParam)
        return;
    const ParameterSet& set = exp->Parameters();
    presetParam = set.Find(ExpressionGeneratorParameters::Preset, true);
    precedenceParam = set.Find(ExpressionGeneratorParameters::OperatorPrecedence, true);
    auto refresh = [this](IParameterProvider*, const ParameterInfo&, const ParameterValue&) {
        UpdateCompilationStatus();
    };
    if (presetParam)
        presetToken = presetParam->ValueChanged.Subscribe(refresh);
    if (precedenceParam)
        precedenceToken = precedenceParam->ValueChanged.Subscribe(refresh);
}

void ExpressionControl::UnsubscribeRevalidation()
{
    if (presetParam)
        presetParam->ValueChanged.Unsubscribe(presetToken);
    if (precedenceParam)
        precedenceParam->ValueChanged.Unsubscribe(precedenceToken);
    // Cleared so that the destructor's call after a removal from the window does nothing, and so
    // that adding the control again subscribes afresh.
    presetParam = nullptr;
    precedenceParam = nullptr;
}

} // namespace ostra
