#pragma once
// The formula of an expression generator in a one-line monospace box, with a
// warning icon while the formula does not compile. Each committed edit is one
// undo step on the generator.
#include <string>

#include "controls/Container.h"
#include "controls/parameters/IParameterCustomControl.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class ExpressionGenerator;
class IParameterProvider;
class ParameterControlBase;
class ParameterInfo;
class ParameterTextBox;
class UndoRedoManager;

class ExpressionControl : public Container, public IParameterCustomControl {
public:
    ExpressionControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);
    ~ExpressionControl() override;

    int NumSlotsHeight() const override { return 1; }
    bool CompilationSucceeded() const { return compilationSuceeded; }
    ParameterTextBox* TextBox() const { return textBox; }

    void UpdateCompilationStatus();

protected:
    // The application's undo history; tests hand in their own.
    virtual UndoRedoManager* Undo() const;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    void TextBox_ValueChanged(const std::string& text);
    TextureAtlasRef TextBox_GetAdditionalIcon(int index) const;
    void SubscribeRevalidation();
    void UnsubscribeRevalidation();

    ExpressionGenerator* exp;
    ParameterTextBox* textBox = nullptr;
    TextureAtlasRef bmpWarning;
    int margin;
    bool compilationSuceeded = true;
    // A preset or a precedence change replaces what the formula means.
    ParameterInfo* presetParam = nullptr;
    ParameterInfo* precedenceParam = nullptr;
    int presetToken = 0;
    int precedenceToken = 0;
};

} // namespace ostra
