/*
 * Keeps the current transform apart from the saved ones: a push saves a copy before changing it,
 * and a pop brings the last copy back. Pushes and pops must pair up, or later points stay shifted.
 */
#include "render/TransformStack.h"

#include <stdexcept>

namespace ostra {

void TransformStack::PushTranslation(float x, float y)
{
    transformStack.push_back(transform);
    transform.TranslationX += x;
    transform.TranslationY += y;
}

void TransformStack::PushTransform(float tx, float ty, float sx, float sy)
{
    // Scales multiply but offsets add unscaled: at scale 2 and translation 10, pushing offset 5
    // and scale 3 gives scale 6 and translation 15.
    transformStack.push_back(transform);
    transform.ScaleX *= sx;
    transform.ScaleY *= sy;
    transform.TranslationX += tx;
    transform.TranslationY += ty;
}

void TransformStack::PopTransform()
{
    if (transformStack.empty())
        throw std::logic_error("PopTransform without a matching push");
    transform = transformStack.back();
    transformStack.pop_back();
}

void TransformStack::ReverseTransformPoint(float& x, float& y) const
{
    // Undoes TransformPoint, offset first: with scale 2 and translation 10, 30 goes back to 10.
    // The scale must not be zero.
    x = (x - transform.TranslationX) / transform.ScaleX;
    y = (y - transform.TranslationY) / transform.ScaleY;
}

void TransformStack::ScaleSize(float& width, float& height) const
{
    width *= transform.ScaleX;
    height *= transform.ScaleY;
}

void TransformStack::GetOrigin(float& x, float& y) const
{
    x = transform.TranslationX;
    y = transform.TranslationY;
}

} // namespace ostra
