/*
 * Parses a formula by recursive descent and emits postfix instructions as it goes, without
 * building a tree. Text becomes tokens, and one parser walks them from the conditional level down
 * through binary and unary operators to numbers, variables and parentheses. The emit steps for
 * operators look back at the end of the code: leaf operands move into the instruction that uses
 * them, and operations on literals are evaluated at once. Failure travels up as false, and the
 * caller then gets no program instead of a partial one.
 */
#include "expression/ExpressionCompiler.h"

#include <algorithm>

#include "expression/ExpressionTokenizer.h"

namespace oc {

namespace {

struct BinaryOperator {
    TokenKind token;
    ExpressionOp op;
    int level; // C binding strength: higher binds tighter
};

constexpr BinaryOperator kBinaryOperators[] = {
    {TokenKind::Star, ExpressionOp::Multiply, 10},     {TokenKind::Slash, ExpressionOp::Divide, 10},
    {TokenKind::Percent, ExpressionOp::Remainder, 10}, {TokenKind::Plus, ExpressionOp::Add, 9},
    {TokenKind::Minus, ExpressionOp::Subtract, 9},     {TokenKind::ShiftLeft, ExpressionOp::ShiftLeft, 8},
    {TokenKind::ShiftRight, ExpressionOp::ShiftRight, 8}, {TokenKind::Less, ExpressionOp::Less, 7},
    {TokenKind::LessEqual, ExpressionOp::LessEqual, 7}, {TokenKind::Greater, ExpressionOp::Greater, 7},
    {TokenKind::GreaterEqual, ExpressionOp::GreaterEqual, 7}, {TokenKind::EqualEqual, ExpressionOp::Equal, 6},
    {TokenKind::NotEqual, ExpressionOp::NotEqual, 6},  {TokenKind::Ampersand, ExpressionOp::BitAnd, 5},
    {TokenKind::Caret, ExpressionOp::BitXor, 4},       {TokenKind::Pipe, ExpressionOp::BitOr, 3},
    {TokenKind::AndAnd, ExpressionOp::LogicalAnd, 2},  {TokenKind::OrOr, ExpressionOp::LogicalOr, 1},
};

// The lowest level in the table, so a parse that starts here admits each binary operator.
constexpr int kLowestLevel = 1;
// Nesting beyond this is refused, which keeps the parser's recursion bounded.
constexpr int kMaxNesting = 200;

const BinaryOperator* FindBinary(TokenKind kind)
{
    for (const auto& b : kBinaryOperators)
        if (b.token == kind)
            return &b;
    return nullptr;
}

class Parser {
public:
    Parser(const std::vector<Token>& tokens, OperatorPrecedence precedence)
        : tokens_(tokens), precedence_(precedence)
    {
    }

    std::optional<ExpressionProgram> Run()
    {
        // The depth is measured on the finished code, before it is moved out. A token left over,
        // as in "t)", refuses the formula.
        if (!Conditional() || Peek() != TokenKind::End || StackDepth() > ExpressionProgram::kMaxStackDepth)
            return std::nullopt;
        return ExpressionProgram(std::move(code_));
    }

private:
    // There is no bounds check, so the list must end in an End token. When Primary takes that
    // token the parse fails, and the callers return before another Peek.
    TokenKind Peek() const { return tokens_[pos_].kind; }
    const Token& Take() { return tokens_[pos_++]; }

    bool Accept(TokenKind kind)
    {
        if (Peek() != kind)
            return false;
        ++pos_;
        return true;
    }

    bool EmitLeaf(OperandSource source, int32_t literal = 0)
    {
        code_.push_back({ExpressionOp::Push, {}, {source, literal}});
        return true;
    }

    // Takes back the last instruction when it only pushed a leaf.
    std::optional<ExpressionOperand> TakeLeaf()
    {
        if (code_.empty() || code_.back().op != ExpressionOp::Push)
            return std::nullopt;
        ExpressionOperand leaf = code_.back().right;
        code_.pop_back();
        return leaf;
    }

    // An operand left at its default stands for a value on the stack. So -5 becomes one pushed
    // literal, -t one instruction holding t, and -(t+1) an instruction that takes its operand from
    // the stack.
    bool EmitUnary(ExpressionOp op)
    {
        ExpressionOperand operand;
        if (auto leaf = TakeLeaf())
            operand = *leaf;
        if (operand.source == OperandSource::Literal)
            return EmitLeaf(OperandSource::Literal, ApplyUnary(op, operand.literal));
        code_.push_back({op, {}, operand});
        return true;
    }

    // For 1+2*t in C order, the product takes 2 and t as leaves. The sum then finds the product
    // last, so both its operands come from the stack, where 1 is still pushed. A left leaf is not
    // looked for in that case, since the code of the right operand lies in between.
    bool EmitBinary(ExpressionOp op)
    {
        ExpressionOperand left, right;
        if (auto leaf = TakeLeaf()) {
            right = *leaf;
            // With a leaf on the right, the left operand ends just before it.
            if (auto leftLeaf = TakeLeaf())
                left = *leftLeaf;
        }
        if (left.source == OperandSource::Literal && right.source == OperandSource::Literal)
            return EmitLeaf(OperandSource::Literal, ApplyBinary(op, left.literal, right.literal));
        code_.push_back({op, left, right});
        return true;
    }

    bool EmitSelect()
    {
        code_.push_back({ExpressionOp::Select, {}, {}});
        return true;
    }

    // The deepest the evaluation stack gets while the program runs.
    int StackDepth() const
    {
        int depth = 0, deepest = 0;
        for (const auto& in : code_) {
            if (in.op == ExpressionOp::Select) {
                // Three values go and one comes back, so this cannot set a new maximum.
                depth -= 2;
                continue;
            }
            // Stack operands are popped and one result is pushed. For 1+2*t in C order the depth
            // runs 1, 2, 1, so the deepest is 2.
            depth -= (in.left.IsLeaf() || in.op == ExpressionOp::Push || IsUnary(in.op) ? 0 : 1);
            depth -= in.right.IsLeaf() ? 0 : 1;
            deepest = std::max(deepest, ++depth);
        }
        return deepest;
    }

    static bool IsUnary(ExpressionOp op)
    {
        return op == ExpressionOp::Negate || op == ExpressionOp::BitNot || op == ExpressionOp::LogicalNot;
    }

    // Parentheses, conditionals and unary operators share this one limit. Climb needs no count of
    // its own, since its level rises with each direct recursion.
    bool Enter() { return ++nesting_ <= kMaxNesting; }
    bool Leave(bool ok)
    {
        --nesting_;
        return ok;
    }

    // condition ? expression : conditional
    bool Conditional()
    {
        if (!Enter())
            return false;
        if (!Binary(kLowestLevel))
            return Leave(false);
        if (!Accept(TokenKind::Question))
            return Leave(true);
        bool ok = Conditional() && Accept(TokenKind::Colon) && Conditional() && EmitSelect();
        return Leave(ok);
    }

    bool Binary(int minLevel)
    {
        return precedence_ == OperatorPrecedence::Cpp ? Climb(minLevel) : LeftToRight();
    }

    // Precedence climbing; all binary operators of C are left-associative.
    bool Climb(int minLevel)
    {
        if (!Unary())
            return false;
        while (const BinaryOperator* b = FindBinary(Peek())) {
            if (b->level < minLevel)
                break;
            ++pos_;
            // Level + 1 keeps operators of the same level out of the right operand: 10-3-2 stops
            // after the 3, emits 10-3 and then subtracts 2, giving 5.
            if (!Climb(b->level + 1) || !EmitBinary(b->op))
                return false;
        }
        return true;
    }

    // The right operand is a single unary, and its operator is emitted before the next one is
    // read, so 1+2*t here means (1+2)*t.
    bool LeftToRight()
    {
        if (!Unary())
            return false;
        while (const BinaryOperator* b = FindBinary(Peek())) {
            ++pos_;
            if (!Unary() || !EmitBinary(b->op))
                return false;
        }
        return true;
    }

    bool Unary()
    {
        ExpressionOp op;
        switch (Peek()) {
        case TokenKind::Minus: op = ExpressionOp::Negate; break;
        case TokenKind::Tilde: op = ExpressionOp::BitNot; break;
        case TokenKind::Bang: op = ExpressionOp::LogicalNot; break;
        default: return Primary();
        }
        ++pos_;
        if (!Enter())
            return Leave(false);
        // Recursing before emitting applies the innermost operator first: -~t complements, then
        // negates.
        bool ok = Unary() && EmitUnary(op);
        return Leave(ok);
    }

    bool Primary()
    {
        const Token& token = Take();
        switch (token.kind) {
        case TokenKind::Number: return EmitLeaf(OperandSource::Literal, token.value);
        case TokenKind::CounterT: return EmitLeaf(OperandSource::CounterT);
        case TokenKind::VariableX: return EmitLeaf(OperandSource::VariableX);
        case TokenKind::OpenParen: return Conditional() && Accept(TokenKind::CloseParen);
        default: return false;
        }
    }

    const std::vector<Token>& tokens_;
    OperatorPrecedence precedence_;
    size_t pos_ = 0;
    std::vector<ExpressionInstruction> code_;
    int nesting_ = 0;
};

} // namespace

std::optional<ExpressionProgram> CompileExpression(std::string_view text, OperatorPrecedence precedence,
                                                   bool hexLiterals)
{
    auto tokens = Tokenize(text, hexLiterals);
    if (!tokens)
        return std::nullopt;
    // The parser keeps a reference to the tokens, so they must outlive Run.
    return Parser(*tokens, precedence).Run();
}

} // namespace oc
