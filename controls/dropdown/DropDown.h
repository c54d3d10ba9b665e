#pragma once
// A single-choice list. Closed it is one row with the selection and an
// arrow; a press opens a scrolling list of at most ten rows over whatever
// lies below, which claims every point until it closes.
#include <memory>
#include <string>
#include <vector>

#include "controls/ScrollContainer.h"
#include "platform/localization/LocalizedString.h"

namespace ostra {

class DropDownOptionsDialog;

class DropDown : public ScrollContainer {
public:
    static constexpr int MaxItemsInList = 10;
    using SelectedIndexChangedDelegate = Event<Control*, int>;
    using ListClosingDelegate = Event<Control*>;

    DropDown(const ControlContext& ctx, std::vector<std::string> list, int index, bool trans = false);
    ~DropDown() override;

    SelectedIndexChangedDelegate SelectedIndexChanged;
    ListClosingDelegate ListClosing;
    static LocalizedString SelectValueLabel;

    // The selected item, or none.
    const std::string* Text() const;
    const std::string& Prompt() const { return prompt; }
    void SetPrompt(const std::string& value) { prompt = value; }
    bool IsGridChild() const { return isGridChild; }
    void SetIsGridChild(bool value) { isGridChild = value; }
    int SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int value);
    int HighlightedIndex() const { return selectedIndexTemp; }
    const std::vector<std::string>& Items() const { return items; }
    void SetItems(std::vector<std::string> value);
    void SetRowHeight(int value);
    int RowHeight() const { return rowHeight; }
    bool ListOpened() const { return listOpened; }
    void SetListOpened(bool open);
    void EnsureSelectedItemVisible(int delta);
    void UpdateScrollParams();
    int GetListScroll() const { return scrollY / rowHeight; }
    void ShowMobileListDialog();

    bool HitTest(Point winPos) const override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnPointerDown(PointerEventArgs& e) override;
    void OnPointerMove(PointerEventArgs& e) override;
    void OnPointerLeave() override;
    void OnMouseWheel(PointerEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnTouchClick(PointerEventArgs& e) override;
    void OnLostKeyboardFocus(bool tab) override;
    void OnAddedToWindow() override;
    std::string GetTooltipInternal() const override;

private:
    void UpdateListHover(const PointerEventArgs& e);
    // The row under y in the opened list, or -1 off the rows.
    int RowAt(int y) const;
    void RenderList(GraphicsBase& g);

    TextureAtlasRef bmpArrow;
    std::vector<std::string> items;
    std::string prompt;
    int selectedIndex;
    int selectedIndexTemp = -1;
    bool hover = false;
    bool listOpened = false;
    bool isGridChild = false;
    bool transparent;
    int numVisibleItems = 0;
    int margin;
    int rowHeight;
    // Kept until the next one is shown, so its completion never outlives it.
    std::unique_ptr<DropDownOptionsDialog> optionsDialog;
};

} // namespace ostra
