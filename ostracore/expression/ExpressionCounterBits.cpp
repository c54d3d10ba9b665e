/*
 * Finds which bits of the counter can change the low 8 bits of a formula's result. Operands are
 * first linked to the instructions that compute them, then masks of needed bits are passed
 * backwards from the last instruction until they reach the counter. A mask may be larger than the
 * true dependence where that is hard to tell. For (t*5)&(t>>7) the product needs 0xFF of t and the
 * shift 0x7F80, together 0x7FFF.
 */
#include "expression/ExpressionCounterBits.h"

#include <bit>
#include <vector>

namespace oc {

namespace {

constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kShiftCountBits = 31u;

// Every bit at or below the highest bit of `needed`: what the carries of
// addition, subtraction and multiplication can reach.
uint32_t UpToHighest(uint32_t needed)
{
    // 0x10 has 27 leading zeros and gives 0x1F. Zero is kept apart because a shift by 32 is
    // undefined.
    return needed == 0 ? 0 : kAllBits >> std::countl_zero(needed);
}

// Bit k of (a >> s) is bit min(k + s, 31) of a.
uint32_t BitsBeforeShiftRight(uint32_t needed, uint32_t s)
{
    // Without this exit the shift by 32 - s below would be a shift by 32.
    if (s == 0)
        return needed;
    uint32_t bits = needed << s;
    // Needed bits pushed past the top read copies of the sign: bit 4 of a >> 28 is bit 31 of a.
    if ((needed >> (32 - s)) != 0)
        bits |= 0x80000000u;
    return bits;
}

bool IsLiteral(const ExpressionOperand& o) { return o.source == OperandSource::Literal; }

// Input bits of each operand that the needed output bits depend on.
struct OperandNeeds {
    uint32_t left;
    uint32_t right;
};

OperandNeeds BinaryNeeds(const ExpressionInstruction& in, uint32_t needed)
{
    const uint32_t low = UpToHighest(needed);
    switch (in.op) {
    case ExpressionOp::Multiply:
    case ExpressionOp::Add:
    case ExpressionOp::Subtract: return {low, low};
    case ExpressionOp::BitXor: return {needed, needed};
    case ExpressionOp::BitAnd:
        // A literal fixes some output bits whatever the other operand holds: with 0xFF needed, t &
        // 0x0F needs 0x0F of t, and so does t | 0xF0.
        if (IsLiteral(in.right))
            return {needed & static_cast<uint32_t>(in.right.literal), 0};
        if (IsLiteral(in.left))
            return {0, needed & static_cast<uint32_t>(in.left.literal)};
        return {needed, needed};
    case ExpressionOp::BitOr:
        if (IsLiteral(in.right))
            return {needed & ~static_cast<uint32_t>(in.right.literal), 0};
        if (IsLiteral(in.left))
            return {0, needed & ~static_cast<uint32_t>(in.left.literal)};
        return {needed, needed};
    case ExpressionOp::ShiftLeft:
        if (IsLiteral(in.right))
            return {needed >> (static_cast<uint32_t>(in.right.literal) & 31u), 0};
        // With an unknown count, a result bit comes from the same position or a lower one, and the
        // count itself matters in its low 5 bits.
        return {low, kShiftCountBits};
    case ExpressionOp::ShiftRight:
        if (IsLiteral(in.right))
            return {BitsBeforeShiftRight(needed, static_cast<uint32_t>(in.right.literal) & 31u), 0};
        return {kAllBits, kShiftCountBits};
    default: return {kAllBits, kAllBits}; // division, comparisons, logic
    }
}

uint32_t UnaryNeeds(ExpressionOp op, uint32_t needed)
{
    switch (op) {
    case ExpressionOp::Push:
    case ExpressionOp::BitNot: return needed;
    case ExpressionOp::Negate: return UpToHighest(needed);
    default: return kAllBits;
    }
}

bool IsUnaryForm(ExpressionOp op)
{
    return op == ExpressionOp::Push || op == ExpressionOp::Negate || op == ExpressionOp::BitNot ||
           op == ExpressionOp::LogicalNot;
}

constexpr int kNoNode = -1;

// The instruction that computes each stack operand.
struct Node {
    int left = kNoNode, right = kNoNode, third = kNoNode;
};

std::vector<Node> LinkOperands(const std::vector<ExpressionInstruction>& code)
{
    std::vector<Node> nodes(code.size());
    std::vector<int> stack;
    for (size_t i = 0; i < code.size(); ++i) {
        const auto& in = code[i];
        Node& n = nodes[i];
        auto pop = [&stack] {
            int top = stack.empty() ? kNoNode : stack.back();
            if (!stack.empty())
                stack.pop_back();
            return top;
        };
        if (in.op == ExpressionOp::Select) {
            // The last value pushed is on top, so operands come off from right to left.
            n.third = pop();
            n.right = pop();
            n.left = pop();
        } else {
            if (!in.right.IsLeaf())
                n.right = pop();
            if (!IsUnaryForm(in.op) && !in.left.IsLeaf())
                n.left = pop();
        }
        stack.push_back(static_cast<int>(i));
    }
    return nodes;
}

} // namespace

uint32_t CounterBitsAffectingLevel(const ExpressionProgram& program)
{
    const auto& code = program.Code();
    if (code.empty())
        return 0;
    const std::vector<Node> nodes = LinkOperands(code);
    std::vector<uint32_t> needed(code.size(), 0);
    needed.back() = 0xFFu;
    uint32_t counterBits = 0;
    // Leaf operands have no node: their bits join the result if they are the counter and are
    // dropped otherwise. The |= gathers the needs of several uses of t.
    auto give = [&](const ExpressionOperand& operand, int node, uint32_t bits) {
        if (node != kNoNode)
            needed[static_cast<size_t>(node)] |= bits;
        else if (operand.source == OperandSource::CounterT)
            counterBits |= bits;
    };
    // Postfix code lists every operand before its user, so walking it
    // backwards reaches each instruction after everything that uses it.
    for (size_t i = code.size(); i-- > 0;) {
        const auto& in = code[i];
        const uint32_t n = needed[i];
        // Skipping keeps the answer tight: in (t<5)&0 no bit of the comparison is needed, yet it
        // would otherwise ask for all bits of t.
        if (n == 0)
            continue;
        const Node& links = nodes[i];
        if (in.op == ExpressionOp::Select) {
            // Whether the condition is zero depends on each of its bits, while the two arms pass
            // the needed bits through unchanged.
            give({}, links.left, kAllBits);
            give({}, links.right, n);
            give({}, links.third, n);
        } else if (IsUnaryForm(in.op)) {
            give(in.right, links.right, UnaryNeeds(in.op, n));
        } else {
            OperandNeeds needs = BinaryNeeds(in, n);
            give(in.left, links.left, needs.left);
            give(in.right, links.right, needs.right);
        }
    }
    return counterBits;
}

} // namespace oc
