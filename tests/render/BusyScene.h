/*
 * Records one fixed, deterministic frame into the default command list, so repeated runs draw the
 * same content. Each region opens its clip, moves the origin to its own corner, records shapes,
 * lines and text in coordinates local to that corner, then undoes both. Nothing here begins or
 * ends the frame; that is left to the caller.
 */
#pragma once
// A busy frame of controls for the renderer's benchmark and its batch test:
// in 100 clip regions, 10,000 rectangles (plain, smooth rounded, outlined,
// gradient), 2,000 lines (1-pixel, 3-pixel and 16-point smooth polylines) and
// 1,000 runs of 24 Latin characters.
#include <array>
#include <string>

#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/text/Fonts.h"

namespace ostra::testing {

inline constexpr int kSceneRegions = 100;
inline constexpr int kSceneRectangles = 10000;
inline constexpr int kSceneLines = 2000;
inline constexpr int kSceneTextRuns = 1000;
inline constexpr int kScenePolylinePoints = 16;

inline const std::array<std::string, 4>& SceneTexts()
{
    // Built once on the first call and returned by reference, so recording text does not construct
    // the strings again.
    static const std::array<std::string, 4> texts = {"Channel volume and pan 1", "Square duty cycle 12.5 %",
                                                     "Pattern 07 - Verse lead", "Attack 0.25 s, release 1"};
    return texts;
}

inline void RecordBusyScene(GraphicsBase& g, const Fonts& fonts)
{
    CommandList& list = g.DefaultCommandList();
    // These are integer divisions, so the totals hold only while each is a multiple of
    // kSceneRegions. Here a region gets 100 rectangles, 20 lines and 10 texts.
    const int rectanglesPerRegion = kSceneRectangles / kSceneRegions;
    const int linesPerRegion = kSceneLines / kSceneRegions;
    const int textsPerRegion = kSceneTextRuns / kSceneRegions;
    std::array<float, 2 * kScenePolylinePoints> polyline{};
    for (int r = 0; r < kSceneRegions; r++) {
        const float rx = float(r % 10) * 128.0f, ry = float(r / 10) * 72.0f;
        // The clip comes before the translation because PushClipRegion applies the current
        // transform itself; the other way round, rx and ry would count twice.
        g.PushClipRegion(rx, ry, 120, 68, 1.0f, r % 3 == 0 ? 6 : 0);
        list.PushTranslation(rx, ry);
        for (int i = 0; i < rectanglesPerRegion; i++) {
            const float x = float(i % 10) * 12.0f, y = float(i / 10) * 6.0f;
            // With i and r at most 99, green-free channels peak at 139 and 219, inside a byte.
            const Color c(40 + i, 80, 120 + r);
            switch (i % 4) {
            case 0:
                list.FillRectangle(x, y, x + 10, y + 5, c);
                break;
            case 1:
                list.FillRoundedRectangle(x, y, x + 10, y + 5, 4, c, RoundedRectangleSides::AllSides, true);
                break;
            case 2:
                list.DrawRectangle(x, y, x + 10, y + 5, c);
                break;
            default:
                list.FillRectangleGradient(x, y, x + 10, y + 5, c, Color::White, true, 3.0f);
                break;
            }
        }
        for (int i = 0; i < linesPerRegion; i++) {
            const float y = float(i) * 3.0f;
            switch (i % 3) {
            case 0:
                list.DrawLine(0, y, 110, y + 4, Color::White);
                break;
            case 1:
                list.DrawLine(0, y, 110, y + 4, Color::White, 3);
                break;
            default:
                for (int p = 0; p < kScenePolylinePoints; p++) {
                    // Points lie 7 apart, from 0 to 105, with heights jumping 0, 5, 3, 1, 6, 4, 2
                    // so that the joins have real angles.
                    polyline[size_t(2 * p)] = float(p) * 7.0f;
                    polyline[size_t(2 * p + 1)] = y + float((p * 5) % 7);
                }
                list.DrawNiceSmoothLine(polyline, Color::White, 2);
                break;
            }
        }
        for (int i = 0; i < textsPerRegion; i++)
            list.DrawText(SceneTexts()[size_t(i % 4)], fonts.FontMedium, 2, float(i) * 6.0f, Color::White);
        list.PopTransform();
        g.PopClipRegion();
    }
}

} // namespace ostra::testing
