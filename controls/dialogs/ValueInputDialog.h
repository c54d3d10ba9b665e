#pragma once
// Asks for one number at the pointer: a property dialog holding one
// numeric field, with Accept and Cancel. Callers read Value() in the completion
// callback when the result is OK.
#include <memory>
#include <string>

#include "controls/dialogs/PropertyDialog.h"

namespace ostra {

class NumericUpDown;
class StringFormatter;

class ValueInputDialog {
public:
    static constexpr int DialogWidth = 200;

    ValueInputDialog(ControlWindow& win, const std::string& paramName, float val, float min, float max,
                     const StringFormatter& fmt);
    ~ValueInputDialog();

    void ShowDialogAsync(Dialog::CompletionCallback callback);
    // The field's value clamped to the range; throws std::invalid_argument
    // when the range is inverted.
    float GetValue() const;
    float Value() const { return GetValue(); }
    PropertyDialog& GetDialog() { return *dialog; }
    NumericUpDown& Field() { return *field; }

private:
    std::unique_ptr<PropertyDialog> dialog;
    NumericUpDown* field = nullptr;
    float value;
    float minValue;
    float maxValue;
    const StringFormatter* formatter;
};

} // namespace ostra
