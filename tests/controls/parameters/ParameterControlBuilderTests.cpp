/*
 * Feeds parameter descriptions to ParameterControlBuilder and checks which control comes out, how
 * that control reads and writes the value, and which notifications follow. Stored plugs a local
 * variable in as a description's getter and setter, so an edit made through a control shows up in
 * it directly and no real provider is needed; the builders are given null. RecordingServices
 * stands on the other side and counts what the builder reports to its surroundings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/parameters/IParameterCustomControl.h"
#include "controls/parameters/ParameterBuilderServices.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterColorPicker.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/parameters/ParameterCustomControlRegistry.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/parameters/ParameterTextBox.h"
#include "model/base/HashName.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterInfo.h"
#include "support/FakeWindow.h"

namespace ostra::testing {
namespace {

// Each call is just counted. The action completes at once: done runs before the call returns, so a
// test never has to wait for it.
struct RecordingServices : ParameterBuilderServices {
    std::string ParameterActionIcon(const std::string&) const override { return "Dialog"; }
    bool ExecuteParameterAction(const ParameterInfo&, IParameterProvider*, std::function<void()> done) override
    {
        actions++;
        done();
        return true;
    }
    void ExecuteParameterActionContextMenu(const ParameterInfo&, IParameterProvider*) override { menus++; }
    void RaiseObjectRenamed(IParameterProvider*) override { renamed++; }
    int actions = 0, menus = 0, renamed = 0;
};

// One stored value per description, read and written through it.
struct Stored {
    // Both lambdas capture this, so a Stored must stay where it was built and outlive the last
    // read or write through its description. The value starts as the description's default.
    ParameterValue value;
    explicit Stored(ParameterInfo& p) : value(p.DefaultValue())
    {
        p.SetGetter([this](IParameterProvider*) { return value; });
        p.SetSetter([this](IParameterProvider*, ParameterValue v) { value = v; });
    }
};


// Custom control comes before custom action, and both come before list items, so each of the first
// two descriptions also carries a list that must lose. Without any of these, the type of the
// default value decides.
TEST(ParameterControlBuilder, ChoosesTheControlByTheFirstRuleThatApplies)
{
    FakeWindow window;
    RecordingServices services;
    ParameterControlBuilder builder(window.Ctx(), services, nullptr, 4, Color(10, 20, 30), false);
    ParameterInfo custom(HashName("A"), "A", int32_t(0));
    custom.SetCustomControl("SomeControl");
    custom.SetListItems([](IParameterProvider*) { return std::vector<std::string>{"x"}; });
    // An unregistered custom control gives null; the builder does not fall back to the list.
    EXPECT_EQ(builder.CreateControl(custom), nullptr);

    ParameterInfo action(HashName("B"), "B", int32_t(0));
    action.SetCustomAction("SomeAction");
    action.SetListItems([](IParameterProvider*) { return std::vector<std::string>{"x"}; });
    Stored actionValue(action);
    auto button = builder.CreateControl(action);
    // ASSERT ends the test if this is not a button, so the static_cast that follows is reached
    // just with the right type.
    ASSERT_NE(dynamic_cast<ParameterButton*>(button.get()), nullptr);
    EXPECT_FALSE(static_cast<ParameterButton*>(button.get())->GetValueInternal().empty());

    ParameterInfo f(HashName("F"), "F", 0.5f), b(HashName("Bo"), "Bo", true), c(HashName("C"), "C", Color(1, 2, 3)),
        s(HashName("S"), "S", std::string("t")), i(HashName("I"), "I", int32_t(3));
    EXPECT_NE(dynamic_cast<ParameterSlider*>(builder.CreateControl(f).get()), nullptr);
    // Float and integer parameters share the slider.
    EXPECT_NE(dynamic_cast<ParameterSlider*>(builder.CreateControl(i).get()), nullptr);
    EXPECT_NE(dynamic_cast<ParameterCheckBox*>(builder.CreateControl(b).get()), nullptr);
    EXPECT_NE(dynamic_cast<ParameterColorPicker*>(builder.CreateControl(c).get()), nullptr);
    EXPECT_NE(dynamic_cast<ParameterTextBox*>(builder.CreateControl(s).get()), nullptr);
    auto slider = builder.CreateControl(f);
    // The control keeps the description's address, so the description has to outlive the control.
    EXPECT_EQ(slider->UserData(), &f);
    EXPECT_EQ(slider->AccentColor(), Color(10, 20, 30));
}

// An Integer list value stored as a float rounds half away from zero; NaN
// or a value beyond int range is no item and shows the invalid-item label.
TEST(ParameterControlBuilder, IntegerListIndexOfFloatValues)
{
    FakeWindow window;
    RecordingServices services;
    ParameterControlBuilder builder(window.Ctx(), services, nullptr, 4, Color(), false);
    ParameterInfo p(HashName("L"), "L", int32_t(0));
    p.SetListItems([](IParameterProvider*) { return std::vector<std::string>{"a", "b", "c", "d"}; });
    Stored stored(p);
    auto list = builder.CreateList(p);
    struct Case {
        float stored;
        int index;
    };
    // 2.5 goes up to item 3 and 2.4999 down to 2, while -0.5 rounds to -1, which is no item. 3.0e9
    // exceeds the largest 32-bit int, 2147483647, so it has to be caught before the conversion, as
    // does NaN.
    for (const Case c : {Case{2.5f, 3}, Case{2.4999f, 2}, Case{-0.5f, -1}, Case{NAN, -1}, Case{3.0e9f, -1},
                         Case{-3.0e9f, -1}}) {
        stored.value = ParameterValue(c.stored);
        EXPECT_EQ(list->GetValueInternal(), c.index) << c.stored;
    }
    stored.value = ParameterValue(int32_t(1));
    // The argument is a step and not a target: from item 1, a change of 1 stores 2, still as an
    // Integer.
    list->ChangeValueWithTransaction(1);
    EXPECT_EQ(stored.value.Integer(), 2);
    EXPECT_EQ(stored.value.Type(), ParameterType::Integer);

    // A text parameter stores the item's text, so its index is found by comparison: "b" is item 1,
    // and "zz" matches nothing and gives -1.
    ParameterInfo text(HashName("T"), "T", std::string("b"));
    text.SetListItems([](IParameterProvider*) { return std::vector<std::string>{"a", "b"}; });
    Stored storedText(text);
    auto textList = builder.CreateList(text);
    EXPECT_EQ(textList->GetValueInternal(), 1);
    storedText.value = ParameterValue(std::string("zz"));
    EXPECT_EQ(textList->GetValueInternal(), -1);
}

// Both text boxes are edited, but just the parameter called "Name" counts as a rename of the
// object, hence one report.
TEST(ParameterControlBuilder, NameEditsRaiseRenamedOnceAndColourEditsAlwaysReport)
{
    FakeWindow window;
    RecordingServices services;
    ParameterControlBuilder builder(window.Ctx(), services, nullptr, 4, Color(), false);
    ParameterInfo name(HashName("Name"), "Name", std::string("Lead"));
    ParameterInfo other(HashName("Label"), "Label", std::string("x"));
    Stored storedName(name), storedOther(other);
    builder.CreateTextBox(name)->SetValueWithTransaction("Bass");
    builder.CreateTextBox(other)->SetValueWithTransaction("y");
    EXPECT_EQ(services.renamed, 1);
    EXPECT_EQ(storedName.value.String(), "Bass");

    ParameterInfo color(HashName("Color"), "Color", Color(1, 2, 3));
    Stored storedColor(color);
    int reports = 0;
    builder.AccentColorChanged.push_back([&](ParameterColorPicker*, IParameterProvider*) { reports++; });
    auto picker = builder.CreateColorPicker(color);
    // Equals the stored colour and must still be reported; together with the real change below
    // that makes two.
    picker->SetValueWithTransaction(Color(1, 2, 3));
    picker->SetValueWithTransaction(Color(4, 5, 6));
    EXPECT_EQ(reports, 2);
}

// The smallest custom control: it states its height in slots, and the builder turns that into
// pixels, 23 for the one slot. The constructor takes the context, provider and description, though
// it uses just the context.
struct OneRow : Control, IParameterCustomControl {
    OneRow(const ControlContext& ctx, IParameterProvider*, const ParameterInfo&) : Control(ctx) {}
    int NumSlotsHeight() const override { return 1; }
};

TEST(ParameterControlBuilder, CustomHeightsAndTheIconCache)
{
    FakeWindow window;
    RecordingServices services;
    ParameterControlBuilder builder(window.Ctx(), services, nullptr, 4, Color(), false);
    // A static local registers the class once per process, even if the test is repeated in the
    // same run. The name must match the one given to SetCustomControl.
    static const bool registered = RegisterParameterCustomControl<OneRow>("BuilderTestOneRow");
    (void)registered;
    ParameterInfo one(HashName("One"), "One", int32_t(0));
    one.SetCustomControl("BuilderTestOneRow");
    EXPECT_EQ(builder.CreateCustomControl(one)->Height(), 23);
    ParameterInfo missing(HashName("Missing"), "Missing", int32_t(0));
    missing.SetCustomControl("NotBuiltYet");
    EXPECT_EQ(builder.CreateCustomControl(missing), nullptr) << "a class nobody registered makes no control";

    window.Graphics().AddAtlasImage("Dialog", 16, 16);
    const TextureAtlasRef first = builder.GetCachedTextureAtlasRef("Dialog");
    // Replaces the image under the same name; the builder goes on answering the 16 pixel one from
    // its first lookup.
    window.Graphics().AddAtlasImage("Dialog", 32, 32);
    EXPECT_EQ(builder.GetCachedTextureAtlasRef("Dialog").Width(), first.Width());
    EXPECT_FALSE(builder.GetCachedTextureAtlasRef("Nothing").IsValid());
    window.Graphics().AddAtlasImage("Nothing", 8, 8);
    // A failed lookup is remembered as well, so an image has to be in the atlas before this
    // builder first asks for it.
    EXPECT_FALSE(builder.GetCachedTextureAtlasRef("Nothing").IsValid());
}

} // namespace
} // namespace ostra::testing
