#include <gtest/gtest.h>

#include <functional>

#include "controls/parameters/ColorPickerDialog.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterColorPicker.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/parameters/ParameterTextBox.h"
#include "app/panels/PanelTestSupport.h"

namespace ostra::testing {
namespace {

class ParameterProtocolTest : public PanelTest {
public:
    void SetUp() override
    {
        PanelTest::SetUp();
        channel = AddInstrumentChannel({GeneratorType::YM2612FM});
        generator = channel->GetInstrument()->Generators()[0].get();
    }

    template <typename T>
    T& Find(const std::string& caption)
    {
        for (T* c : ControlsOf<T>())
            if (c->Text() == caption)
                return *c;
        ADD_FAILURE() << "no control " << caption;
        throw std::runtime_error(caption);
    }

    void TypeText(const std::string& text)
    {
        for (char ch : text)
            scene.window.input.OnChar(unsigned(ch));
    }

    InstrumentChannel* channel = nullptr;
    Generator* generator = nullptr;
};

const std::vector<std::string> kOneWrite = {"start", "pre locked", "post unlocked", "end changed"};
const std::vector<std::string> kOneSameWrite = {"start", "pre locked", "post unlocked", "end same"};
const std::vector<std::string> kNothing = {};

struct Gesture {
    const char* name;
    // Builds the panel it needs, then acts; answers the control it recorded.
    std::function<void(ParameterProtocolTest&)> act;
    std::vector<std::string> events;
    int steps;
};

// Every gesture of every control kind, through the real input routing where
// the gesture has one, against a real project: the protocol events in order,
// the undo steps they left, and no lock or open step left behind.
TEST_F(ParameterProtocolTest, EveryGestureRunsTheEditProtocolAndLeavesOneStepOrNone)
{
    using T = ParameterProtocolTest;
    auto volume = [](T& t) -> ParameterSlider& {
        t.ShowPanel(t.channel, t.channel);
        ParameterSlider& s = t.Find<ParameterSlider>("Volume");
        t.Record(s);
        return s;
    };
    auto x = [](ParameterSlider& s, int px) { return s.WindowPosition().x + px; };
    auto ssg = [](T& t) -> ParameterList& {
        t.host.tabs[t.generator->Id()] = 1;
        t.ShowPanel(t.generator, t.channel);
        ParameterList& l = t.Find<ParameterList>("SSG Envelope");
        const auto* param = static_cast<const ParameterInfo*>(l.UserData());
        const_cast<ParameterInfo*>(param)->SetValue(t.generator, ParameterValue(int32_t(0)));
        t.Record(l);
        return l;
    };
    auto retrigger = [](T& t) -> ParameterCheckBox& {
        t.host.tabs[t.channel->Id()] = 2;
        t.ShowPanel(t.channel, t.channel);
        ParameterCheckBox& b = t.Find<ParameterCheckBox>("Retrigger");
        t.Record(b);
        return b;
    };
    auto name = [](T& t) -> ParameterTextBox& {
        t.ShowPanel(t.channel, t.channel);
        ParameterTextBox& b = t.Find<ParameterTextBox>("Name");
        t.Record(b);
        return b;
    };
    auto many = [](int writes, bool changed) {
        std::vector<std::string> e = {"start"};
        for (int i = 0; i < writes; i++) {
            e.push_back("pre locked");
            e.push_back("post unlocked");
        }
        e.push_back(changed ? "end changed" : "end same");
        return e;
    };

    const Gesture gestures[] = {
        {"slider drag",
         [&](T& t) {
             ParameterSlider& s = volume(t);
             const int y = t.Center(s).y;
             Press(t.scene.window, Point(x(s, 30), y));
             for (int px : {60, 90, 120})
                 MoveTo(t.scene.window, Point(x(s, px), y));
             Release(t.scene.window);
             EXPECT_FLOAT_EQ(s.GetValueInternal(), s.QuantizeValueInternal(s.GetSliderValueAtPixelX(120)));
         },
         many(4, true), 1},
        {"slider ctrl drag",
         [&](T& t) {
             ParameterSlider& s = volume(t);
             const float before = s.GetValueInternal();
             const int y = t.Center(s).y;
             KeyDown(t.scene.window, Keys::LeftControl, 2);
             Press(t.scene.window, Point(x(s, 100), y));
             MoveTo(t.scene.window, Point(x(s, 108), y));
             Release(t.scene.window);
             KeyUp(t.scene.window, Keys::LeftControl, 0);
             float min, max;
             s.GetMinMaxInternal(min, max);
             EXPECT_NEAR(s.GetValueInternal(), before + 8.0f * (max - min) / float(s.Width()) * 0.125f, 1e-3f);
         },
         many(1, true), 1},
        {"slider press without move, Ctrl held",
         [&](T& t) {
             ParameterSlider& s = volume(t);
             KeyDown(t.scene.window, Keys::LeftControl, 2);
             Click(t.scene.window, t.Center(s));
             KeyUp(t.scene.window, Keys::LeftControl, 0);
         },
         many(0, false), 0},
        {"slider typed valid",
         [&](T& t) {
             ParameterSlider& s = volume(t);
             const float target = s.QuantizeValueInternal(s.GetSliderValueAtPixelX(s.Width() / 4));
             s.StartEditText();
             t.TypeText(s.FormatValueInternal(target, true));
             TypeKey(t.scene.window, Keys::Enter);
             EXPECT_NEAR(s.GetValueInternal(), target, 1e-3f);
             EXPECT_FALSE(s.IsEditing());
         },
         kOneWrite, 1},
        {"slider typed invalid",
         [&](T& t) {
             ParameterSlider& s = volume(t);
             const float before = s.GetValueInternal();
             s.StartEditText();
             // The editor filters what a number cannot hold; put it in whole.
             s.Editor().SetText("abc");
             TypeKey(t.scene.window, Keys::Enter);
             EXPECT_EQ(s.GetValueInternal(), before);
         },
         kNothing, 0},
        {"slider typed too large",
         [&](T& t) {
             ParameterSlider& s = volume(t);
             s.StartEditText();
             t.TypeText("99999");
             TypeKey(t.scene.window, Keys::Enter);
             float min, max;
             s.GetMinMaxInternal(min, max);
             EXPECT_FLOAT_EQ(s.GetValueInternal(), max);
         },
         kOneWrite, 1},
        {"slider reset after a change",
         [&](T& t) {
             ParameterSlider& s = volume(t);
             Click(t.scene.window, Point(x(s, 10), t.Center(s).y));
             t.events.clear();
             const int steps = t.U().StepCount();
             s.ResetParamDefaultValue();
             EXPECT_EQ(t.U().StepCount(), steps + 1);
             EXPECT_FLOAT_EQ(s.GetValueInternal(), t.channel->Parameters().Find(HashName("Volume"))->DefaultValue().Float());
         },
         kOneWrite, 2},
        {"list held arrow for 0.5 s",
         [&](T& t) {
             ParameterList& l = ssg(t);
             const Rectangle arrow = l.GetButtonRect(1);
             Press(t.scene.window, l.WindowPosition() + Point(arrow.x + arrow.width / 2, arrow.height / 2));
             for (int i = 0; i < 30; i++)
                 t.scene.window.TickFrame(1.0f / 60.0f);
             Release(t.scene.window);
             EXPECT_EQ(l.GetValueInternal(), 3);
         },
         many(3, true), 1},
        {"list wheel towards the user",
         [&](T& t) {
             ParameterList& l = ssg(t);
             Wheel(t.scene.window, t.Center(l), 0.0, -1.0);
             EXPECT_EQ(l.GetValueInternal(), 1);
         },
         kOneWrite, 1},
        {"list wheel before the first item",
         [&](T& t) {
             ParameterList& l = ssg(t);
             Wheel(t.scene.window, t.Center(l), 0.0, 1.0);
             EXPECT_EQ(l.GetValueInternal(), 0);
         },
         many(0, false), 0},
        {"list menu pick",
         [&](T& t) {
             ParameterList& l = ssg(t);
             l.SetValueWithTransaction(4);
             EXPECT_EQ(l.GetValueInternal(), 4);
         },
         kOneWrite, 1},
        {"check box click",
         [&](T& t) {
             ParameterCheckBox& b = retrigger(t);
             const bool before = b.GetCheckedInternal();
             ASSERT_TRUE(b.Enabled());
             Click(t.scene.window, t.Center(b));
             EXPECT_NE(b.GetCheckedInternal(), before);
         },
         kOneWrite, 1},
        {"check box refused by the model",
         [&](T& t) {
             ParameterCheckBox& b = retrigger(t);
             b.CheckedChanged = nullptr;
             Click(t.scene.window, t.Center(b));
         },
         kOneSameWrite, 0},
        {"text accepted",
         [&](T& t) {
             ParameterTextBox& b = name(t);
             int renamed = 0;
             t.app->ObjectRenamed.Subscribe([&](const void* o) { renamed += o == t.channel ? 1 : 100; });
             b.StartEditText();
             t.TypeText("Bass");
             TypeKey(t.scene.window, Keys::Enter);
             EXPECT_EQ(b.GetValueInternal(), "Bass");
             EXPECT_EQ(renamed, 1);
         },
         kOneWrite, 1},
        {"text accepted unchanged",
         [&](T& t) {
             ParameterTextBox& b = name(t);
             b.StartEditText();
             TypeKey(t.scene.window, Keys::Enter);
         },
         kOneSameWrite, 0},
        {"text escaped",
         [&](T& t) {
             ParameterTextBox& b = name(t);
             const std::string before = b.GetValueInternal();
             b.StartEditText();
             t.TypeText("zz");
             TypeKey(t.scene.window, Keys::Escape);
             EXPECT_EQ(b.GetValueInternal(), before);
             EXPECT_FALSE(b.IsEditing());
         },
         kNothing, 0},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        events.clear();
        host.tabs.clear();
        // Far from the last press, so no press is taken for a double click.
        scene.window.now += 1.0;
        const int steps = U().StepCount();
        g.act(*this);
        EXPECT_EQ(events, g.events);
        EXPECT_EQ(U().StepCount(), steps + g.steps);
        EXPECT_FALSE(P().IsPlayerWriteLockHeld());
        EXPECT_FALSE(U().HasTransactionInProgress());
    }
}

// The colour control writes once, on the release over the palette; the same
// colour again and a click outside write nothing.
TEST_F(ParameterProtocolTest, ColorDialogWritesOneStepOnReleaseAndNothingOutside)
{
    ShowPanel(channel, channel);
    ParameterColorPicker& picker = Find<ParameterColorPicker>("Color");
    // A colour no palette cell has, so the first pick is a change.
    auto* param = const_cast<ParameterInfo*>(static_cast<const ParameterInfo*>(picker.UserData()));
    param->SetValue(channel, ParameterValue(Color(1, 2, 3)));
    Record(picker);
    auto openAndClick = [&](std::optional<Point> inPalette) {
        events.clear();
        Click(scene.window, Center(picker));
        scene.SettleTransitions();
        ColorPickerDialog* dialog = picker.OpenDialog();
        ASSERT_NE(dialog, nullptr);
        const Point at = inPalette ? dialog->WindowPosition() + *inPalette : Point(900, 700);
        Click(scene.window, at);
        scene.SettleTransitions();
        EXPECT_EQ(picker.OpenDialog(), nullptr);
    };
    const int steps = U().StepCount();
    openAndClick(Point(5, 5));
    EXPECT_EQ(events, kOneWrite);
    EXPECT_EQ(U().StepCount(), steps + 1);
    openAndClick(Point(5, 5));
    EXPECT_EQ(events, kNothing);
    openAndClick(std::nullopt);
    EXPECT_EQ(events, kNothing);
    EXPECT_EQ(U().StepCount(), steps + 1);
    EXPECT_FALSE(P().IsPlayerWriteLockHeld());
}

// 200 moves are one step whose undo and redo give the exact hashes; a fine
// drag back to where it began leaves no step; a capture taken by another
// control or a panel removed mid-drag ends the drag's step first.
TEST_F(ParameterProtocolTest, LongDragIsOneExactStepAndUnfinishedEditsEndCleanly)
{
    ShowPanel(channel, channel);
    ParameterSlider& s = Find<ParameterSlider>("Volume");
    const int y = Center(s).y, x0 = s.WindowPosition().x;
    const uint32_t before = ProjectFingerprint(P());
    const int steps = U().StepCount();
    Press(scene.window, Point(x0 + 5, y));
    for (int i = 0; i < 200; i++)
        MoveTo(scene.window, Point(x0 + 5 + (i * 7) % 280, y));
    Release(scene.window);
    const uint32_t after = ProjectFingerprint(P());
    ASSERT_EQ(U().StepCount(), steps + 1);
    EXPECT_NE(before, after);
    U().Undo();
    EXPECT_EQ(ProjectFingerprint(P()), before);
    U().Redo();
    EXPECT_EQ(ProjectFingerprint(P()), after);

    KeyDown(scene.window, Keys::LeftControl, 2);
    Press(scene.window, Point(x0 + 100, y));
    MoveTo(scene.window, Point(x0 + 140, y));
    MoveTo(scene.window, Point(x0 + 100, y));
    Release(scene.window);
    KeyUp(scene.window, Keys::LeftControl, 0);
    EXPECT_EQ(U().StepCount(), steps + 1);
    EXPECT_EQ(ProjectFingerprint(P()), after);

    // Another control taking the pointer capture ends the drag's step.
    Press(scene.window, Point(x0 + 150, y));
    MoveTo(scene.window, Point(x0 + 180, y));
    ASSERT_TRUE(U().HasTransactionInProgress());
    panel->CapturePointer();
    EXPECT_FALSE(U().HasTransactionInProgress());
    EXPECT_FALSE(P().IsPlayerWriteLockHeld());
    EXPECT_EQ(U().StepCount(), steps + 2);
    panel->ReleasePointer();
    Release(scene.window);

    Press(scene.window, Point(x0 + 20, y));
    MoveTo(scene.window, Point(x0 + 200, y));
    ASSERT_TRUE(U().HasTransactionInProgress());
    focus->RemoveControl(panel.get());
    EXPECT_FALSE(U().HasTransactionInProgress());
    EXPECT_FALSE(P().IsPlayerWriteLockHeld());
    EXPECT_EQ(U().StepCount(), steps + 3);
    Release(scene.window);
}

} // namespace
} // namespace ostra::testing
