/*
 * Stacks collapsible sections in a scrolling panel. BeginToolLayout drops the old sections and
 * creates the outer layout, AddSection appends a header whose panel holds an inner layout, and
 * EndToolLayout fits the panel to the result. AddSection uses the outer layout unchecked, so
 * BeginToolLayout has to come first. Later height changes of the outer layout arrive in
 * Layout_Resized, which refits the scroll range and caps the visible height at maxSizeY. Sections
 * hold raw pointers into the objects kept alive by headers.
 */
#include "controls/ToolPanel.h"

#include <algorithm>

#include "controls/accordion/AccordionButton.h"
#include "controls/accordion/AccordionExpandablePanel.h"
#include "controls/accordion/AccordionVerticalLayout.h"
#include "controls/layouts/LinearLayout.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts ToolPanel::Texts("ToolPanel", {{"ExpandTooltip", &ExpandTooltip}});

ToolPanel::ToolPanel(const ControlContext& ctx, bool)
    : ScrollContainer(ctx), margin(ctx.Dpi->ScaleForWindow(4)), sectionSpacing(ctx.Dpi->ScaleForWindow(1)),
      controlSpacing(ctx.Dpi->ScaleForWindow(2))
{
    SetColor(Theme::DarkGreyColor2);
}

ToolPanel::~ToolPanel()
{
    // The layout was added by raw pointer, so it is detached while its unique_ptr still holds it.
    RemoveAllControls();
    // Sections' layouts belong to their headers' panels, which go with them.
    sections.clear();
    headers.clear();
}

void ToolPanel::BeginToolLayout(int width)
{
    const int w = std::max(width, 1);
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(Theme::MediumGreyColor2), RoundedClipRegionOption::Outline);
    // The old layout leaves the child list before make_unique below destroys it; sections go
    // before the headers they point into.
    RemoveAllControls();
    sections.clear();
    headers.clear();
    layout = std::make_unique<AccordionVerticalLayout>(Context(), sectionSpacing);
    layout->Resize(w, 1000);
    layout->SetAnchor(AnchorTopAndSides);
    // Subscribed after the first Resize, so that one does not reach Layout_Resized.
    layout->Resized.Subscribe([this](Control*, ResizeEventArgs&) { Layout_Resized(); });
    SetBorder(false);
    AddControl(layout.get());
    BeginLayout(w, 2000);
}

// The returned reference points into a vector: the next AddSection may move the elements and leave
// it dangling. The text is asked for once, here, while the image delegate is asked again whenever
// the header draws.
ToolPanel::Section& ToolPanel::AddSection(SectionKey key, BuildControls build, ImageDelegate image, TextDelegate text)
{
    auto header = std::make_unique<AccordionButton>(
        Context(), text ? text() : std::string(), "<MouseLeft> " + ExpandTooltip.Value(), "", Theme::LightGreyColor1,
        Theme::DarkGreyColor4, AccordionButtonStyle::Expand, false, false, true, Theme::DarkGreyColor2,
        Theme::DarkGreyColor2);
    if (image)
        header->GetImage = [image](AccordionButton*) {
            Color tint = Theme::WhiteColor;
            return image(tint);
        };
    header->SetAnchor(AnchorTopAndSides);
    header->SetVisible(Visible());
    layout->AddControl(header.get());

    auto sectionLayout = std::make_unique<LinearLayout>(Context(), true, controlSpacing);
    sectionLayout->SetMargins(margin, margin, margin, margin);
    sectionLayout->Resize(header->Width(), 1000);
    // Top and sides only: the panel sizes itself to the layout, not the other way.
    sectionLayout->SetAnchor(AnchorTopAndSides);
    // The callback fills a suspended layout, which resumes before the panel takes it, because the
    // panel measures its content when a control is added.
    sectionLayout->SuspendLayout();
    if (build)
        build(*sectionLayout);
    sectionLayout->ResumeLayout();
    LinearLayout* raw = header->ExpandableContainer()->AddOwnedControl(std::move(sectionLayout));

    // The raw button pointer is taken before the move below; moving the unique_ptr leaves the
    // button at the same address.
    sections.push_back({key, std::move(build), header.get(), raw});
    headers.push_back(std::move(header));
    return sections.back();
}

void ToolPanel::EndToolLayout()
{
    EndLayout(false);
    FitToContent();
}

void ToolPanel::FitToContent()
{
    // Height first becomes the full content height and is stored as the virtual size; the cap
    // comes later. With content of 900 and a maximum of 600, Layout_Resized then shrinks the panel
    // to 600 and 300 remain to scroll.
    ResizeToContent(0, false, true, true);
    SetVirtualSizeY(Height());
}

void ToolPanel::Layout_Resized()
{
    FitToContent();
    Resize(Width(), std::max(1, std::min(maxSizeY, VirtualSizeY())));
}

void ToolPanel::SetMaximumHeight(int height)
{
    // Kept for Layout_Resized, which applies the same limit after each later change. The height
    // never drops below 1, even for a limit of 0.
    maxSizeY = height;
    Resize(Width(), std::max(1, std::min(height, VirtualSizeY())));
}

void ToolPanel::Refresh()
{
    for (Section& section : sections)
        section.Layout->RepositionControls();
}

ToolPanel::Section* ToolPanel::Find(SectionKey key)
{
    // The first match wins, so a section added under a duplicate key cannot be reached by it.
    auto it = std::find_if(sections.begin(), sections.end(), [key](const Section& s) { return s.Key == key; });
    return it == sections.end() ? nullptr : &*it;
}

const ToolPanel::Section* ToolPanel::Find(SectionKey key) const { return const_cast<ToolPanel*>(this)->Find(key); }

void ToolPanel::SetSectionExpanded(SectionKey key, bool expanded)
{
    if (Section* section = Find(key))
        section->Button->SetExpanded(expanded);
}

bool ToolPanel::IsSectionExpanded(SectionKey key) const
{
    const Section* section = Find(key);
    // Reads the panel's visibility, so a section still sliding open or shut counts as expanded.
    return section && section->Button->ExpandableContainer()->Visible();
}

void ToolPanel::SetSectionVisible(SectionKey key, bool visible)
{
    if (Section* section = Find(key))
        section->Button->SetVisible(visible);
}

void ToolPanel::SetSectionVisibleIfNotEmpty(SectionKey key)
{
    if (Section* section = Find(key))
        section->Button->SetVisible(!section->Layout->Controls().empty());
}

void ToolPanel::RebuildSection(SectionKey key)
{
    Section* section = Find(key);
    if (!section)
        return;
    // The layout object is emptied and reused, which keeps the pointers in Section valid. Without
    // a callback the section stays empty.
    section->Layout->RemoveAllControls();
    section->Layout->SuspendLayout();
    if (section->BuildCallback)
        section->BuildCallback(*section->Layout);
    section->Layout->ResumeLayout();
    Refresh();
}

} // namespace ostra
