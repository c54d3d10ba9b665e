// Sections of the editors' side panel, found by their keys.
#include <gtest/gtest.h>

#include "controls/Panel.h"
#include "controls/ToolPanel.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/layouts/LinearLayout.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Unscoped, so the values convert to the panel's keys without a cast. Never is deliberately not
// added to the panel.
enum Key { General = 1, Envelope = 2, Empty = 3, Never = 99 };

// A panel with three sections: one with a 100-pixel row, one whose row count a test can change,
// and one that stays empty.
struct ToolPanelFixture {
    FakeWindow window;
    TestRoot root{window};
    ToolPanel panel{window.Ctx(), false};
    std::vector<std::unique_ptr<Panel>> made;
    int envelopeRows = 0;

    ToolPanelFixture()
    {
        root.AddControl(&panel);
        panel.Resize(200, 100);
        // Sections are added between the begin and end calls. The callbacks keep a pointer to the
        // fixture, which must therefore stay in place while the panel can rebuild.
        panel.BeginToolLayout(200);
        panel.AddSection(General, [this](LinearLayout& l) { AddRow(l, 100); }, {}, [] { return "General"; });
        // Reads envelopeRows each time it runs. The count is 0 during construction, so the section
        // starts out empty and fills only on a later rebuild.
        panel.AddSection(Envelope, [this](LinearLayout& l) {
            for (int i = 0; i < envelopeRows; i++)
                AddRow(l, 20);
        }, {}, [] { return "Envelope"; });
        panel.AddSection(Empty, [](LinearLayout&) {}, {}, [] { return "Empty"; });
        panel.EndToolLayout();
    }
    void AddRow(LinearLayout& layout, int height)
    {
        made.push_back(std::make_unique<Panel>(window.Ctx(), Color()));
        // The layout receives a raw pointer; made owns the row and keeps it alive, including rows
        // from earlier builds.
        made.back()->Resize(100, height);
        layout.AddControl(made.back().get());
    }
    const ToolPanel::Section& Of(Key key) const
    {
        for (const auto& s : panel.Sections())
            if (s.Key == key)
                return s;
        // Throws rather than returning a null result, so a wrong key fails the test at once.
        throw std::logic_error("no section");
    }
};

TEST(ToolPanel, SectionsAreFoundByTheirKeysAndUnknownKeysDoNothing)
{
    ToolPanelFixture f;
    ASSERT_EQ(f.panel.Sections().size(), 3u);
    EXPECT_EQ(f.Of(General).Button->Text(), "General");
    EXPECT_TRUE(f.panel.IsSectionExpanded(General)) << "sections are built expanded";
    f.panel.SetSectionExpanded(General, false);
    EXPECT_FALSE(f.panel.IsSectionExpanded(General));
    EXPECT_TRUE(f.panel.IsSectionExpanded(Envelope));

    // An unknown key reads as collapsed, and the setters and the rebuild below must neither throw
    // nor create a section for it.
    EXPECT_FALSE(f.panel.IsSectionExpanded(Never));
    f.panel.SetSectionExpanded(Never, true);
    f.panel.SetSectionVisible(Never, false);
    f.panel.SetSectionVisibleIfNotEmpty(Never);
    f.panel.RebuildSection(Never);
    EXPECT_EQ(f.panel.Sections().size(), 3u);
}

TEST(ToolPanel, AnEmptySectionHidesAndShowsAgainOnceItsRebuildAddsAControl)
{
    ToolPanelFixture f;
    f.panel.SetSectionVisibleIfNotEmpty(Envelope);
    EXPECT_FALSE(f.Of(Envelope).Button->Visible());
    f.envelopeRows = 2;
    // Runs the section's callback again, now with two rows. Visibility is then requested anew,
    // since the call looks at the controls present at that moment.
    f.panel.RebuildSection(Envelope);
    EXPECT_EQ(f.Of(Envelope).Layout->Controls().size(), 2u);
    f.panel.SetSectionVisibleIfNotEmpty(Envelope);
    EXPECT_TRUE(f.Of(Envelope).Button->Visible());
    f.panel.SetSectionVisibleIfNotEmpty(Empty);
    EXPECT_FALSE(f.Of(Empty).Button->Visible());
}

TEST(ToolPanel, TheMaximumHeightCapsThePanelAndTheRestScrolls)
{
    ToolPanelFixture f;
    const int content = f.panel.VirtualSizeY();
    EXPECT_GT(content, 100) << "the first section alone holds 100 pixels";
    // Less than the content needs, so the height is cut to 60 while the virtual size keeps the
    // full length for scrolling.
    f.panel.SetMaximumHeight(60);
    EXPECT_EQ(f.panel.Height(), 60);
    EXPECT_EQ(f.panel.VirtualSizeY(), content);
    // A limit above the content does not stretch the panel; it takes the content's height.
    f.panel.SetMaximumHeight(100000);
    EXPECT_EQ(f.panel.Height(), content);
}

} // namespace
} // namespace ostra::testing
