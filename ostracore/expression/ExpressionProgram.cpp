#include "expression/ExpressionProgram.h"

#include <algorithm>
#include <array>

#include "dsp/ProcessorVariants.h"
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

namespace {

int StackDepth(const std::vector<ExpressionInstruction>& code)
{
    auto popped = [](const ExpressionOperand& o) { return o.IsLeaf() ? 0 : 1; };
    int depth = 0, deepest = 0;
    for (const auto& in : code) {
        if (in.op == ExpressionOp::Select)
            depth -= 3;
        else if (in.op == ExpressionOp::Push || in.op == ExpressionOp::Negate || in.op == ExpressionOp::BitNot
                 || in.op == ExpressionOp::LogicalNot)
            depth -= popped(in.right);
        else
            depth -= popped(in.left) + popped(in.right);
        deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

} // namespace

ExpressionProgram::ExpressionProgram(std::vector<ExpressionInstruction> code)
    : code_(std::move(code)), stackDepth_(StackDepth(code_))
{
}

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

void ExpressionProgram::EvaluateMany(const int32_t* t, int count, int32_t x, int32_t* out) const
{
    if (code_.empty() || stackDepth_ > kMaxBatchDepth) {
        for (int i = 0; i < count; ++i)
            out[i] = Evaluate(t[i], x);
        return;
    }
    for (int done = 0; done < count; done += kLanes)
        EvaluateBatch(t + done, std::min(kLanes, count - done), x, out + done);
}

namespace {

using Lanes = std::array<int32_t, ExpressionProgram::kLanes>;

// How a lane loop reads an operand: a lane array (t or a stack slot) or one
// value shared by every lane (a literal or x). A shared value keeps the loop
// to one array, so that a shift by a constant, the common case, is one
// vector shift instead of a lane-by-lane one.
struct EachLane {
    const int32_t* lanes;
    int32_t operator[](size_t i) const { return lanes[i]; }
};
struct SameInEveryLane {
    int32_t value;
    int32_t operator[](size_t) const { return value; }
};

// dest[i] = apply(a[i], b[i]) for the first n lanes. dest may be one of the
// operands' own arrays, given through the same pointer: the loop then reads
// and writes the same lane, which vectorises.
template <typename A, typename B, typename Operator>
void MapLanes(int32_t* dest, A a, B b, size_t n, Operator apply)
{
    for (size_t i = 0; i < n; ++i)
        dest[i] = apply(a[i], b[i]);
}

} // namespace

// The stack's depth does not depend on the values, so every lane pushes and
// pops together and each instruction runs as a loop across the lanes. A
// result goes to the slot of the operand popped deepest (or a new slot), and
// the loop is written so that the compiler sees which operand that is.
// Built twice, for processors with eight-lane integer vectors (shifts by a
// different count in each lane, 32-bit multiplies) and for the rest; the
// results are integers, the same on both. Everything is inlined into it so
// that the lane loops are built for the wider vectors too.
__attribute__((flatten)) OC_PROCESSOR_VARIANTS
void ExpressionProgram::EvaluateBatch(const int32_t* t, int count, int32_t x, int32_t* out) const
{
    // Whole vectors of lanes; the lanes past count hold t = 0 and are dropped.
    const auto n = static_cast<size_t>((count + 7) & ~7);
    std::array<Lanes, kMaxBatchDepth> stack;
    Lanes counter;
    std::copy_n(t, count, counter.begin());
    std::fill(counter.begin() + count, counter.begin() + static_cast<std::ptrdiff_t>(n), 0);
    int top = -1;
    auto slot = [&](int at) { return stack[static_cast<size_t>(at)].data(); };
    // Calls use(leaf) with the lane reader of a leaf operand.
    auto withLeaf = [&](const ExpressionOperand& o, auto use) {
        if (o.source == OperandSource::CounterT)
            use(EachLane{counter.data()});
        else
            use(SameInEveryLane{o.source == OperandSource::VariableX ? x : o.literal});
    };
    auto unary = [&](const ExpressionInstruction& in, auto apply) {
        auto one = [apply](int32_t a, int32_t) { return apply(a); };
        if (!in.right.IsLeaf()) {
            int32_t* a = slot(top);
            MapLanes(a, EachLane{a}, SameInEveryLane{0}, n, one);
            return;
        }
        int32_t* dest = slot(++top);
        withLeaf(in.right, [&](auto a) { MapLanes(dest, a, SameInEveryLane{0}, n, one); });
    };
    auto binary = [&](const ExpressionInstruction& in, auto apply) {
        const bool leftOnStack = !in.left.IsLeaf(), rightOnStack = !in.right.IsLeaf();
        if (leftOnStack && rightOnStack) {
            int32_t* a = slot(--top);
            MapLanes(a, EachLane{a}, EachLane{slot(top + 1)}, n, apply);
        } else if (leftOnStack) {
            int32_t* a = slot(top);
            withLeaf(in.right, [&](auto b) { MapLanes(a, EachLane{a}, b, n, apply); });
        } else if (rightOnStack) {
            int32_t* b = slot(top);
            withLeaf(in.left, [&](auto a) { MapLanes(b, a, EachLane{b}, n, apply); });
        } else {
            int32_t* dest = slot(++top);
            withLeaf(in.left, [&](auto a) {
                withLeaf(in.right, [&](auto b) { MapLanes(dest, a, b, n, apply); });
            });
        }
    };
    for (const auto& in : code_) {
        switch (in.op) {
        case ExpressionOp::Push: unary(in, [](int32_t a) { return a; }); break;
        case ExpressionOp::Negate: unary(in, [](int32_t a) { return Negate(a); }); break;
        case ExpressionOp::BitNot: unary(in, [](int32_t a) { return ~a; }); break;
        case ExpressionOp::LogicalNot: unary(in, [](int32_t a) { return static_cast<int32_t>(a == 0); }); break;
        case ExpressionOp::Multiply: binary(in, [](int32_t a, int32_t b) { return Multiply(a, b); }); break;
        case ExpressionOp::Divide: binary(in, [](int32_t a, int32_t b) { return Divide(a, b); }); break;
        case ExpressionOp::Remainder: binary(in, [](int32_t a, int32_t b) { return Remainder(a, b); }); break;
        case ExpressionOp::Add: binary(in, [](int32_t a, int32_t b) { return Add(a, b); }); break;
        case ExpressionOp::Subtract: binary(in, [](int32_t a, int32_t b) { return Subtract(a, b); }); break;
        case ExpressionOp::ShiftLeft: binary(in, [](int32_t a, int32_t b) { return ShiftLeft(a, b); }); break;
        case ExpressionOp::ShiftRight: binary(in, [](int32_t a, int32_t b) { return ShiftRight(a, b); }); break;
        case ExpressionOp::Less: binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>(a < b); }); break;
        case ExpressionOp::LessEqual:
            binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>(a <= b); });
            break;
        case ExpressionOp::Greater: binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>(a > b); }); break;
        case ExpressionOp::GreaterEqual:
            binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>(a >= b); });
            break;
        case ExpressionOp::Equal: binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>(a == b); }); break;
        case ExpressionOp::NotEqual:
            binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>(a != b); });
            break;
        case ExpressionOp::BitAnd: binary(in, [](int32_t a, int32_t b) { return a & b; }); break;
        case ExpressionOp::BitXor: binary(in, [](int32_t a, int32_t b) { return a ^ b; }); break;
        case ExpressionOp::BitOr: binary(in, [](int32_t a, int32_t b) { return a | b; }); break;
        case ExpressionOp::LogicalAnd:
            binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>((a != 0) & (b != 0)); });
            break;
        case ExpressionOp::LogicalOr:
            binary(in, [](int32_t a, int32_t b) { return static_cast<int32_t>((a != 0) | (b != 0)); });
            break;
        case ExpressionOp::Select: {
            top -= 2;
            int32_t* c = slot(top);
            const int32_t* yes = slot(top + 1);
            const int32_t* no = slot(top + 2);
            for (size_t i = 0; i < n; ++i)
                c[i] = c[i] != 0 ? yes[i] : no[i];
            break;
        }
        default: binary(in, [op = in.op](int32_t a, int32_t b) { return ApplyBinary(op, a, b); }); break;
        }
    }
    std::copy_n(stack[0].begin(), count, out);
}

} // namespace oc
