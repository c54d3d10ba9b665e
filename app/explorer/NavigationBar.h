#pragma once
// The one-line path at the top of the project explorer: links made of an
// icon and a label, separated by arrows, from the project down to the shown
// object. When the path is too wide the labels of the leading links drop
// out one at a time; the last link keeps its label and is cut with an
// ellipsis instead.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "render/TextureAtlasRef.h"
#include "render/types/Color.h"

namespace ostra {

class Font;

class NavigationBar : public Control {
public:
    static constexpr const char* Arrow = " \xE2\x86\x92 ";

    struct Link {
        std::string Icon;
        std::string Label;
        std::string Tooltip;
        ostra::Color Color;
        std::function<void()> Action;
        TextureAtlasRef IconRef;
        std::optional<std::string> DisplayLabel;
        int32_t IconPosX = 0;
        int32_t IconPosY = 0;
        int32_t LabelPosX = -1;
        int32_t NextPosX = -1;
        int32_t HitMinX = -1;
        int32_t HitMaxX = -1;
    };

    explicit NavigationBar(const ControlContext& ctx);

    void Clear() { links.clear(); }
    Link& AddLink(const std::string& icon, const std::string& label, const std::string& tooltip, Color color,
                  std::function<void()> action);
    const std::vector<Link>& Links() const { return links; }

    const ostra::Font* GetFont() const { return font; }
    void SetFont(const ostra::Font* value);

    void BuildPath();
    void ConditionalBuildPath();
    int GetLinkAt(int x);
    void ClickLinkAt(int x);

    void GetCursor(Point windowPos, CursorHandle& cursor) override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;

private:
    // Places every link from x = 0 and returns the width of the whole path.
    int BuildPathInternal();

    bool needsRebuild = true;
    int32_t spacing;
    float imageScale = 1.0f;
    const ostra::Font* font;
    std::vector<Link> links;
};

} // namespace ostra
