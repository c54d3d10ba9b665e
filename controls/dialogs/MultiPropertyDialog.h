#pragma once
// A window dialog with a column of tab buttons at the left and one property
// page per tab at the right, each in its own scroll container. Tabs form
// groups (sections) separated by a margin; all pages share one height.
#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/WindowDialog.h"
#include "controls/forms/PropertyPage.h"

namespace ostra {

class Button;
class ScrollContainer;

class MultiPropertyDialog : public WindowDialog {
public:
    struct PropertyPageTab {
        Button* button = nullptr;
        ScrollContainer* container = nullptr;
        std::unique_ptr<PropertyPage> properties;
        // 0: the page is shown whole, without scrolling.
        int scrollHeight = 0;
        bool visible = true;
        bool newSection = false;
        std::string image;
    };

    MultiPropertyDialog(ControlWindow& win, const std::string& title, DialogFlags flags, int width, int tabsWidth);
    ~MultiPropertyDialog() override;

    // Not raised on this platform.
    Event<int> PageCustomActionActivated;

    PropertyPage& AddPropertyPage(const std::string& text, const std::string& image, bool newSection = false,
                                  int scroll = 0);
    PropertyPage& GetPropertyPage(int idx);
    void SetPageVisible(int idx, bool visible);
    const PropertyPageTab& Tab(int idx) const { return tabs.at(size_t(idx)); }
    int TabCount() const { return int(tabs.size()); }
    int InitialPageIndex() const { return initialPageIndex; }
    void SetInitialPageIndex(int value) { initialPageIndex = value; }
    int SelectedIndex() const { return selectedIndex; }
    int TabsSizeX() const { return tabsSizeX; }
    int TabsSizeY() const { return tabsSizeY; }

    void SetSelectedTab(int idx);
    void UpdateTabLayout();
    void OnShowDialog() override;

private:
    PropertyPageTab& TabAt(int idx);
    void LayOutTabButtons(int& pageHeight);
    void FocusFirstControlOf(ScrollContainer& page);

    int tabsSizeX;
    int tabsSizeY;
    int initialPageIndex = 0;
    int selectedIndex = 0;
    // Destroyed before the base's children, among them the page hosts.
    std::vector<PropertyPageTab> tabs;
};

} // namespace ostra
