/*
 * Declares a dialog that owns its menu state: the options passed to the constructor, atlas
 * references for their icons, and the scroll container. Entries are addressed by integer index,
 * and the hovered one is shared state that callers set and read through methods here. Behaviour
 * bits arrive once, in the constructor, and are tested by masking.
 */
#pragma once
// The pop-up menu: opened at the pointer, lists its entries with icons,
// marks and separators in one scroll container, acts on release.
#include <memory>
#include <vector>

#include "controls/ScrollContainer.h"
#include "controls/dialogs/Dialog.h"
#include "controls/menu/ContextMenuOption.h"
#include "render/types/Color.h"

namespace ostra {

class ContextMenuDialog : public Dialog {
public:
    static constexpr DialogFlags kFlags = DialogFlags(DialogPlaceAtCursor | DialogAllowClickOutside |
                                                      DialogNoTransition | DialogCloseOnResize);

    ContextMenuDialog(ControlWindow& win, std::vector<ContextMenuOption> options, ContextMenuFlags f,
                      Color overrideColor = Color());

    int GetIndexAtCoord(int x, int y) const;
    void ActivateItem(int index);
    void SetHoveredItemIndex(int idx);
    void UpdateTooltip();
    // Masks a single bit: flags of 6 (2 | 4) give true, flags of 3 (1 | 2) give false.
    bool IgnoreFirstClickOutside() const { return (contextFlags & ContextMenuIgnoreFirstClickOutside) != 0; }
    void OnShowDialog() override;
    int HoveredItemIndex() const { return hoveredItemIndex; }
    int ItemSizeY() const { return itemSizeY; }
    int IconSize() const { return iconSize; }
    bool LargeStyle() const { return largeStyle; }
    // Dereferences the owning pointer, so it may be called only once scrollContainer has been set.
    ScrollContainer& Scroll() const { return *scrollContainer; }
    const std::vector<ContextMenuOption>& Options() const { return menuOptions; }

protected:
    void OnKeyDown(KeyEventArgs& e) override;

private:
    void Build();
    void RenderEntries(GraphicsBase& g);
    // Takes iconColor and icon by non-const reference, so it can replace both for its caller.
    void RenderMark(CommandList& list, const ContextMenuOption& option, Color& iconColor,
                    TextureAtlasRef& icon);

    int margin;
    int minSizeX;
    bool largeStyle = false;
    int iconSize = 0;
    int itemSizeY = 0;
    // Starts at -1, which is no valid position in menuOptions, so callers must check before
    // indexing with it.
    int hoveredItemIndex = -1;
    float imageScale = 1.0f;
    Color color;
    Color outlineColor;
    ContextMenuFlags contextFlags;
    std::vector<TextureAtlasRef> bmpContextMenu;
    TextureAtlasRef bmpMenuCheckOn;
    TextureAtlasRef bmpMenuRadio;
    std::vector<ContextMenuOption> menuOptions;
    std::unique_ptr<ScrollContainer> scrollContainer;
};

} // namespace ostra
