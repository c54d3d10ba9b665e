// Vector icons: parsing, bounds, the shipped icons, loading by the renderer
// and drawing through a command list.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/CommandList.h"
#include "render/ImageSource.h"
#include "render/RecordingBackend.h"
#include "render/vectors/DrawLineCommand.h"
#include "render/vectors/VectorGraphics.h"
#include "tests/render/RecordingFrame.h"

namespace ostra {
namespace {

void ExpectBounds(const RectangleF& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST(VectorIconParsing, HeadersFixBoundsOnlyWithAllFourKeys)
{
    const VectorGraphics fixed = VectorGraphics::ParseText("Vector MinX=1 MinY=1 MaxX=3 MaxY=2\n"
                                                           "DrawLine Width=3 Smooth=true Color=FF000080\n"
                                                           "  Vertex = 5, 6\n"
                                                           "Vertex=7,8\n"
                                                           "not a vertex\n"
                                                           "Vertex=9,9\n");
    // The header's maxima become the width and height, and the origin is 0 in spite of MinX=1 and
    // MinY=1. The vertices at 5 to 8 lie outside the box and do not widen it.
    ExpectBounds(fixed.Bounds(), 0, 0, 3, 2);
    ASSERT_EQ(fixed.Commands().size(), 1u);
    const auto& line = static_cast<const DrawLineCommand&>(*fixed.Commands()[0]);
    // Spaces around the key and the numbers are accepted. The line that is no vertex ends the
    // list, so the (9, 9) after it is dropped.
    EXPECT_EQ(line.Vertices(), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(line.Width(), 3);
    EXPECT_TRUE(line.Smooth());
    EXPECT_FALSE(line.Nice());
    // The hex digits are read in the order R, G, B, A: FF, 00, 00, 80 gives an alpha of 128.
    EXPECT_EQ(line.LineColor(), Color(255, 0, 0, 128));

    const VectorGraphics partial =
        VectorGraphics::ParseText("Vector MinX=1 MinY=1 MaxX=3\nDrawLine\nVertex=2,2\nVertex=3.5,3\n");
    // With MaxY missing, MaxX=3 has no effect either. The box runs from the origin to the largest
    // vertex values, 3.5 and 3.
    ExpectBounds(partial.Bounds(), 0, 0, 3.5f, 3);

    const VectorGraphics headless = VectorGraphics::ParseText("DrawLine Nice=TRUE Unknown=1\nVertex=2,2\nVertex=3,5\n"
                                                              "DrawLine\nVertex=1,4\n");
    // With no header the box is tight around the vertices of both commands: x runs from 1 to 3 and
    // y from 2 to 5, so the size is 2 by 3.
    ExpectBounds(headless.Bounds(), 1, 2, 2, 3);
    EXPECT_TRUE(static_cast<const DrawLineCommand&>(*headless.Commands()[0]).Nice());
}

TEST(VectorIconParsing, MalformedValuesFailTheIcon)
{
    // The last text holds no bad value. It is there because a DrawLine without vertices must fail
    // too.
    const char* bad[] = {
        "DrawLine Width=wide\nVertex=0,0\n", "DrawLine Nice=yes\nVertex=0,0\n",
        "DrawLine Color=red\nVertex=0,0\n",  "DrawLine\nVertex=0,x\n",
        "Vector MinX=a MinY=0 MaxX=1 MaxY=1\n", "DrawLine\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(VectorGraphics::ParseText(text), std::invalid_argument);
    }
}

TEST(VectorIconParsing, EveryShippedIconParsesWithinItsBox)
{
    int vertices = 0;
    for (const char* family : {"OplWave", "SsgEnv"}) {
        for (int k = 0; k < 8; ++k) {
            const std::string name = std::string(family) + std::to_string(k);
            SCOPED_TRACE(name);
            const std::optional<VectorGraphics> icon =
                VectorGraphics::CreateFromResource("OstraStudio.Resources.Vectors." + name + ".txt");
            // An assertion that stops the test, since the optional is dereferenced right below.
            ASSERT_TRUE(icon);
            ExpectBounds(icon->Bounds(), 0, 0, 4, 1);
            ASSERT_EQ(icon->Commands().size(), 1u);
            const auto& line = static_cast<const DrawLineCommand&>(*icon->Commands()[0]);
            EXPECT_EQ(line.Width(), 2);
            EXPECT_TRUE(line.Nice());
            // Vertex bounds: SsgEnv shapes reach both edges, OplWave ones stay inside.
            const RectangleF own = line.GetBounds();
            EXPECT_GE(own.y, 0.0f);
            EXPECT_LE(own.Bottom(), 1.0f);
            EXPECT_FLOAT_EQ(own.x, 0.0f);
            EXPECT_FLOAT_EQ(own.Right(), 4.0f);
            // Vertices are stored flat as x, y pairs, so half the array size is the number of
            // points.
            vertices += int(line.Vertices().size() / 2);
        }
    }
    // Over 100 points in 16 icons is more than six on average, which catches icons that parse but
    // lose most of their shape.
    EXPECT_GT(vertices, 100);
}

// An in-memory source with three entries: an icon that parses, one with a bad width, and a valid
// text under Images instead of Vectors. Only the first may be loaded.
class IconSource final : public ImageSource {
public:
    std::vector<std::string> Names() const override
    {
        std::vector<std::string> names;
        for (const auto& [name, text] : files)
            names.push_back(name);
        return names;
    }
    std::optional<std::span<const uint8_t>> Find(std::string_view name) const override
    {
        const auto it = files.find(std::string(name));
        if (it == files.end())
            return std::nullopt;
        // The span points into the string held by the map, so it is valid only while this source
        // lives and the entry stays unchanged.
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size());
    }
    std::map<std::string, std::string> files = {
        {"OstraStudio.Resources.Vectors.Good.txt", "DrawLine Width=2 Nice=True\nVertex=0,0\nVertex=4,1\n"},
        {"OstraStudio.Resources.Vectors.Broken.txt", "DrawLine Width=two\nVertex=0,0\n"},
        {"OstraStudio.Resources.Images.Good.txt", "DrawLine\nVertex=0,0\n"},
    };
};

TEST(VectorIconDrawing, TheRendererLoadsWhatParsesAndDrawsTintedThroughTheTransform)
{
    const DpiScaling dpi;
    RecordingBackend graphics(dpi, true);
    EXPECT_EQ(graphics.AllVectorGraphics().size(), 16u) << "the shipped icons load at start-up";
    graphics.LoadVectorGraphics(IconSource());
    // One icon, not 17: loading from a source replaces the icons loaded before.
    ASSERT_EQ(graphics.AllVectorGraphics().size(), 1u) << "the broken icon and the non-icon are left out";
    ASSERT_NE(graphics.GetVectorGraphics("Good"), nullptr);

    testing::BeginFrame(graphics, 200, 100);
    CommandList& list = graphics.GetCommandList(GraphicsLayer::Default);
    list.DrawVectorGraphics("Broken", Color::White, 0, 0);
    list.DrawVectorGraphics("Missing", Color::White, 0, 0);
    // Checked before the good icon is drawn, because afterwards the list would no longer be empty.
    EXPECT_FALSE(list.HasAnything()) << "an unknown icon draws nothing";

    list.DrawVectorGraphics("Good", Color(255, 255, 255, 128), 10, 20, 10.0f);
    ASSERT_FALSE(list.GetSmoothLineDrawData().empty());
    const LineSmoothBatch& batch = list.GetSmoothLineDrawData()[0];
    // Guards the loop below: with no vertices it would check no colour and leave the extremes at
    // their start values.
    ASSERT_GT(batch.colIdx, 0);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < batch.colIdx; ++i) {
        EXPECT_EQ(batch.colArray[size_t(i)], Color(255, 255, 255, 128)) << "half alpha tint halves the alpha";
        // Positions are x, y pairs and colours are one per vertex, so colour i belongs to the
        // floats 2 * i and 2 * i + 1. The loop stops at colIdx, the filled part, not at the
        // array's size.
        minX = std::min(minX, batch.vtxArray[size_t(2 * i)]);
        maxX = std::max(maxX, batch.vtxArray[size_t(2 * i)]);
        minY = std::min(minY, batch.vtxArray[size_t(2 * i + 1)]);
        maxY = std::max(maxY, batch.vtxArray[size_t(2 * i + 1)]);
    }
    // The line from (0, 0) to (4, 1) at scale 10 from (10, 20), widened by its width.
    EXPECT_NEAR(minX, 10.0f, 3.0f);
    // 10 + 4 * 10 = 50 on the right and 20 + 1 * 10 = 30 at the bottom. The tolerance of 3 leaves
    // room for the line's width and its soft edge.
    EXPECT_NEAR(maxX, 50.0f, 3.0f);
    EXPECT_NEAR(minY, 20.0f, 3.0f);
    EXPECT_NEAR(maxY, 30.0f, 3.0f);
    graphics.EndDrawFrame(false);
}

} // namespace
} // namespace ostra
