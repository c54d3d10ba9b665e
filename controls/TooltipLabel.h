#pragma once
// A strip that shows a tooltip text right-aligned: known key names are drawn
// as outlined key caps, mouse and warning names as their images, the rest as
// plain text. The names stand in angle brackets in the texts ("<MouseLeft>
// Play", "<Ctrl><Shift><Z>"); the brackets themselves are never drawn.
#include <map>
#include <string>

#include "controls/Control.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

struct TooltipSpecialCharacter {
    // An image token when set, a key cap when not.
    TextureAtlasRef Texture;
    int Width = 0;
    int Height = 0;
    float OffsetY = 0.0f;
};

class TooltipLabel : public Control {
public:
    explicit TooltipLabel(const ControlContext& ctx);

    const std::map<std::string, TooltipSpecialCharacter>& SpecialCharacters() const { return specialCharacters; }
    void OnRender(GraphicsBase& g) override;

private:
    void AddKeyCap(const std::string& name, int widthUnits);
    void AddImage(const std::string& name, float offsetUnits);

    int tooltipSingleLinePosY;
    int tooltipMultiLinePosY;
    int tooltipLineSizeY;
    int tooltipSpecialCharSizeX;
    int tooltipSpecialCharSizeY;
    std::map<std::string, TooltipSpecialCharacter> specialCharacters;
};

} // namespace ostra
