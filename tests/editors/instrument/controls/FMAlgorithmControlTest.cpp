// The operator diagram for every algorithm of the software FM tables and the
// Yamaha chips: boxes inside and apart, every path ending on its target's
// edge, the bus only with two or more carriers, and feedback loops that
// leave from the right place.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "editors/instrument/controls/FMAlgorithmControl.h"
#include "generators/fm/FMAlgorithms.h"
#include "generators/fm/IFMGenerator.h"
#include "generators/fm/FMGeneratorParameters.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "tests/editors/instrument/controls/CustomControlFixture.h"

namespace ostra::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 104;
// With these sizes a box is round((104 - 2) / 5.25) = round(19.43) = 19 pixels. In integer
// division its half is 9, its quarter 4 and its eighth 2, which are the offsets the checks below
// work with.
constexpr int kMargin = 2;

using Info = FMAlgorithmControl::OperatorRenderInfo;

// Leaves out the bottom edge on purpose: a path may arrive at its target from a side or from the
// top, but not from below. The comparisons are exact, so a path end even a fraction of a pixel off
// the edge fails.
bool OnEdge(const Rectangle& r, float x, float y)
{
    const bool onSide = (x == float(r.x) || x == float(r.Right())) && y >= float(r.y) && y <= float(r.Bottom());
    const bool onTop = y == float(r.y) && x >= float(r.x) && x <= float(r.Right());
    return onSide || onTop;
}

// Used for the start of a path, which may also leave through the bottom.
bool OnAnyEdge(const Rectangle& r, float x, float y)
{
    const bool onBottom = y == float(r.Bottom()) && x >= float(r.x) && x <= float(r.Right());
    return onBottom || OnEdge(r, x, y);
}

// Boxes that only touch do not overlap: with one box from 0 to 19 and the next starting at 19, the
// test 19 < 19 is false.
bool Overlap(const Rectangle& a, const Rectangle& b)
{
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

struct Table {
    std::string name;
    std::vector<FMAlgorithm> algorithms;
};

class FMAlgorithmControlTest : public CustomControlFixture {
protected:
    // Gathers three fixed tables and one from each of four chip generators. The chip tables are
    // reached through a live generator and copied, so each Table stands on its own.
    std::vector<Table> AllTables()
    {
        std::vector<Table> tables{{"2 op", FMAlgorithms::Algorithms2Op},
                                  {"3 op", FMAlgorithms::Algorithms3Op},
                                  {"4 op", FMAlgorithms::Algorithms4Op}};
        for (HashName kind : {GeneratorType::YM2413FM, GeneratorType::YM2612FM, GeneratorType::YM3812FM,
                              GeneratorType::YMF262FM}) {
            auto* fm = dynamic_cast<IFMGenerator*>(AddGenerator(kind));
            // A kind that does not offer the FM interface is left out here; the count of seven in
            // the layout test then fails, so it cannot go unnoticed.
            if (fm)
                tables.push_back({std::to_string(int32_t(kind)),
                                  std::vector<FMAlgorithm>(fm->Algorithms().begin(), fm->Algorithms().end())});
        }
        return tables;
    }
};

// An ASSERT in here leaves only this function, so the calling loop still goes on to the remaining
// algorithms.
void ExpectSoundDiagram(const FMAlgorithm& ops, const std::vector<Info>& infos, int s)
{
    ASSERT_EQ(infos.size(), ops.size());
    EXPECT_EQ(s, int(std::round((kHeight - kMargin) / 5.25)));
    int carriers = 0;
    // An operator that feeds no other one is a carrier, which is what an output mask of 0 says.
    for (const FMAlgorithmOpInfo& op : ops)
        carriers += op.OutputMask == 0;
    for (size_t j = 0; j < infos.size(); j++) {
        const Info& info = infos[j];
        SCOPED_TRACE("operator " + info.Label);
        EXPECT_EQ(info.Label, std::to_string(j + 1));
        EXPECT_GE(info.Rect.x, 0);
        EXPECT_GE(info.Rect.y, 0);
        EXPECT_LE(info.Rect.Right(), kWidth);
        EXPECT_LE(info.Rect.Bottom(), kHeight);
        // Starting at j + 1 compares each pair of boxes once and never a box with itself.
        for (size_t k = j + 1; k < infos.size(); k++)
            EXPECT_FALSE(Overlap(info.Rect, infos[k].Rect)) << "with " << infos[k].Label;
        if (info.Carrier) {
            ASSERT_EQ(info.OutputLines.size(), 1u);
            // Paths are flat lists of x and y, so 8 floats are four points (a stub that joins the
            // bus) and 4 floats are a single straight segment.
            EXPECT_EQ(info.OutputLines[0].size(), carriers > 1 ? 8u : 4u) << "a bus only with several carriers";
        } else {
            // There is one line for each set bit, in rising bit order. A mask of 0b0110 gives two
            // lines, the first to operator 2 and the second to operator 3, which is why line
            // advances only on set bits.
            const int targets = std::popcount(uint32_t(ops[j].OutputMask));
            ASSERT_EQ(info.OutputLines.size(), size_t(targets));
            size_t line = 0;
            for (int k = 0; k < 4; k++) {
                if (!(ops[j].OutputMask & (1 << k)))
                    continue;
                const std::vector<float>& points = info.OutputLines[line++];
                EXPECT_TRUE(OnAnyEdge(info.Rect, points[0], points[1])) << "leaves its own box";
                const Rectangle& target = infos[size_t(k)].Rect;
                EXPECT_TRUE(OnEdge(target, points[points.size() - 2], points.back())) << "ends on " << k + 1;
                // With several targets, a line to another column has to start at half the box
                // height, 9 pixels below the top for a box of 19. A target in the same column is
                // exempt, as it is reached straight down.
                if (targets > 1 && target.x != info.Rect.x) {
                    EXPECT_EQ(points[1], float(info.Rect.y + s / 2)) << "two targets: leaves from the side";
                }
                if (target.x == info.Rect.x) {
                    EXPECT_EQ(points.size(), 4u) << "straight down to a target below";
                }
            }
        }
        ASSERT_EQ(info.FeedbackLine.has_value(), ops[j].FeedbackAllowed);
        if (info.FeedbackLine) {
            const std::vector<float>& loop = *info.FeedbackLine;
            EXPECT_EQ(loop[loop.size() - 2], float(info.Rect.x + s / 2));
            EXPECT_EQ(loop.back(), float(info.Rect.y)) << "comes down into its top centre";
            // Ten floats, or five points, mark the loop that leaves from the bottom. Loops of
            // another length are checked only for where they end.
            const bool bottomExit = loop.size() == 10;
            if (bottomExit) {
                // The two halves of the sum are divided separately: 19 / 2 + 19 / 8 = 9 + 2 = 11
                // pixels.
                EXPECT_EQ(loop[2] - loop[0], float(s / 2 + s / 8)) << "steps 5/8 of a box right first";
                EXPECT_EQ(loop[3], loop[1]);
            }
        }
    }
    if (carriers > 1) {
        // The first carrier found sets the bus position that the others are compared with.
        const std::vector<float>* first = nullptr;
        for (const Info& info : infos) {
            if (!info.Carrier)
                continue;
            if (!first)
                first = &info.OutputLines[0];
            EXPECT_EQ(info.OutputLines[0][4], (*first)[4]) << "every stub turns to the same bus x";
            // Indices 5 and 7 are the y values of the third and fourth points, so the last segment
            // drops by a quarter box, 4 pixels here.
            EXPECT_EQ(info.OutputLines[0][7] - info.OutputLines[0][5], float(s / 4));
        }
    }
}

TEST_F(FMAlgorithmControlTest, EveryAlgorithmOfEveryTableLaysOutSoundly)
{
    const std::vector<Table> tables = AllTables();
    // Three fixed tables and four chips; a smaller number means a chip was skipped and its
    // algorithms would go unchecked.
    ASSERT_EQ(tables.size(), 7u);
    for (const Table& table : tables) {
        for (size_t a = 0; a < table.algorithms.size(); a++) {
            SCOPED_TRACE(table.name + " algorithm " + std::to_string(a));
            std::vector<Info> infos;
            // The layout needs no control or window: it fills infos and returns the box size.
            const int s = FMAlgorithmControl::LayoutOperators(table.algorithms[a], kWidth, kHeight, kMargin, infos);
            ExpectSoundDiagram(table.algorithms[a], infos, s);
        }
    }
}

TEST_F(FMAlgorithmControlTest, OneCarrierDrawsNoBus)
{
    // OP1 above OP2, OP2 the only carrier.
    const FMAlgorithm ops{FMAlgorithmOpInfo(0b10, 0, 0, true), FMAlgorithmOpInfo(0, 0, 1, false)};
    std::vector<Info> infos;
    const int s = FMAlgorithmControl::LayoutOperators(ops, kWidth, kHeight, kMargin, infos);
    ASSERT_EQ(infos[1].OutputLines.size(), 1u);
    EXPECT_EQ(infos[1].OutputLines[0].size(), 4u);
    // Without a bus, the carrier's output is just a stub of a quarter box downwards.
    EXPECT_EQ(infos[1].OutputLines[0][3] - infos[1].OutputLines[0][1], float(s / 4));
    // Straight down, with the feedback loop stepping right from the bottom.
    EXPECT_EQ(infos[0].OutputLines[0],
              (std::vector<float>{float(infos[0].Rect.x + s / 2), float(infos[0].Rect.Bottom()),
                                  float(infos[1].Rect.x + s / 2), float(infos[1].Rect.y)}));
    ASSERT_TRUE(infos[0].FeedbackLine);
    EXPECT_EQ(infos[0].FeedbackLine->size(), 10u);
}

TEST_F(FMAlgorithmControlTest, FollowsOnlyItsOwnGeneratorsAlgorithm)
{
    Generator* mine = AddGenerator(GeneratorType::FM4Op);
    // A second generator of the same kind, so a change to its algorithm goes through the same
    // parameter and differs only in the owner passed to SetValue.
    Generator* other = AddGenerator(GeneratorType::FM4Op);
    const ParameterInfo& control = Param(*mine, FMGeneratorParameters::AlgorithmControl);
    auto& diagram = Show(std::make_unique<FMAlgorithmControl>(window.Ctx(), mine, control), kWidth, kHeight);
    diagram.SendAddedToWindow();
    ASSERT_FALSE(diagram.RenderInfo().empty()) << "laid out by the resize";
    auto& algorithm = const_cast<ParameterInfo&>(*dynamic_cast<IFMGenerator*>(mine)->AlgorithmParameter());
    const int before = diagram.Algorithm();
    algorithm.SetValue(other, ParameterValue(int32_t(before + 1)));
    EXPECT_EQ(diagram.Algorithm(), before);
    // Starting from 0, the value 1.5 must give algorithm 2, where cutting off the fraction would
    // give 1.
    algorithm.SetValue(mine, ParameterValue(float(before) + 1.5f));
    EXPECT_EQ(diagram.Algorithm(), before + 2) << "a float value rounds half away from zero";
    Draw();
    // One rounded box for each of the four operators, with the labels drawn in operator order.
    EXPECT_EQ(G().Of(PrimitiveKind::FillRoundedRectangle).size(), 4u);
    EXPECT_EQ(G().Texts(), (std::vector<std::string>{"1", "2", "3", "4"}));
}

} // namespace
} // namespace ostra::testing
