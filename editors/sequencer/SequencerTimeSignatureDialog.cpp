// The dialog that gives chosen bars a time signature of their own, or takes
// it away, as one undo step.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/OstraStudio.h"
#include "app/picker/KeptDialogs.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/forms/PropertyPage.h"
#include "editors/sequencer/SequencerTimeline.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"
#include "model/song/TimeSignature.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

// These values are the positions of the rows on the property page, so they must match the order in
// which EditCustomTimeSignature adds them.
enum Row : int { EnableRow = 0, UpperRow = 1, LowerRow = 2 };

// Keeps the order of the array, so an index picked in the drop-down list is also an index into the
// array.
template <size_t N>
std::vector<std::string> DecimalTexts(const uint8_t (&values)[N])
{
    std::vector<std::string> texts;
    for (uint8_t value : values)
        texts.push_back(std::to_string(value));
    return texts;
}

template <size_t N>
bool Contains(const uint8_t (&values)[N], uint8_t value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

void ApplyTimeSignature(OstraStudio& app, Song& song, const std::vector<int32_t>& bars, bool custom,
                        TimeSignature signature)
{
    UndoRedoManager& undo = *app.UndoRedoManager();
    // The players are shut down around the change, so no lock is taken.
    undo.BeginTransaction(TransactionScope::Song, song.Id(), TransactionFlags::RecreateAllPlayers);
    for (int32_t bar : bars) {
        // The song may have become shorter while the dialog was open, so bars are checked again
        // when the change is applied.
        if (bar < 0 || bar >= song.LengthInBars())
            continue;
        if (custom)
            song.SetBarCustomTimeSignature(bar, signature);
        else
            song.ClearBarCustomTimeSignature(bar);
    }
    // Raised once after all bars have changed and while the transaction is still open, so
    // listeners see the finished set of signatures.
    app.SongParametersChanged.Raise(&song);
    undo.EndTransaction(false);
}

} // namespace

// Opens the dialog and returns at once; the change is made later in the result callback. The
// clicked bar must lie inside the song, but its number is used only when no bars are selected.
void Sequencer::Timeline::EditCustomTimeSignature(Point, int32_t bar)
{
    ostra::Song* song = sequencer.Song();
    ControlWindow* window = ParentWindow();
    if (!song || !window || bar < 0 || bar >= song->LengthInBars())
        return;
    std::vector<int32_t> bars(sequencer.SelectedBarSettings().begin(), sequencer.SelectedBarSettings().end());
    if (bars.empty())
        bars.push_back(bar);
    // The first bar in the list decides what the dialog shows. If bars 3 and 7 are selected and
    // only 7 has its own signature, the box starts unchecked, and confirming that clears the
    // signature on both.
    const bool custom = song->BarHasCustomTimeSignature(bars.front());
    TimeSignature shown = custom ? song->GetTimeSignatureForBar(bars.front()) : song->TimeSignature();
    // A stored signature outside the lists shows as 4/4.
    if (!Contains(TimeSignature::SupportedUppers, shown.Upper()) ||
        !Contains(TimeSignature::SupportedLowers, shown.Lower()))
        shown = TimeSignature(4, 4);

    auto* dialog = KeptDialogs::Keep(std::make_unique<PropertyDialog>(
        *window, CustomTimeSignatureTitle.Value(), DialogDefaultDialogAtCursor, Dpi().ScaleForWindow(250)));
    PropertyPage& page = dialog->Properties();
    page.AddCheckBox(CustomTimeSignatureEnableLabel.Value() + ":", custom, CustomTimeSignatureTooltip.Value());
    page.AddDropDownList(TimeSignatureUpperLabel.Value(), DecimalTexts(TimeSignature::SupportedUppers),
                         std::to_string(shown.Upper()), TimeSignatureTooltip.Value());
    page.AddDropDownList(TimeSignatureLowerLabel.Value(), DecimalTexts(TimeSignature::SupportedLowers),
                         std::to_string(shown.Lower()), TimeSignatureTooltip.Value());
    page.Build();
    // The signature lists start out matching the check box, and the subscription below keeps them
    // matching afterwards.
    page.SetPropertyEnabled(UpperRow, custom);
    page.SetPropertyEnabled(LowerRow, custom);
    page.PropertyChanged.Subscribe([](PropertyPage* changed, int index, int, int, const PropertyValue&) {
        // Changes to the two lists need no further work, since their values are read when the
        // dialog closes.
        if (index != EnableRow)
            return;
        const bool on = changed->GetPropertyValue<bool>(EnableRow);
        changed->SetPropertyEnabled(UpperRow, on);
        changed->SetPropertyEnabled(LowerRow, on);
    });

    // The callback keeps the song's id and its own copy of the bar list, because the song or the
    // whole project may be gone by the time the user answers. The song is then looked up afresh,
    // and nothing happens if it is not found.
    const int32_t songId = song->Id();
    dialog->ShowDialogAsync([dialog, songId, bars](DialogResult result) {
        if (result != DialogResult::OK)
            return;
        OstraStudio* app = OstraStudio::StaticInstance;
        ostra::Song* target = app && app->Project() ? app->Project()->FindSong(songId) : nullptr;
        if (!target || !app->UndoRedoManager())
            return;
        PropertyPage& values = dialog->Properties();
        // A list without a selection reports a negative index, which is raised to 0 so that the
        // array access below stays in range.
        const int upper = std::max(values.GetSelectedIndex(UpperRow), 0);
        const int lower = std::max(values.GetSelectedIndex(LowerRow), 0);
        ApplyTimeSignature(*app, *target, bars, values.GetPropertyValue<bool>(EnableRow),
                           TimeSignature(TimeSignature::SupportedUppers[upper], TimeSignature::SupportedLowers[lower]));
    });
}

} // namespace ostra
