#pragma once
// The side panel of every full editor: a scrolling column of collapsible
// sections, each a header over a vertical layout that a callback of the
// editor fills. The editor names each section by a key of its own choosing,
// passed back to expand, collapse, show, hide or rebuild it; an unknown key
// does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ScrollContainer.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/types/Color.h"

namespace ostra {

class AccordionButton;
class AccordionVerticalLayout;
class LinearLayout;

class ToolPanel : public ScrollContainer {
public:
    using SectionKey = int;
    using BuildControls = std::function<void(LinearLayout& container)>;
    using ImageDelegate = std::function<std::string(Color& tint)>;
    using TextDelegate = std::function<std::string()>;
    using EnabledDelegate = std::function<bool()>;
    using CloseClickedDelegate = std::function<void()>;

    struct Section {
        SectionKey Key = 0;
        BuildControls BuildCallback;
        AccordionButton* Button = nullptr;
        LinearLayout* Layout = nullptr;
    };

    static inline LocalizedString ExpandTooltip;
    static const LocalizedTexts Texts;

    // This platform shows no close button, whatever the flag says.
    ToolPanel(const ControlContext& ctx, bool showCloseButton);
    ~ToolPanel() override;

    // Kept for editors that subscribe; never raised here.
    Event<> CloseClicked;

    void BeginToolLayout(int width);
    Section& AddSection(SectionKey key, BuildControls build, ImageDelegate image, TextDelegate text);
    void EndToolLayout();
    void SetMaximumHeight(int height);
    void Refresh();

    void SetSectionExpanded(SectionKey key, bool expanded);
    bool IsSectionExpanded(SectionKey key) const;
    void SetSectionVisible(SectionKey key, bool visible);
    void SetSectionVisibleIfNotEmpty(SectionKey key);
    void RebuildSection(SectionKey key);

    const std::vector<Section>& Sections() const { return sections; }
    int MaximumHeight() const { return maxSizeY; }

private:
    Section* Find(SectionKey key);
    const Section* Find(SectionKey key) const;
    void FitToContent();
    void Layout_Resized();

    int margin;
    int sectionSpacing;
    int controlSpacing;
    int maxSizeY = 1000000;
    std::unique_ptr<AccordionVerticalLayout> layout;
    std::vector<Section> sections;
    std::vector<std::unique_ptr<AccordionButton>> headers;
};

} // namespace ostra
