// Every custom control and action named by the parameter tables of every
// generator and effect kind resolves to a real class.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/ParameterActionRegistry.h"
#include "app/actions/ParameterActions.h"
#include "controls/parameters/ParameterCustomControlRegistry.h"
#include "editors/instrument/controls/BitCrusherControl.h"
#include "editors/instrument/controls/CustomParameterControlsRegistration.h"
#include "editors/instrument/controls/DelayControl.h"
#include "editors/instrument/controls/EqualizerControl.h"
#include "editors/instrument/controls/ExpressionControl.h"
#include "editors/instrument/controls/FMAlgorithmControl.h"
#include "editors/instrument/controls/FilterControl.h"
#include "editors/instrument/controls/FreeverbControl.h"
#include "editors/instrument/controls/YMFMEnvelopeControl.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"
#include "platform/log/Log.h"
#include "tests/editors/instrument/controls/CustomControlFixture.h"

namespace ostra::testing {
namespace {

template <typename T>
bool Is(const Control& c)
{
    // Casting the address gives null on a mismatch, where casting the reference would throw. A
    // class derived from T matches as well.
    return dynamic_cast<const T*>(&c) != nullptr;
}

class CustomControlResolutionTest : public CustomControlFixture {
protected:
    // Walks the provider's parameters, checks a named action against its registry, and builds a
    // named control to compare its class with the table. A failed assertion leaves this method but
    // not the test, so the remaining kinds are still checked.
    void ExpectResolves(IParameterProvider& provider, const std::string& kind)
    {
        static const std::map<std::string, std::function<bool(const Control&)>> classes{
            {"EqualizerControl", Is<EqualizerControl>},       {"FilterControl", Is<FilterControl>},
            {"BitCrusherControl", Is<BitCrusherControl>},     {"DelayControl", Is<DelayControl>},
            {"FreeverbControl", Is<FreeverbControl>},         {"ExpressionControl", Is<ExpressionControl>},
            {"FMAlgorithmControl", Is<FMAlgorithmControl>},   {"YMFMEnvelopeControl", Is<YMFMEnvelopeControl>}};
        for (const auto& param : provider.Parameters()) {
            SCOPED_TRACE(kind + " " + param->CustomControl() + param->CustomAction());
            // Actions and controls are checked independently, because a parameter may name either,
            // both or neither.
            if (!param->CustomAction().empty()) {
                EXPECT_TRUE(ParameterActionRegistry::Contains(param->CustomAction()));
            }
            if (param->CustomControl().empty())
                continue;
            // Counting lets the test tell a successful run from one in which the tables named no
            // control at all.
            found++;
            ASSERT_TRUE(ParameterCustomControlRegistry::Contains(param->CustomControl()));
            const auto made =
                ParameterCustomControlRegistry::Create(param->CustomControl(), window.Ctx(), &provider, *param);
            // This has to stop the method on failure, as the control is dereferenced further down.
            ASSERT_NE(made, nullptr);
            const auto it = classes.find(param->CustomControl());
            ASSERT_NE(it, classes.end()) << "a custom control nobody draws";
            EXPECT_TRUE(it->second(*made));
            // The control has to offer the custom control interface besides being of the right
            // class, so it is looked up from the Control pointer at run time.
            EXPECT_NE(dynamic_cast<IParameterCustomControl*>(made.get()), nullptr);
        }
    }
    int found = 0;
};

TEST_F(CustomControlResolutionTest, EveryKindsCustomControlIsItsRealClass)
{
    // Both registries have to be filled before the loops, or the Contains checks would fail for
    // names that are perfectly valid.
    RegisterCustomParameterControls();
    RegisterParameterActions();
    // A kind for which nothing is created is skipped; the minimum of 5 + 1 + 3 + 4 = 13 controls
    // at the end keeps too many skips from passing unnoticed.
    for (HashName kind : EffectType::Names)
        if (Effect* effect = AddEffect(kind))
            ExpectResolves(*effect, "effect " + std::to_string(int32_t(kind)));
    for (HashName kind : GeneratorType::Names)
        if (Generator* generator = AddGenerator(kind))
            ExpectResolves(*generator, "generator " + std::to_string(int32_t(kind)));
    // Five effects, the expression formula, three FM diagrams of software FM,
    // and the chips' diagrams and operator envelopes.
    EXPECT_GE(found, 5 + 1 + 3 + 4);
}

// Keeps the logged lines in memory so that a test can count and read them.
class ErrorCollector : public ILogOutput {
public:
    void LogMessage(const std::string& text) override { lines.push_back(text); }
    void ReportProgress(float) override {}
    bool AbortOperation() const override { return false; }
    std::vector<std::string> lines;
};

TEST_F(CustomControlResolutionTest, AnUnknownNameMakesNoControlAndLogsOneError)
{
    ErrorCollector errors;
    Log::SetLogOutput(&errors, LogSeverity::Error);
    // The first star follows the iterator, the second the pointer it holds. Which parameter this
    // is does not matter, since the unknown name decides the outcome.
    const ParameterInfo& any = **AddEffect(EffectType::Volume)->Parameters().begin();
    // The same name is asked for twice, yet one line is expected: a repeated failure must not fill
    // the log, for instance when a control is rebuilt.
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(ParameterCustomControlRegistry::Create("NoSuchCustomControl", window.Ctx(), nullptr, any), nullptr);
    // The log has a pointer to a local object, so it is detached before the assertion below, which
    // could leave the test early.
    Log::ClearLogOutput();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("NoSuchCustomControl"), std::string::npos) << errors.lines[0];
}

} // namespace
} // namespace ostra::testing
