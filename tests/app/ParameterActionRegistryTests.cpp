// Parameter actions are made by the class name a parameter names.
#include <gtest/gtest.h>

#include "app/ParameterActionRegistry.h"

namespace ostra::testing {
namespace {

// Runs the callback at once, so that a test can see that a call through the base class reaches the
// created action.
class PickColourAction : public ParameterActionBase {
public:
    using ParameterActionBase::ParameterActionBase;
    void ExecuteAsync(std::function<void()> callback) override { callback(); }
};

class OpenEditorAction : public ParameterActionBase {
public:
    using ParameterActionBase::ParameterActionBase;
    void ExecuteAsync(std::function<void()>) override {}
};

// Both registrations run during static initialisation, before any test. The results are kept so
// that the first test can assert that neither name was refused.
const bool pickRegistered = RegisterParameterAction<PickColourAction>("PickColourAction", "Palette");
const bool editorRegistered = RegisterParameterAction<OpenEditorAction>("OpenEditorAction");

TEST(ParameterActionRegistry, MakesANewActionOfTheNamedClassForEveryUse)
{
    ASSERT_TRUE(pickRegistered && editorRegistered);
    // A made-up address: the test only compares it to see that the provider is passed on, and must
    // never follow it.
    auto* provider = reinterpret_cast<IParameterProvider*>(0x10);
    auto first = ParameterActionRegistry::Create("PickColourAction", nullptr, provider, nullptr);
    auto second = ParameterActionRegistry::Create("PickColourAction", nullptr, provider, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<PickColourAction*>(first.get()), nullptr);
    EXPECT_EQ(first->ParameterProvider(), provider);
    bool called = false;
    first->ExecuteAsync([&] { called = true; });
    EXPECT_TRUE(called);
    // The temporary owner lives to the end of this statement, which is long enough for the cast
    // result to be compared with null.
    EXPECT_NE(dynamic_cast<OpenEditorAction*>(ParameterActionRegistry::Create("OpenEditorAction", nullptr, nullptr,
                                                                              nullptr)
                                                  .get()),
              nullptr);
}

TEST(ParameterActionRegistry, UnknownNamesMakeNothingAndIconsDefaultToDialog)
{
    // A name nobody registered, the empty one included, gives null instead of an error, so callers
    // have to check the result. The icon lookup falls back to a default name for it.
    EXPECT_EQ(ParameterActionRegistry::Create("NoSuchAction", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(ParameterActionRegistry::Create("", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(ParameterActionRegistry::Icon("PickColourAction"), "Palette");
    EXPECT_EQ(ParameterActionRegistry::Icon("OpenEditorAction"), "Dialog");
    EXPECT_EQ(ParameterActionRegistry::Icon("NoSuchAction"), "Dialog");
    // Registering a taken name returns false and does not replace the class, which the cast below
    // confirms.
    EXPECT_FALSE(RegisterParameterAction<OpenEditorAction>("PickColourAction")) << "the first registration stays";
    EXPECT_NE(dynamic_cast<PickColourAction*>(
                  ParameterActionRegistry::Create("PickColourAction", nullptr, nullptr, nullptr).get()),
              nullptr);
}

} // namespace
} // namespace ostra::testing
