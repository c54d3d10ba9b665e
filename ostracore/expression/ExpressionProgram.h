#pragma once
// A compiled formula: postfix code over 32-bit wrapping integers, evaluated
// for a counter value t and a user variable x without allocating. Operands
// that are plain leaves (a literal, t or x) are folded into the instruction
// that uses them, which roughly halves the instructions to dispatch.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oc {

enum class ExpressionOp : uint8_t {
    Push, // pushes its right operand
    Negate, BitNot, LogicalNot,
    Multiply, Divide, Remainder, Add, Subtract, ShiftLeft, ShiftRight,
    Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual,
    BitAnd, BitXor, BitOr, LogicalAnd, LogicalOr,
    Select, // condition, if-true, if-false (all from the stack) -> one of the two
};

// Where an operand comes from.
enum class OperandSource : uint8_t { Stack, Literal, CounterT, VariableX };

struct ExpressionOperand {
    OperandSource source = OperandSource::Stack;
    int32_t literal = 0;

    bool IsLeaf() const { return source != OperandSource::Stack; }
};

struct ExpressionInstruction {
    ExpressionOp op;
    ExpressionOperand left;  // binary operators only
    ExpressionOperand right; // the operand of Push and of unary operators
};

class ExpressionProgram {
public:
    // Deepest evaluation stack a program may need; deeper formulas are refused.
    static constexpr int kMaxStackDepth = 256;
    // Values EvaluateMany takes side by side.
    static constexpr int kLanes = 64;

    ExpressionProgram() = default;
    explicit ExpressionProgram(std::vector<ExpressionInstruction> code);

    bool IsEmpty() const { return code_.empty(); }
    size_t InstructionCount() const { return code_.size(); }
    const std::vector<ExpressionInstruction>& Code() const { return code_; }
    int32_t Evaluate(int32_t t, int32_t x) const;
    // Evaluate for each of `count` counter values, into out: the same
    // results, with one dispatch per instruction for a batch of values
    // instead of one per value.
    void EvaluateMany(const int32_t* t, int count, int32_t x, int32_t* out) const;

private:
    // The deepest stack evaluated side by side; deeper programs run one
    // value at a time.
    static constexpr int kMaxBatchDepth = 24;
    void EvaluateBatch(const int32_t* t, int count, int32_t x, int32_t* out) const;

    std::vector<ExpressionInstruction> code_;
    int stackDepth_ = 0;
};

// The arithmetic of the language: two's complement wrapping, arithmetic right
// shift, shift counts taken modulo 32, truncating division where dividing by
// zero gives zero and INT_MIN / -1 gives INT_MIN.
int32_t ApplyBinary(ExpressionOp op, int32_t a, int32_t b);
int32_t ApplyUnary(ExpressionOp op, int32_t a);

} // namespace oc
