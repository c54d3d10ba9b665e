#include "expression/ExpressionProgram.h"

#include <array>

#include "expression/ExpressionArithmetic.h"

namespace oc {

using namespace arithmetic;

int32_t ApplyUnary(ExpressionOp op, int32_t a)
{
    switch (op) {
    case ExpressionOp::Negate: return Negate(a);
    case ExpressionOp::BitNot: return ~a;
    case ExpressionOp::LogicalNot: return a == 0 ? 1 : 0;
    default: return a;
    }
}

int32_t ApplyBinary(ExpressionOp op, int32_t a, int32_t b)
{
    switch (op) {
    case ExpressionOp::Multiply: return Multiply(a, b);
    case ExpressionOp::Divide: return Divide(a, b);
    case ExpressionOp::Remainder: return Remainder(a, b);
    case ExpressionOp::Add: return Add(a, b);
    case ExpressionOp::Subtract: return Subtract(a, b);
    case ExpressionOp::ShiftLeft: return ShiftLeft(a, b);
    case ExpressionOp::ShiftRight: return ShiftRight(a, b);
    case ExpressionOp::Less: return a < b;
    case ExpressionOp::LessEqual: return a <= b;
    case ExpressionOp::Greater: return a > b;
    case ExpressionOp::GreaterEqual: return a >= b;
    case ExpressionOp::Equal: return a == b;
    case ExpressionOp::NotEqual: return a != b;
    case ExpressionOp::BitAnd: return a & b;
    case ExpressionOp::BitXor: return a ^ b;
    case ExpressionOp::BitOr: return a | b;
    // Operands have no side effects, so both sides may be evaluated.
    case ExpressionOp::LogicalAnd: return a != 0 && b != 0;
    case ExpressionOp::LogicalOr: return a != 0 || b != 0;
    default: return 0;
    }
}

namespace {

class Machine {
public:
    Machine(int32_t t, int32_t x) : t_(t), x_(x) {}

    int32_t Fetch(const ExpressionOperand& operand)
    {
        switch (operand.source) {
        case OperandSource::Literal: return operand.literal;
        case OperandSource::CounterT: return t_;
        case OperandSource::VariableX: return x_;
        default: return stack_[top_--];
        }
    }

    template <typename Operator>
    void Binary(const ExpressionInstruction& in, Operator apply)
    {
        int32_t b = Fetch(in.right);
        int32_t a = Fetch(in.left);
        stack_[++top_] = apply(a, b);
    }

    template <typename Operator>
    void Unary(const ExpressionInstruction& in, Operator apply)
    {
        int32_t a = Fetch(in.right);
        stack_[++top_] = apply(a);
    }

    void Select()
    {
        top_ -= 2;
        stack_[top_] = stack_[top_] != 0 ? stack_[top_ + 1] : stack_[top_ + 2];
    }

    int32_t Result() const { return stack_[0]; }

private:
    std::array<int32_t, ExpressionProgram::kMaxStackDepth> stack_;
    int top_ = -1;
    int32_t t_, x_;
};

} // namespace

// One dispatch per instruction: every operator is expanded in place.
int32_t ExpressionProgram::Evaluate(int32_t t, int32_t x) const
{
    if (code_.empty())
        return 0;
    Machine m(t, x);
    for (const auto& in : code_) {
        switch (in.op) {
        case ExpressionOp::Push: m.Unary(in, [](int32_t a) { return a; }); break;
        case ExpressionOp::Negate: m.Unary(in, Negate); break;
        case ExpressionOp::BitNot: m.Unary(in, [](int32_t a) { return ~a; }); break;
        case ExpressionOp::LogicalNot: m.Unary(in, [](int32_t a) { return static_cast<int32_t>(a == 0); }); break;
        case ExpressionOp::Multiply: m.Binary(in, Multiply); break;
        case ExpressionOp::Divide: m.Binary(in, Divide); break;
        case ExpressionOp::Remainder: m.Binary(in, Remainder); break;
        case ExpressionOp::Add: m.Binary(in, Add); break;
        case ExpressionOp::Subtract: m.Binary(in, Subtract); break;
        case ExpressionOp::ShiftLeft: m.Binary(in, ShiftLeft); break;
        case ExpressionOp::ShiftRight: m.Binary(in, ShiftRight); break;
        case ExpressionOp::BitAnd: m.Binary(in, [](int32_t a, int32_t b) { return a & b; }); break;
        case ExpressionOp::BitXor: m.Binary(in, [](int32_t a, int32_t b) { return a ^ b; }); break;
        case ExpressionOp::BitOr: m.Binary(in, [](int32_t a, int32_t b) { return a | b; }); break;
        case ExpressionOp::Select: m.Select(); break;
        default: m.Binary(in, [op = in.op](int32_t a, int32_t b) { return ApplyBinary(op, a, b); }); break;
        }
    }
    return m.Result();
}

} // namespace oc
