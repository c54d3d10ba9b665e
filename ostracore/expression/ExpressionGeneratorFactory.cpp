/*
 * Lists ExpressionGenerator under its type id in a constant table, handed out as a view.
 */
#include "expression/ExpressionGenerator.h"
#include "system/Ids.h"

namespace oc {

namespace {

constexpr GeneratorKind kExpressionKinds[] = {
    MakeGeneratorKind<ExpressionGenerator>(id::TYPE_EXPRESSION),
};

} // namespace

std::span<const GeneratorKind> ExpressionGeneratorKinds()
{
    // The array has static storage, so the returned span stays valid.
    return kExpressionKinds;
}

} // namespace oc
