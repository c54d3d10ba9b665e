// Which counter bits a formula's output level depends on: the answer lets
// the generator remember levels, so it must never leave out a bit that
// matters.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "expression/ExpressionCompiler.h"
#include "expression/ExpressionCounterBits.h"

namespace oc::test {
namespace {

const char* const kFormulas[] = {
    "t",
    "(t*t)/255",
    "(t&255)^((t>>8)&1)*255",
    "(64-t)>>8",
    "(x-t)>>8",
    "((3*(t&255)*(t&255))/255-(2*(t&255)*(t&255)*(t&255))/65024)^((t>>8)&1)*255",
    "((t^(t>>4))*668265261)>>24",
    "t*((t>>12|t>>8)&63&t>>4)",
    "(t>>6|t|t>>(t>>16))*10+((t>>11)&7)",
    "(t*(t>>5|t>>8))>>(t>>16)",
    "t*5&(t>>7)|t*3&(t*4>>10)",
    "(t>>7|t|t>>6)*10+4*(t&t>>13|t>>6)",
    "t<<3",
    "-t&0x1F0",
    "~t|0xF0",
    "(t&16)?t*3:t>>2&7",
    "t%7",
    "!(t&256)*t",
    "(t&0xFF00)>>31",
    "x*3",
    "7",
};

uint32_t BitsOf(const char* formula)
{
    auto program = CompileExpression(formula, OperatorPrecedence::Cpp, false);
    EXPECT_TRUE(program.has_value()) << formula;
    return program ? CounterBitsAffectingLevel(*program) : 0xFFFFFFFFu;
}

TEST(ExpressionCounterBits, CountersAgreeingOnTheReportedBitsGiveTheSameLevel)
{
    std::mt19937 random(12345);
    for (const char* formula : kFormulas) {
        auto program = CompileExpression(formula, OperatorPrecedence::Cpp, false);
        ASSERT_TRUE(program.has_value()) << formula;
        const uint32_t bits = CounterBitsAffectingLevel(*program);
        for (int trial = 0; trial < 4000; ++trial) {
            const uint32_t t = random();
            const uint32_t other = (t & bits) | (random() & ~bits);
            const int32_t x = static_cast<int32_t>(random() & 255u);
            const uint32_t a = static_cast<uint32_t>(program->Evaluate(static_cast<int32_t>(t), x)) & 0xFFu;
            const uint32_t b = static_cast<uint32_t>(program->Evaluate(static_cast<int32_t>(other), x)) & 0xFFu;
            ASSERT_EQ(a, b) << formula << " at t=" << t << " and t=" << other;
        }
    }
}

TEST(ExpressionCounterBits, WaveformPresetsDependOnFewBits)
{
    struct Case {
        const char* formula;
        uint32_t bits;
    } cases[] = {
        {"t", 0xFFu},
        {"(t&255)^((t>>8)&1)*255", 0x1FFu},
        {"((3*(t&255)*(t&255))/255-(2*(t&255)*(t&255)*(t&255))/65024)^((t>>8)&1)*255", 0x1FFu},
        {"t<<3", 0x1Fu},
        {"x*3", 0u},
        {"7", 0u},
        // Only the low 8 bits of each factor reach the low 8 bits of a product.
        {"t*((t>>12|t>>8)&63&t>>4)", 0x3FFFFu},
        // The high byte of a product depends on every bit.
        {"((t^(t>>4))*668265261)>>24", 0xFFFFFFFFu},
        {"t/3", 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsOf(c.formula), c.bits) << c.formula;
}

} // namespace
} // namespace oc::test
