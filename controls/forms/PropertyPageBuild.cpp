// Laying a property page's visible rows out into its host.
#include <algorithm>

#include "controls/Container.h"
#include "controls/forms/PropertyPage.h"
#include "controls/images/ImageBox.h"
#include "controls/widgets/Label.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"

namespace ostra {

// Every visible labelled row counts, full-width ones too, so a long label
// anywhere widens the label column of every two-column row.
int PropertyPage::LabelColumnWidth()
{
    int widest = 0;
    for (Property& p : properties) {
        if (!p.visible || !p.label)
            continue;
        // Each label is in the host only while it is measured; PlaceRow adds it again later, in
        // row order.
        container->AddControl(p.label.get());
        widest = std::max(widest, p.label->MeasureWidth());
        container->RemoveControl(p.label.get());
    }
    return widest;
}

void PropertyPage::PlaceRow(Property& p, int y, int labelWidth, int& rowHeight)
{
    const int m = container->GetTheme().MarginMedium;
    // Reserved on each labelled two-column row, with or without an icon, so that the controls
    // share one right edge.
    const int warningWidth = showWarnings ? m + container->Dpi().ScaleForWindow(16) : 0;
    Control& control = *p.control;
    if (p.label)
        container->AddControl(p.label.get());
    container->AddControl(&control);
    if (p.label && (p.flags & (PropertyForceFullWidth | PropertyMultiLineLabel)) != 0) {
        Label& label = *p.label;
        label.Move(0, y, layoutWidth, label.Height());
        const int gap = (p.flags & PropertyMultiLineLabel) != 0 ? m : 0;
        control.Move(0, y + label.Height() + gap, layoutWidth, control.Height());
        rowHeight = control.Bottom() - y;
    } else if (p.label) {
        Label& label = *p.label;
        label.Move(0, y, labelWidth, label.Height());
        // With a layout width of 400, labels 100 wide, a margin of 8 and a warning strip of 24,
        // the control starts at 108 and is 268 wide. It ends at 376, one margin before a 16-wide
        // icon at 384.
        control.Move(m + labelWidth, y, layoutWidth - labelWidth - warningWidth - m, control.Height());
        rowHeight = std::max(label.Height(), control.Height());
    } else {
        control.Move(0, y, layoutWidth, control.Height());
        rowHeight = control.Height();
    }
    if (ImageBox* icon = p.warningIcon.get()) {
        // Needs the final row height to centre the icon: 16 high in a 24-high row at y 40 puts it
        // at 44.
        icon->Move(layoutWidth - icon->Width(), y + (rowHeight - icon->Height()) / 2);
        container->AddControl(icon);
    }
}

// The host is cleared first, then all labels are measured, as the first row already needs the
// common column width.
int PropertyPage::Build()
{
    const int m = container->GetTheme().MarginMedium;
    container->RemoveAllControls();
    const int labelWidth = LabelColumnWidth();
    int y = 0;
    for (size_t i = 0; i < properties.size(); i++) {
        Property& p = properties[i];
        if (!p.visible)
            continue;
        int h = 0;
        PlaceRow(p, y, labelWidth, h);
        y += h;
        // The margin follows every row but the last of the list, hidden or not.
        if (i + 1 < properties.size())
            y += m;
    }
    // Two rows of 20 with a margin of 8 give 49. With the second one hidden, the first still adds
    // its margin and the result is 29.
    layoutHeight = y + 1;
    return layoutHeight;
}

} // namespace ostra
