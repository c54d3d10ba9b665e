// The formula language: what compiles, and what it computes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "expression/ExpressionCompiler.h"
#include "expression/ExpressionValidation.h"

namespace oc::test {
namespace {

// Checks which texts the formula language accepts, what compiled programs compute, and whether
// evaluating many counters at once agrees with evaluating one at a time. ValidateExpressionText
// answers zero for a refused text; CompileExpression gives an empty result on failure and
// otherwise a program run with a counter t and a variable x. The local Evaluate wraps compiling
// and running for the value tables, while these formulas feed both the validation and the batch
// test.
const char* const kPresetFormulas[] = {
    "t",
    "(t*t)/255",
    "(t&255)^((t>>8)&1)*255",
    "(64-t)>>8",
    "(128-t)>>8",
    "(x-t)>>8",
    "((3*(t&255)*(t&255))/255-(2*(t&255)*(t&255)*(t&255))/65024)^((t>>8)&1)*255",
    "((t^(t>>4))*668265261)>>24",
    "t*((t>>12|t>>8)&63&t>>4)",
    "(t>>6|t|t>>(t>>16))*10+((t>>11)&7)",
    "(t*(t>>5|t>>8))>>(t>>16)",
    "t*5&(t>>7)|t*3&(t*4>>10)",
    "(t>>7|t|t>>6)*10+4*(t&t>>13|t>>6)",
};

TEST(ExpressionValidation, EveryPresetCompilesUnderBothPrecedences)
{
    // The flag picks the precedence, 0 for the C rules and 1 for left to right; the last argument,
    // hex literals, stays off.
    for (int flag : {0, 1})
        for (const char* formula : kPresetFormulas)
            EXPECT_NE(ValidateExpressionText(formula, flag, 0), 0) << formula << " flag " << flag;
}

TEST(ExpressionValidation, AcceptsAndRejects)
{
    // The only names are t and x, in either case, and two operands need an operator between them,
    // so "tt", "12t" and "t t" all fail.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"t", true},          {" ( t + x ) * 2 ", true}, {"T*X", true},      {"0x1F&t", true},
        {"t?1:x?2:3", true},  {"-~!t", true},            {"t<=1||t>=2&&t!=3", true},
        {"", false},          {"   ", false},            {"(t", false},      {"t)", false},
        {"t+", false},        {"*t", false},             {"y", false},       {"sin(t)", false},
        {"tt", false},        {"12t", false},            {"t=1", false},     {"t$1", false},
        {"t?1", false},       {"()", false},             {"t t", false},     {"0x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidateExpressionText(c.text, 0, 0) != 0, c.valid) << '"' << c.text << '"';
        EXPECT_EQ(ValidateExpressionText(c.text, 1, 0) != 0, c.valid) << '"' << c.text << "\" left to right";
    }
    EXPECT_EQ(ValidateExpressionText(nullptr, 0, 0), 0);
}

TEST(ExpressionValidation, DeepNestingIsRefusedNotCrashing)
{
    // A parser that recurses for each parenthesis or sign without a bound could exhaust the call
    // stack at 100,000 levels, so depth has to be refused as an ordinary invalid text.
    std::string deep(100000, '(');
    deep += "t";
    deep += std::string(100000, ')');
    EXPECT_EQ(ValidateExpressionText(deep.c_str(), 0, 0), 0);
    std::string unary(100000, '-');
    unary += "t";
    EXPECT_EQ(ValidateExpressionText(unary.c_str(), 1, 0), 0);
    // The bound must apply to nesting and not to length: 10,000 additions in a row still have to
    // compile.
    std::string longChain = "t";
    for (int i = 0; i < 10000; ++i)
        longChain += "+t";
    EXPECT_NE(ValidateExpressionText(longChain.c_str(), 0, 0), 0) << "long but flat formulas are fine";
}

int32_t Evaluate(const char* text, OperatorPrecedence precedence, int32_t t = 0, int32_t x = 0, bool hex = false)
{
    auto program = CompileExpression(text, precedence, hex);
    // EXPECT records a failure and carries on, so the return must not touch an empty program; the
    // odd fallback value is unlikely to pass for a real result.
    EXPECT_TRUE(program.has_value()) << text;
    return program ? program->Evaluate(t, x) : INT32_MIN + 12345;
}

TEST(ExpressionLanguage, ValuesUnderBothPrecedenceRules)
{
    // For 1<<2+1 the C rules add first, giving 1<<3 = 8, while left to right gives 4+1 = 5. For
    // 2==2<3 the C rules compare 2==1 and give 0; left to right compares 1<3 and gives 1.
    struct Case {
        const char* text;
        int32_t cpp;
        int32_t leftToRight;
    } cases[] = {
        {"1+2*3", 7, 9},
        {"2*3+1", 7, 7},
        {"1<<2+1", 8, 5},
        {"1^3&6", 3, 2},
        {"1|2&0", 1, 0},
        {"2==2<3", 0, 1},
        {"10-4-3", 3, 3},   // both left-associative
        {"1+-2*3", -5, -3}, // unary operators bind tightly under both rules
        {"(1+2)*3", 9, 9},
        {"1+1?2:3", 2, 2},  // ?: is lowest under both
        {"0?1:0?2:3", 3, 3}, // and right-associative
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Evaluate(c.text, OperatorPrecedence::Cpp), c.cpp) << c.text;
        EXPECT_EQ(Evaluate(c.text, OperatorPrecedence::Caustic), c.leftToRight) << c.text;
    }
}

TEST(ExpressionLanguage, ThirtyTwoBitArithmetic)
{
    // Several cases fix results that C++ leaves undefined for int, such as overflow and division
    // by zero. A shift count of 33 acts as 1, and -1 acts as 31, which turns INT32_MIN into -1.
    // The last expected value multiplies as unsigned so that it wraps, then casts before shifting
    // so that the sign is carried down.
    struct Case {
        const char* text;
        int32_t t;
        int32_t expected;
    } cases[] = {
        {"t+1", INT32_MAX, INT32_MIN},      // wraps
        {"t*t", 65536, 0},
        {"-t", INT32_MIN, INT32_MIN},
        {"t/0", 7, 0},                      // division by zero gives zero
        {"t%0", 7, 0},
        {"t/-1", INT32_MIN, INT32_MIN},
        {"t%-1", INT32_MIN, 0},
        {"t/2", -7, -3},                    // truncates towards zero
        {"t%4", -7, -3},
        {"t>>1", -8, -4},                   // arithmetic shift
        {"t<<33", 1, 2},                    // shift counts modulo 32
        {"t>>-1", INT32_MIN, -1},
        {"~t", 0, -1},
        {"!t", 5, 0},
        {"4294967295", 0, -1},              // literals wrap to 32 bits
        {"0x80000000", 0, INT32_MIN},
        {"t&&0||3", 1, 1},
        {"((t^(t>>4))*668265261)>>24", 1000, static_cast<int32_t>((1000u ^ (1000u >> 4)) * 668265261u) >> 24},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(c.text, OperatorPrecedence::Cpp, c.t), c.expected) << c.text << " at t=" << c.t;
}

// The compiler folds literal operands and works leaves into the operators
// that use them; every operand arrangement must compute the same value.
TEST(ExpressionLanguage, FoldedAndStackOperandsAgree)
{
    const char* const operators[] = {"*", "/", "%", "+", "-", "<<", ">>", "<", "<=", ">", ">=",
                                     "==", "!=", "&", "^", "|", "&&", "||"};
    // Pairs chosen for edge cases: -7 and 2 for rounding towards zero, INT32_MIN and -1 for the
    // quotient that overflows, zero divisors, and 33 as an oversized shift count.
    const int32_t values[][2] = {{7, 3}, {-7, 2}, {INT32_MIN, -1}, {5, 0}, {-1, 33}, {0, 0}};
    for (const char* op : operators) {
        for (const auto& v : values) {
            std::string a = std::to_string(v[0]), b = std::to_string(v[1]);
            std::string forms[] = {
                "(" + a + ")" + op + "(" + b + ")", // both literals: folded at compile time
                std::string("t") + op + "x",        // both leaves in one instruction
                std::string("(t+0)") + op + "x",    // left from the stack
                std::string("t") + op + "(x+0)",    // right from the stack
                std::string("(t|0)") + op + "(x|0)",
            };
            // The two-leaf form is the yardstick, so this shows that the forms agree, not that
            // their shared value is right.
            int32_t expected = Evaluate(forms[1].c_str(), OperatorPrecedence::Cpp, v[0], v[1]);
            for (const auto& form : forms)
                EXPECT_EQ(Evaluate(form.c_str(), OperatorPrecedence::Cpp, v[0], v[1]), expected) << form;
        }
    }
    // Folding must wrap as well: the inner part is INT32_MIN, and its negation does not fit and
    // stays INT32_MIN.
    EXPECT_EQ(Evaluate("-(-2147483647-1)", OperatorPrecedence::Cpp), INT32_MIN);
    EXPECT_EQ(Evaluate("!0+~0", OperatorPrecedence::Cpp), 0);
}

TEST(ExpressionLanguage, BatchEvaluationMatchesOneAtATime)
{
    std::vector<std::string> formulas(std::begin(kPresetFormulas), std::end(kPresetFormulas));
    // Every operator with each operand from the stack, t, x or a literal
    // (the batch runs a different loop for each placement).
    for (std::string op : {"*", "/", "%", "+", "-", "<<", ">>", "<", "<=", ">", ">=", "==", "!=", "&", "^", "|", "&&",
                           "||"})
        for (const char* form : {"(t-300)@(x^t>>3)", "t@3", "-7@t", "x@t", "t@x", "(t*5)@x", "x@(t|1)", "t@t", "x@2"})
            formulas.push_back(std::string(form).replace(std::string(form).find('@'), 1, op));
    for (const char* unary : {"-t", "~t", "!t", "-x", "!(t&4)", "~(t*3)", "-(-t)"})
        formulas.push_back(unary);
    formulas.push_back("t>>4&1?t*3:-t/(x-t%5)");
    formulas.push_back(std::string(40, '(') + "t" + std::string(40, ')') + "+" + std::string(30, '(') + "t*t"
                       + std::string(30, ')')); // deep: the one-at-a-time path
    std::string deep = "t";
    for (int i = 0; i < 30; ++i)
        deep = "(x+" + deep + ")*(t-" + std::to_string(i) + ")";
    formulas.push_back(deep); // a stack deeper than a batch holds
    std::vector<int32_t> counters;
    // The factor 977 spreads these counters from -39080 to 973092, far enough for t>>16 to reach
    // nonzero values.
    for (int32_t t = -40; t < 1000; t += 7)
        counters.push_back(t * 977);
    counters.push_back(INT32_MIN);
    counters.push_back(INT32_MAX);
    for (const auto& formula : formulas) {
        auto program = CompileExpression(formula.c_str(), OperatorPrecedence::Cpp, false);
        ASSERT_TRUE(program) << formula;
        // With x = 0, forms such as t/x divide by zero; with -3, t<<x gets a negative shift count.
        for (int32_t x : {0, -3, 12345}) {
            std::vector<int32_t> batch(counters.size());
            program->EvaluateMany(counters.data(), static_cast<int>(counters.size()), x, batch.data());
            for (size_t i = 0; i < counters.size(); ++i)
                ASSERT_EQ(batch[i], program->Evaluate(counters[i], x)) << formula << " t=" << counters[i];
        }
    }
}

TEST(ExpressionLanguage, HexLiteralsWhenAsked)
{
    // With hex on, bare digits are hex too, so 10 is 16 and ff is 255. With it off, ff is an
    // unknown name and is refused.
    EXPECT_EQ(Evaluate("10+ff", OperatorPrecedence::Cpp, 0, 0, true), 16 + 255);
    EXPECT_EQ(Evaluate("0x10", OperatorPrecedence::Cpp, 0, 0, true), 16);
    EXPECT_EQ(Evaluate("x-t", OperatorPrecedence::Cpp, 1, 5, true), 4) << "names stay names";
    EXPECT_EQ(ValidateExpressionText("ff", 0, 0), 0);
    EXPECT_NE(ValidateExpressionText("ff", 0, 1), 0);
}

} // namespace
} // namespace oc::test
