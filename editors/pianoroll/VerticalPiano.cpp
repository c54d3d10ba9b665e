/*
 * Paints a sideways keyboard and plays the key under the pointer during a captured drag. The
 * geometry starts from OctaveBaseY, which turns the parent's virtual height and scroll into the
 * bottom edge of an octave; GetKeyRectangle builds on that, and both hit testing and painting use
 * its rectangles. A note value is 12 + 12 * octave + key throughout. lastPlayNote carries the held
 * note from one capture callback to the next and is -1 when nothing is held.
 */
#include "editors/pianoroll/VerticalPiano.h"

#include <algorithm>
#include <array>

#include "app/OstraStudio.h"
#include "controls/ScrollContainer.h"
#include "editors/pianoroll/HeldNotes.h"
#include "editors/pianoroll/KeyboardReadback.h"
#include "platform/Utils.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

const LocalizedTexts VerticalPiano::Texts{"VerticalPiano",
                                          {{"PlayPianoTooltip", &PlayPianoTooltip},
                                           {"VerticalZoomTooltip", &VerticalZoomTooltip},
                                           {"PanTooltip", &PanTooltip}}};

namespace {

constexpr int32_t Octaves = 9;
constexpr int32_t BlackKeys[] = {1, 3, 6, 8, 10};
constexpr int32_t WhiteKeys[] = {0, 2, 4, 5, 7, 9, 11};

} // namespace

VerticalPiano::VerticalPiano(const ControlContext& ctx)
    : ClippedControl(ctx),
      playPiano(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { PlayPiano(e, s); },
          CaptureRealTimeUpdate | CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesY, {},
          "PlayPiano")
{
    SetClipRegionEnabled(true);
    // The key rows come from the parent's scroll; the control itself stays put.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetToolTip("<MouseLeft> " + PlayPianoTooltip.Value() + "\n<MouseWheel> " + VerticalZoomTooltip.Value() +
               " - <MouseWheel><Drag> " + PanTooltip.Value());
}

ScrollContainer* VerticalPiano::ParentScrollContainer() const
{
    // Null when the parent is of another type or absent; OctaveBaseY then counts from zero.
    return dynamic_cast<ScrollContainer*>(ParentContainer());
}

int32_t VerticalPiano::OctaveBaseY(int32_t octave) const
{
    const ScrollContainer* parent = ParentScrollContainer();
    const int32_t virtualSizeY = parent ? parent->VirtualSizeY() : 0;
    const int32_t scrollY = parent ? parent->ScrollY() : 0;
    // Y grows downwards, so higher octaves have smaller values. With a virtual height of 1296,
    // rows of 12 and scroll 500, octave 3 ends at 1296 - 432 - 500 = 364.
    return virtualSizeY - octave * OctaveSizeY() - scrollY;
}

Rectangle VerticalPiano::GetKeyRectangle(int32_t octave, int32_t key) const
{
    const int32_t n = NoteSizeY();
    const int32_t base = OctaveBaseY(octave);
    // A black key starts at the top of its note row but is slightly taller: with rows of 12 it is
    // 14 high and reaches 2 pixels into the row below.
    if (Utils::IsBlackKey(key))
        return Rectangle(0, base - (key + 1) * n, BlackKeySizeX(), BlackKeySizeY());
    const int32_t w = WhiteKeySizeY();
    if (key <= 4)
        return Rectangle(0, base - (key / 2 + 1) * w, Width(), w);
    // C, D and E take w each, and F to B share what is left of the octave. With rows of 12, w is
    // 20 and u is (144 - 60) / 4 = 21. The division rounds down, so with rows of 13 the keys cover
    // 155 of 156 pixels.
    const int32_t u = (12 * n - 3 * w) / 4;
    return Rectangle(0, base - 3 * w - ((key - 4) / 2 + 1) * u, Width(), u);
}

Rectangle VerticalPiano::GetKeyRectangle(int32_t noteValue) const
{
    return GetKeyRectangle((noteValue - 12) / 12, (noteValue - 12) % 12);
}

int32_t VerticalPiano::GetWhiteKeyBaseY(int32_t octave, int32_t key) const
{
    // E and B have no black key above them, so their upper edge is taken from the note rows, free
    // of the rounding in the key rectangles. With rows of 13, B ends 156 above the base, while its
    // rectangle ends at 155.
    if (key == 4 || key == 11)
        return OctaveBaseY(octave) - (key + 1) * NoteSizeY();
    return GetKeyRectangle(octave, key).y;
}

int32_t VerticalPiano::GetNextWhiteKeyBaseY(int32_t octave, int32_t key) const
{
    // F follows E directly and C of the next octave follows B; after the other white keys a black
    // key is skipped.
    if (key == 4)
        return GetWhiteKeyBaseY(octave, 5);
    if (key == 11)
        return GetWhiteKeyBaseY(octave + 1, 0);
    return GetWhiteKeyBaseY(octave, key + 2);
}

int32_t VerticalPiano::GetPianoNote(Point p) const
{
    // The black keys lie over the white ones, so they are tested first; otherwise a point on a
    // black key would return the white key beneath it. Results run from 12 to 119, or -1 off the
    // keys.
    for (int32_t o = 0; o < Octaves; o++) {
        for (int32_t k : BlackKeys)
            if (GetKeyRectangle(o, k).Contains(p))
                return 12 + 12 * o + k;
        for (int32_t k : WhiteKeys)
            if (GetKeyRectangle(o, k).Contains(p))
                return 12 + 12 * o + k;
    }
    return -1;
}

void VerticalPiano::OnPointerDown(PointerEventArgs& e)
{
    if (e.Left() && !e.Handled())
        StartCaptureOperation(e, &playPiano);
}

void VerticalPiano::PlayPiano(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Ending || state == CaptureOperationState::Aborting) {
        // The drag may never have touched a key, in which case there is nothing to release.
        if (lastPlayNote >= 0)
            HeldNotes::Release(lastPlayNote);
        lastPlayNote = -1;
        MarkDirty();
        return;
    }
    const int32_t v = GetPianoNote(e.Position());
    // Off the keys the last note keeps sounding, and moving within one key does not strike it
    // again.
    if (v < 0 || v == lastPlayNote)
        return;
    // One key at a time: the previous key stops as the next one starts.
    if (lastPlayNote >= 0)
        HeldNotes::Release(lastPlayNote);
    lastPlayNote = v;
    HeldNotes::Press(v);
    MarkDirty();
}

void VerticalPiano::OnRender(GraphicsBase& g)
{
    RenderPiano(g, nullptr);
}

void VerticalPiano::RenderPiano(GraphicsBase& g, const Instrument* instrument)
{
    int32_t first = 0, bound = 0;
    GetMinMaxVisibleOctave(first, bound);
    // Subclasses choose the range, and the default bound of 10 exceeds the nine octaves drawn. The
    // clamp also keeps note at 119 or less, the last index of colors.
    first = std::clamp(first, 0, Octaves);
    bound = std::clamp(bound, first, Octaves);
    CommandList& c = g.DefaultCommandList();
    const float w = float(Width()), h = float(Height());
    c.FillRectangleGradient(0.0f, 0.0f, w, h, Theme::LightGreyColor1.Darken(20), Theme::LightGreyColor1, false,
                            Width());
    c.DrawRectangle(0.0f, 0.0f, w, h, Theme::BlackColor);

    std::array<Color, 120> colors{};
    const bool hasColors = ReadKeyColors(instrument, colors);
    const HeldKeys held = ReadHeldKeys();
    const int32_t n = NoteSizeY();
    // Key heights are the same in each octave, so octave 3 serves as the sample. Rows of 12 give
    // min(20, 14) / 2 - 2 = 5 before the theme's limit.
    const int radius = std::min(std::min(GetKeyRectangle(3, 0).height, GetKeyRectangle(3, 1).height) / 2 - 2,
                                GetTheme().CornerRadius);

    // White keys get a pass of their own before the black ones, which must be painted over them.
    // The gradient already serves as their surface, so only tints and the held shade are added;
    // alpha 0 means no tint.
    for (int32_t o = first; o < bound; o++)
        for (int32_t k : WhiteKeys) {
            const int32_t note = 12 + 12 * o + k;
            if (hasColors && colors[note].A() != 0)
                c.FillRectangle(GetKeyRectangle(o, k), Color::FromArgb(0xA0, colors[note]));
            if (held.Contains(note))
                c.FillRectangle(GetKeyRectangle(o, k), Color(0, 0, 0, 0x5C));
        }

    const Font* font = GetFonts().FontSmall;
    const bool labelsFit = font && font->Size() < n;
    for (int32_t o = first; o < bound; o++) {
        const int32_t base = OctaveBaseY(o);
        for (int32_t k = 0; k < 12; k++) {
            const int32_t note = 12 + 12 * o + k;
            if (Utils::IsBlackKey(k)) {
                const bool tinted = hasColors && colors[note].A() != 0;
                Color color = Theme::DarkGreyColor3;
                // A tinted black key is a darker form of its colour, each channel stopping at 0:
                // 200 becomes 108 and 60 becomes 0.
                if (tinted)
                    color = Color(std::max(colors[note].R() - 92, 0), std::max(colors[note].G() - 92, 0),
                                  std::max(colors[note].B() - 92, 0), colors[note].A());
                // Held black keys are lightened, unlike the white ones, which are darkened.
                if (held.Contains(note))
                    color = Color::Lerp(color, Theme::WhiteColor, 48);
                const Rectangle r = GetKeyRectangle(o, k);
                if (tinted)
                    c.FillAndDrawRoundedRectangle(r, radius, color, Theme::BlackColor, RoundedRectangleSides::RightOnly);
                else
                    c.FillRoundedRectangle(r, radius, color, RoundedRectangleSides::RightOnly);
            }
            // Below C and F two white keys meet with no black key between them.
            if (k == 0 || k == 5)
                c.DrawLine(0.0f, float(base - k * n), w, float(base - k * n), Theme::BlackColor);
        }
        if (labelsFit)
            c.DrawText("C" + std::to_string(o), font, 0.0f, float(base - n + 1), Theme::BlackColor, TextMiddleRight,
                       w - 3.0f * Dpi().Window(), float(n));
    }

    // Drawn last so that the texts lie on top of the keys. The loop includes the octave at bound,
    // but none above octave 8. White keys also use the black key width, which keeps the texts in
    // one column.
    if (labelsFit && ComputerKeyTextsShown())
        for (int32_t o = first; o <= std::min(bound, Octaves - 1); o++)
            for (int32_t k = 0; k < 12; k++)
                if (std::optional<std::string> text = ComputerKeyText(12 + 12 * o + k))
                    c.DrawText(*text, font, 0.0f, float(OctaveBaseY(o) - k * n - n + 1),
                               Utils::IsBlackKey(k) ? Theme::LightGreyColor1 : Theme::BlackColor, TextMiddleCenter,
                               float(BlackKeySizeX()), float(n));
}

} // namespace ostra
