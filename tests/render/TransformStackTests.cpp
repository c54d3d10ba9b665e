/*
 * Checks that nested scale and offset transforms combine, invert and unwind correctly. Each test
 * fills its own stack and then maps points or sizes in place to see the current transform.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "render/TransformStack.h"

namespace ostra {
namespace {

TEST(TransformStack, TranslationInsideScaleIsNotScaled)
{
    TransformStack stack;
    stack.PushTransform(0, 0, 2, 2);
    stack.PushTranslation(10, 0);
    float x = 5, y = 1;
    stack.TransformPoint(x, y);
    // 5 * 2 + 10 = 20: the pushed offset is added after the scale. Scaling it too would give 30.
    EXPECT_FLOAT_EQ(x, 20.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_TRUE(stack.HasScaling());
    float w = 3, h = 4;
    stack.ScaleSize(w, h);
    EXPECT_FLOAT_EQ(w, 6.0f);
    EXPECT_FLOAT_EQ(h, 8.0f);
    stack.GetOrigin(x, y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST(TransformStack, ReverseUndoesForward)
{
    TransformStack stack;
    stack.PushTransform(3.5f, -7, 0.5f, 4);
    stack.PushTranslation(1, 2);
    for (float v : {-100.0f, 0.0f, 12.25f}) {
        float x = v, y = -v;
        stack.TransformPoint(x, y);
        stack.ReverseTransformPoint(x, y);
        EXPECT_FLOAT_EQ(x, v);
        EXPECT_FLOAT_EQ(y, -v);
    }
}

TEST(TransformStack, SetIdentityKeepsSavedEntries)
{
    TransformStack stack;
    stack.PushTranslation(4, 4);
    stack.PushTranslation(1, 1);
    stack.SetIdentity();
    EXPECT_FALSE(stack.HasScaling());
    EXPECT_FALSE(stack.IsEmpty());
    // This pop brings back the (4, 4) offset saved by the second push, although the current
    // transform was reset in between.
    stack.PopTransform();
    float x = 0, y = 0;
    stack.TransformPoint(x, y);
    EXPECT_FLOAT_EQ(x, 4.0f);
    stack.PopTransform();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_THROW(stack.PopTransform(), std::logic_error);
}

} // namespace
} // namespace ostra
