// Clip regions of GraphicsBase: pushing and popping, the clip-region texture,
// and the geometry of the depth pre-pass, the outlines and the dither resolve.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "platform/Utils.h"
#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/PrimitiveRecorder.h"

namespace ostra {

namespace {

// The largest value among layers strictly above the given one, but at least none. With the pairs
// (1, 4) and (3, 2) and none 0, layer 0 gives 4, layer 1 gives 2 and layer 3 gives 0.
float LargestAbove(const std::vector<std::pair<int, float>>& values, int layer, float none)
{
    float result = none;
    for (const auto& [otherLayer, value] : values) {
        if (otherLayer > layer)
            result = std::max(result, value);
    }
    return result;
}

float DepthOf(int depthValue) { return float(depthValue) / 255.0f; }

} // namespace

void GraphicsBase::ResetClipRegions()
{
    assert(clipStack.empty() && unopenedClipRegions == 0 && "clip regions pushed and popped unevenly");
    clipRegions.clear();
    clipStack.clear();
    unopenedClipRegions = 0;
    clipOverflowReported = false;
}

void GraphicsBase::PushClipRegion(float x, float y, float width, float height, float ditherAlpha, int radius,
                                  RoundedClipRegionOption option, RoundedCornerColors colors,
                                  RoundedRectangleSides sides, int layer)
{
    if (recorder) {
        // Copies, because x and y themselves are transformed further down. The recorder hears of a
        // push before the limit is checked, as it does of the matching pop, so its pairs stay
        // balanced.
        float rx = x, ry = y;
        transform.TransformPoint(rx, ry);
        recorder->OnPushClipRegion(RectangleF(rx, ry, width, height), ditherAlpha, layer);
    }
    if (int(clipRegions.size()) >= kMaxClipRegions) {
        // No depth value left: content stays clipped by the innermost real
        // region, and the matching pop closes nothing.
        unopenedClipRegions++;
        if (!clipOverflowReported) {
            clipOverflowReported = true;
            Log::LogMessage(LogSeverity::Warning, "More than 255 clip regions in one frame; the rest are ignored");
        }
        return;
    }
    transform.TransformPoint(x, y);
    // The maximum keeps rising while the current value falls back on a pop, so a region and its
    // descendants hold one unbroken run of depth values.
    maxDepthValue++;
    curDepthValue = maxDepthValue;

    // Points into clipRegions, so it must not be used after the push_back below, which may move
    // the elements.
    const ClipRegion* parent = clipStack.empty() ? nullptr : &clipRegions[clipStack.back()];
    ClipRegion region;
    region.index = int(clipRegions.size());
    region.parentIndex = parent ? parent->index : -1;
    // An outline is drawn up to x + width - 1, so the extra pixel puts its far edge at the given
    // width: 100 becomes 101 and the line ends at x + 100.
    const int extra = option == RoundedClipRegionOption::Outline ? 1 : 0;
    region.rect = Rectangle(Utils::RoundToInt(x), Utils::RoundToInt(y), Utils::RoundToInt(width) + extra,
                            Utils::RoundToInt(height) + extra);
    region.radius = radius;
    region.option = option;
    region.roundedSides = sides;
    region.colors = colors;
    region.depthValue = maxDepthValue;
    region.popIndex = 0;
    region.shadow = region.blur = 0.0f;
    // A dithered parent imposes its alpha on the whole subtree.
    region.ditherAlpha = parent && parent->ditherAlpha < 1.0f ? parent->ditherAlpha : ditherAlpha;
    region.needsClipping = radius > 0 || region.ditherAlpha < 1.0f;
    // A negative layer means the parent's, or 0 at the root.
    region.layer = layer >= 0 ? layer : parent ? parent->layer : 0;
    if (!region.needsClipping)
        region.needsClipping = CutByRoundedAncestor(region);
    if (!region.needsClipping) {
        // Goes through the whole chain, because a parent that needs per-pixel clipping kept its
        // full rectangle and wasn't cut to its own ancestors. The rectangle of such a region also
        // places its rounded corners, so it must stay whole.
        for (int a = region.parentIndex; a >= 0; a = clipRegions[a].parentIndex)
            region.rect = Rectangle::Intersection(region.rect, clipRegions[a].rect);
    }
    clipRegions.push_back(region);
    clipStack.push_back(region.index);
}

// Tests the region against the corner squares of its rounded ancestors. For a 100 x 50 ancestor at
// the origin with radius 8 the squares are 10 wide, at x 0 and 90 and y 0 and 40: a 60 x 30 child
// at (20, 5) misses them, a 20 x 20 child at (5, 5) does not. The four corners are tested even
// when roundedSides names fewer.
bool GraphicsBase::CutByRoundedAncestor(const ClipRegion& region) const
{
    for (int a = region.parentIndex; a >= 0; a = clipRegions[a].parentIndex) {
        const ClipRegion& ancestor = clipRegions[a];
        if (ancestor.radius <= 0)
            continue;
        const int s = ancestor.radius + 2;
        const Rectangle& r = ancestor.rect;
        const Rectangle corners[] = {Rectangle(r.x, r.y, s, s), Rectangle(r.x + r.width - s, r.y, s, s),
                                     Rectangle(r.x, r.y + r.height - s, s, s),
                                     Rectangle(r.x + r.width - s, r.y + r.height - s, s, s)};
        for (const Rectangle& corner : corners) {
            if (region.rect.Intersects(corner))
                return true;
        }
    }
    return false;
}

void GraphicsBase::PopClipRegion()
{
    if (recorder)
        recorder->OnPopClipRegion();
    // Ignored pushes are the innermost ones: clipRegions doesn't shrink on a pop, so once the
    // limit is reached no later push in the frame opens a real region.
    if (unopenedClipRegions > 0) {
        unopenedClipRegions--;
        return;
    }
    if (clipStack.empty())
        throw std::logic_error("PopClipRegion without an open clip region");
    // Pushing A and B, popping B, then pushing and popping C and popping A leaves popIndex 1 for B
    // and 2 for both C and A.
    clipRegions[clipStack.back()].popIndex = int(clipRegions.size()) - 1;
    clipStack.pop_back();
    curDepthValue = clipStack.empty() ? 0 : clipRegions[clipStack.back()].depthValue;
}

Rectangle GraphicsBase::CurrentClipRegion() const
{
    if (clipStack.empty())
        throw std::logic_error("no open clip region");
    return clipRegions[clipStack.back()].rect;
}

bool GraphicsBase::HasDitheredParentClipRegion() const
{
    if (clipStack.empty())
        return false;
    // Starts with the innermost open region itself. Alpha from layerAlpha isn't seen here until
    // UpdateClipRegionTexture has merged it.
    for (int a = clipStack.back(); a >= 0; a = clipRegions[a].parentIndex) {
        if (clipRegions[a].ditherAlpha < 1.0f)
            return true;
    }
    return false;
}

// Packs sides and dithering into one number: the whole part is the side mask, 15 being the sum of
// the four single sides. TopOnly gives 8 when opaque, 8.25 at alpha 0.25 and 8.01 at alpha 0,
// where the lower limit keeps the fraction from vanishing.
float GraphicsBase::SidesToMask(RoundedRectangleSides sides, float ditherAlpha)
{
    float mask = 15.0f;
    switch (sides) {
    case RoundedRectangleSides::AllSides:
        mask = 15.0f;
        break;
    case RoundedRectangleSides::TopOnly:
        mask = 8.0f;
        break;
    case RoundedRectangleSides::BottomOnly:
        mask = 4.0f;
        break;
    case RoundedRectangleSides::LeftOnly:
        mask = 1.0f;
        break;
    case RoundedRectangleSides::RightOnly:
        mask = 2.0f;
        break;
    }
    // The fraction carries the dither alpha; a non-zero one marks dithering.
    return ditherAlpha < 1.0f ? mask + std::max(0.01f, ditherAlpha) : mask;
}

// Completes the regions once the frame's layers are known, and has to run before the geometry is
// built: it can turn on needsClipping, which picks the pre-pass, and it sets the blur by which
// outlines and dither quads are split. The regions must have been popped by then, since a row
// looks up popIndex.
void GraphicsBase::UpdateClipRegionTexture()
{
    for (ClipRegion& region : clipRegions) {
        region.shadow = LargestAbove(layerShadow, region.layer, 0.0f);
        region.blur = LargestAbove(layerBlur, region.layer, 0.0f);
        for (const auto& [layer, alpha] : layerAlpha) {
            if (layer > region.layer)
                region.ditherAlpha = std::min(region.ditherAlpha, alpha);
        }
        if (region.ditherAlpha < 1.0f) {
            region.needsClipping = true;
            anyDitheredClipRegions = true;
        }
        WriteClipRegionRow(region);
    }
    UpdateTexture(clipRegionTexture, 0, 0, kClipRegionTexels, int(clipRegions.size()), ClipRegionTextureRows());
}

// Fills the region's 16 floats. Vertical edges are flipped to count from the bottom: in a frame
// 600 high, y 100 and height 50 become 450 and 500.
void GraphicsBase::WriteClipRegionRow(const ClipRegion& region)
{
    const Rectangle& r = region.rect;
    const float frameHeight = float(screenRect.height);
    const int own = region.depthValue;
    const int last = clipRegions[region.popIndex].depthValue;
    float insideRadius = float(region.radius);
    float discardRadius = float(region.radius) - 0.5f;
    // Depth bounds by option. With own 3 and last 5 they are 0 and 6/255 for Outline, 3/255 and
    // 6/255 for AntiAliasInner, and 0 and 3/255 for AntiAliasOuter.
    float lower = 0.0f, upper = 0.0f;
    switch (region.option) {
    case RoundedClipRegionOption::None:
        break;
    case RoundedClipRegionOption::Outline:
        insideRadius += 2.0f;
        discardRadius = float(region.radius) + 2.0f;
        upper = DepthOf(last + 1);
        break;
    case RoundedClipRegionOption::AntiAliasInner:
        discardRadius = float(region.radius) + 0.5f;
        lower = DepthOf(own);
        upper = DepthOf(last + 1);
        break;
    case RoundedClipRegionOption::AntiAliasOuter:
        upper = DepthOf(own);
        break;
    }
    const float row[] = {
        float(r.x), frameHeight - float(r.y + r.height), float(r.x + r.width), frameHeight - float(r.y),
        insideRadius, discardRadius, float(region.parentIndex), SidesToMask(region.roundedSides, region.ditherAlpha),
        region.shadow, region.blur, 0.0f, 0.0f,
        lower, upper, 0.0f, DepthOf(last + 1),
    };
    std::copy(std::begin(row), std::end(row), clipRegionRows.begin() + region.index * 16);
}

// Two calls, with false and true, split the regions between the passes. The result says that
// regions exist, not that this pass has quads; numVertices tells that.
bool GraphicsBase::BuildDepthPrepassGeometry(bool clippingPass, int& numVertices)
{
    numVertices = 0;
    if (clipRegions.empty())
        return false;
    for (int i = int(clipRegions.size()) - 1; i >= 0; i--) {
        const ClipRegion& region = clipRegions[i];
        if (region.needsClipping != clippingPass)
            continue;
        const Rectangle& r = region.rect;
        const float x0 = float(r.x), y0 = float(r.y), x1 = float(r.x + r.width), y1 = float(r.y + r.height);
        const float quad[] = {x0, y0, x1, y0, x1, y1, x0, y1};
        std::copy(std::begin(quad), std::end(quad), vtxArray.begin() + 2 * numVertices);
        std::fill_n(depArray.begin() + numVertices, 4, region.depthValue);
        std::fill_n(clpArray.begin() + numVertices, 4, uint8_t(region.index & 0xFF));
        numVertices += 4;
    }
    return true;
}

void GraphicsBase::OutlineClipRegions(bool blurred)
{
    CommandList& list = *commandListStorage[kOutlineList];
    for (const ClipRegion& region : clipRegions) {
        const bool antiAliased = region.option == RoundedClipRegionOption::AntiAliasInner ||
                                 region.option == RoundedClipRegionOption::AntiAliasOuter;
        if ((region.blur > 0.0f) != blurred || !antiAliased || region.radius <= 0 || region.colors[0].A() == 0)
            continue;
        // The clip programs take the region index where layers take the depth.
        curDepthValue = uint8_t(region.index);
        const Rectangle& r = region.rect;
        list.AntiAliasRoundedRectangleCorners(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height),
                                              region.radius, region.colors, region.roundedSides,
                                              region.option == RoundedClipRegionOption::AntiAliasInner);
    }
    for (const ClipRegion& region : clipRegions) {
        if ((region.blur > 0.0f) != blurred || region.option != RoundedClipRegionOption::Outline ||
            region.radius <= 0 || region.colors[0].A() == 0)
            continue;
        curDepthValue = uint8_t(region.index);
        const Rectangle& r = region.rect;
        list.DrawRoundedRectangle(float(r.x), float(r.y), float(r.x + r.width - 1), float(r.y + r.height - 1),
                                  region.radius, 1, region.colors[0], region.roundedSides);
    }
    if (list.HasAnything())
        DrawCommandList(&list, false, true, "ClipOutline");
    // Gives the batches back so that the list starts empty for the call with the other blur
    // setting.
    list.Release();
}

bool GraphicsBase::BuildCompositeDitherGeometry(int width, int height, bool blurred, int dilate, int& numVertices)
{
    (void)width;
    (void)height;
    numVertices = 0;
    for (const ClipRegion& region : clipRegions) {
        bool selected = region.ditherAlpha != 1.0f && (region.blur > 0.0f) == blurred;
        // Only the outermost dithered region of a subtree is resolved.
        for (int a = region.parentIndex; selected && a >= 0; a = clipRegions[a].parentIndex)
            selected = !ditherSelected[a];
        // Written for unselected regions too, since descendants read it later in this loop and
        // would otherwise find the flags of an earlier call. Parents have lower indices, so their
        // flags are ready.
        ditherSelected[region.index] = selected;
        if (!selected)
            continue;
        const Rectangle& r = region.rect;
        // Grown on each side: x 10, width 20 and dilate 2 span 8 to 32.
        const float x0 = float(r.x - dilate), y0 = float(r.y - dilate);
        const float x1 = float(r.x + r.width + dilate), y1 = float(r.y + r.height + dilate);
        const float quad[] = {x0, y0, x1, y0, x1, y1, x0, y1};
        std::copy(std::begin(quad), std::end(quad), vtxArray.begin() + 2 * numVertices);
        std::fill_n(clpArray.begin() + numVertices, 4, uint8_t(region.index & 0xFF));
        std::fill_n(depArray.begin() + numVertices, 4, uint8_t(0));
        numVertices += 4;
    }
    return numVertices > 0;
}

} // namespace ostra
