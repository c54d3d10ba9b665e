/*
 * Checks a dialog that asks for one number within a range: where it opens, what happens to a typed
 * value beyond the maximum, and how an impossible range is reported. The tests share a scene that
 * owns the window, the dialog stack and the formatter the dialog needs, and drive it through
 * simulated pointer and key input.
 */
#include <gtest/gtest.h>

#include "DialogStackRoot.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "controls/text/TextBoxHandler.h"
#include "controls/values/NumericUpDown.h"
#include "platform/formatters/FloatFormatter.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"

namespace ostra::testing {
namespace {

struct ValueScene {
    ValueScene(float min = -10.0f, float max = 10.0f)
        : root(window), formatter(1), input(window, "Gain", 2.0f, min, max, formatter)
    {
    }
    // Members are built in this order, so the window and formatter exist before the dialog that
    // receives them.
    FakeWindow window;
    DialogStackRoot root;
    FloatFormatter formatter;
    ValueInputDialog input;
};

TEST(ValueInputDialog, OpensAtThePointerWithAcceptAndCancel)
{
    ValueScene s;
    MoveTo(s.window, Point(100, 120));
    ValueInputDialog atPointer(s.window, "Gain", 0.0f, -10.0f, 10.0f, s.formatter);
    atPointer.ShowDialogAsync({});
    EXPECT_EQ(atPointer.GetDialog().Left(), 100);
    EXPECT_EQ(atPointer.GetDialog().Top(), 120);
    EXPECT_EQ(atPointer.GetDialog().Width(), 200);
    EXPECT_NE(atPointer.GetDialog().AcceptButton(), nullptr);
    EXPECT_NE(atPointer.GetDialog().CancelButton(), nullptr);
}

TEST(ValueInputDialog, ATypedValueOutsideTheRangeIsClampedOnOk)
{
    ValueScene s;
    float got = 0.0f;
    s.input.ShowDialogAsync([&](DialogResult r) {
        if (r == DialogResult::OK)
            got = s.input.Value();
    });
    s.input.Field().Handler().SetText("50");
    TypeKey(s.window, Keys::Enter);
    TypeKey(s.window, Keys::Enter);
    // got starts at 0, so 10 proves both that the dialog closed with OK and that 50 was cut to the
    // maximum.
    EXPECT_FLOAT_EQ(got, 10.0f);
}

TEST(ValueInputDialog, AnInvertedRangeIsAnArgumentError)
{
    // Construction accepts a minimum of 5 above a maximum of -5; the error appears when the value
    // is read.
    ValueScene s(5.0f, -5.0f);
    EXPECT_THROW(s.input.GetValue(), std::invalid_argument);
}

} // namespace
} // namespace ostra::testing
