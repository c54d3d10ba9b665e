#pragma once
// The single short notice at the bottom of the window: fades in, stays for a
// time chosen by its flags, fades out, may shake and may be clicked.
#include <functional>
#include <string>
#include <vector>

#include "controls/Container.h"
#include "controls/window/ToastFlags.h"

namespace ostra {

class Font;

class Toast : public Container {
public:
    static constexpr int DefaultPad = 8;
    static constexpr int DefaultPositionFromBottom = 32;
    static constexpr float DefaultFadeTime = 0.25f;

    explicit Toast(const ControlContext& ctx);

    void Initialize(const std::string& text, ToastFlags flags, std::function<void()> action);
    void SetDurationFromFlags();
    void ResetDuration();
    void Hide() { timer = std::min(timer, DefaultFadeTime); }
    void Reposition();
    float CalculateAlpha() const;
    static float Spring(float t, float amplitude, float damping, float frequency, float chirp);

    void Render(GraphicsBase& g) override;
    void OnRender(GraphicsBase& g) override;
    void Tick(float dt) override;

    ToastFlags Flags() const { return flags; }
    const std::string& Text() const { return originalText; }
    const std::vector<std::string>& Lines() const { return lines; }
    float Duration() const { return duration; }
    float Timer() const { return timer; }
    float Alpha() const { return alpha; }
    bool IsTicking() const { return ticking; }

protected:
    void OnPointerDown(PointerEventArgs& e) override;

private:
    int pad = 0;
    int posFromBottom = 0;
    ToastFlags flags = ToastNone;
    bool ticking = false;
    std::string originalText;
    std::vector<std::string> lines;
    float duration = 0.0f;
    float timer = 0.0f;
    float alpha = 0.0f;
    float springTime = 0.0f;
    int basePosX = 0;
    const Font* font = nullptr;
    std::function<void()> action;
};

} // namespace ostra
