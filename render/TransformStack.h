#pragma once
// The drawing transform shared by every command list of a renderer. Pushed
// offsets are added as given, never multiplied by the current scale.
#include <vector>

#include "render/Transform.h"

namespace ostra {

class TransformStack {
public:
    void PushTranslation(float x, float y);
    void PushTransform(float tx, float ty, float sx, float sy);
    // Throws std::logic_error when nothing was pushed.
    void PopTransform();
    // Resets the current transform; saved entries stay.
    void SetIdentity() { transform = Transform(); }

    // Inline: every recorded point goes through it.
    void TransformPoint(float& x, float& y) const
    {
        x = x * transform.ScaleX + transform.TranslationX;
        y = y * transform.ScaleY + transform.TranslationY;
    }
    void ReverseTransformPoint(float& x, float& y) const;
    void ScaleSize(float& width, float& height) const;
    void GetOrigin(float& x, float& y) const;

    bool HasScaling() const { return transform.HasScaling(); }
    bool IsEmpty() const { return transformStack.empty(); }
    const Transform& Current() const { return transform; }

private:
    Transform transform;
    std::vector<Transform> transformStack;
};

} // namespace ostra
