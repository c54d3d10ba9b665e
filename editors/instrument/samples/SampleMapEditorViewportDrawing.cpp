// Drawing of the sample-map grid: the key rows, the selection rectangle,
// every entry in its root key's row with its key range as a band, the
// caption and the range handles.
#include <algorithm>
#include <string>

#include "editors/frame/EditorUtils.h"
#include "editors/instrument/samples/SampleMapEditorViewport.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleMap.h"
#include "platform/Utils.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// The bytes run alpha, blue, green, red: this is red at alpha 0x80, about half opaque, so the
// row's own colour shows through.
constexpr Color UnsupportedHatch = Color::FromAbgr(0x800000FFu);

Color Darken(Color c, int amount)
{
    return Color(std::max(c.R() - amount, 0), std::max(c.G() - amount, 0), std::max(c.B() - amount, 0), c.A());
}

} // namespace

// The selection rectangle and the entries share one command list, so the rectangle has to be
// issued first to lie beneath the entries; the gizmos go to the foreground list.
void SampleMapEditor::Viewport::OnRender(GraphicsBase& g)
{
    RenderBackground(g.BackgroundCommandList());
    if (editor.IsSelectionRectValid())
        RenderSelectionRect(g.DefaultCommandList());
    RenderMappedSamples(g.DefaultCommandList());
    RenderEditingContextLabel(g);
    RenderGizmos(g.ForegroundCommandList());
}

void SampleMapEditor::Viewport::RenderBackground(CommandList& c)
{
    int32_t first = 0, bound = 0;
    GetMinMaxVisibleOctave(first, bound);
    const int32_t note = editor.NoteSizeY(), octave = 12 * note, w = Width();
    for (int32_t o = first; o < bound; ++o) {
        for (int32_t i = 0; i < 12; ++i) {
            // Lower edge of key 12 * o + i, since keys count upwards and pixels downwards. With
            // 10-pixel rows, a virtual height of 1280 and no scroll, octave 5 and i 0 give 680, so
            // key 60 fills 670 to 680.
            const int32_t y = editor.VirtualSizeY() - o * octave - editor.ScrollY() - i * note;
            if (!Utils::IsBlackKey(i))
                c.FillRectangle(0.0f, float(y - note), float(w), float(y), Theme::DarkGreyColor3);
            // Keys 0 and 5 have another white key right below them, with no black-key row to part
            // the two, so a black line does it.
            c.DrawLine(0.0f, float(y), float(w), float(y), i == 0 || i == 5 ? Theme::BlackColor : Theme::DarkGreyColor1);
        }
    }
}

void SampleMapEditor::Viewport::RenderSelectionRect(CommandList& c)
{
    const float bottom = NoteValueToPixelY(editor.SelectionRectNoteMin(), true, false);
    // The pixel position of a key is the lower edge of its row, so the top key needs one row
    // height more; equal minimum and maximum give one row.
    const float top = NoteValueToPixelY(editor.SelectionRectNoteMax(), true, false) - float(editor.NoteSizeY());
    c.FillRectangle(0.0f, top, float(Width()), bottom, Color::FromArgb(0x10, Theme::LightGreyColor1));
}

void SampleMapEditor::Viewport::RenderMappedSamples(CommandList& c)
{
    const SampleMap* map = editor.EditedMap();
    if (!map)
        return;
    const float w = float(Width());
    const float d = float(std::max(1, Dpi().ScaleForWindow(1)));
    // The bands get a pass of their own, so that no entry's band tints the row of another.
    for (const auto& entry : map->Entries()) {
        const Sample* sample = entry->Sample();
        // An entry skipped here still gets its row in the second loop, just no band.
        if (!sample || !map->SupportsSampleFormat(sample->TargetFormat()) || !map->SupportsKeyRange(sample->TargetFormat()))
            continue;
        const Color band = Color::FromArgb(0x10, sample->GetColor());
        const Rectangle root = GetSampleRectangle(entry->RootKey());
        const float t = float(root.y);
        // Both bands start from the root row, which the second loop paints over. With 10-pixel
        // rows, d 1 and the root row's top at 670, a low key 5 below the root gives 670 to 729,
        // and a high key 4 above it gives 631 to 671.
        if (entry->LowKey() != entry->RootKey())
            c.FillRectangle(0.0f, t, w, NoteValueToPixelY(entry->LowKey(), true, false) - d, band);
        if (entry->HighKey() != entry->RootKey())
            c.FillRectangle(0.0f, float(GetSampleRectangle(entry->HighKey()).y) + d, w, t + d, band);
    }
    const Font* font = GetFonts().FontSmall;
    const int32_t textX = Context().Theme ? Context().Theme->MarginMedium : 4;
    for (const auto& entry : map->Entries()) {
        const Sample* sample = entry->Sample();
        const Rectangle r = GetSampleRectangle(entry->RootKey());
        const Color color = sample ? sample->GetColor() : Theme::MediumGreyColor2;
        c.FillRectangleGradient(r, color, Darken(color, 50), true, r.height);
        c.DrawRectangle(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height), Theme::BlackColor);
        std::string text;
        const bool supported = sample && map->SupportsSampleFormat(sample->TargetFormat());
        if (supported) {
            text = entry->GetLocalizedDescription(map->SupportsMultipleFormats());
        } else if (sample) {
            text = sample->Name() + " - " +
                   SampleMapEditor::UnsupportedFormatLabel.Format(
                                SampleFormat::GetLocalizedNameForName(sample->TargetFormat()).Value());
            // Stripes and gaps are both two row heights wide, and the last stripe is cut at the
            // row's end: height 10 and width 90 give 0 to 20, 40 to 60 and 80 to 90.
            for (int32_t x = 0; x < r.width; x += 4 * r.height)
                c.FillRectangle(float(x), float(r.y), float(std::min(x + 2 * r.height, r.width)), float(r.y + r.height),
                                UnsupportedHatch);
        }
        if (font)
            c.DrawText(text, font, float(textX), float(r.y), Theme::BlackColor, TextMiddle, 0.0f, float(r.height));
        // Selection is looked up by root key, not by entry. The outline comes last so that neither
        // gradient nor text covers it.
        if (editor.IsEntrySelected(entry->RootKey()))
            c.DrawRectangle(float(r.x + 1), float(r.y + 1), float(r.x + r.width - 1), float(r.y + r.height - 1),
                            Theme::WhiteColor, 3);
    }
}

void SampleMapEditor::Viewport::RenderEditingContextLabel(GraphicsBase& g)
{
    const SampleMap* map = editor.EditedMap();
    if (!map)
        return;
    int32_t alpha = 255;
    const Point below = EditorUtils::RenderEditingContextLabel(*this, editor.EditContext(), alpha);
    const Font* font = GetFonts().FontMedium;
    if (!font)
        return;
    std::string formats;
    for (HashName format : SampleFormat::Names) {
        if (!map->SupportsSampleFormat(format))
            continue;
        // The separator is added only once a name is there, so skipped formats leave no stray
        // comma.
        if (!formats.empty())
            formats += ", ";
        formats += SampleFormat::GetLocalizedNameForName(format).Value();
    }
    g.DefaultCommandList().DrawText(SampleMapEditor::SupportedSampleFormatsLabel.Format(formats), font,
                                    float(below.x), float(below.y), Color::FromArgb(alpha, Theme::LightGreyColor1),
                                    TextDropShadow);
}

} // namespace ostra
