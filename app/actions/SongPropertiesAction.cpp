#include "app/actions/SongPropertiesAction.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/OstraStudio.h"
#include "app/picker/KeptDialogs.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/forms/PropertyPage.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/parameters/IParameterProvider.h"
#include "model/song/Song.h"
#include "model/song/TimeSignature.h"

namespace ostra {

const LocalizedTexts SongPropertiesAction::Texts("SongPropertiesAction",
                                                 {
                                                     {"Title", &Title},
                                                     {"LengthLabel", &LengthLabel},
                                                     {"TimeSignatureUpperLabel", &TimeSignatureUpperLabel},
                                                     {"TimeSignatureLowerLabel", &TimeSignatureLowerLabel},
                                                     {"LengthTooltip", &LengthTooltip},
                                                     {"TimeSignatureTooltip", &TimeSignatureTooltip},
                                                 });

namespace {

template <size_t N>
std::vector<std::string> DecimalTexts(const uint8_t (&values)[N])
{
    std::vector<std::string> texts;
    for (uint8_t v : values)
        texts.push_back(std::to_string(v));
    return texts;
}

template <size_t N>
int IndexOf(const uint8_t (&values)[N], uint8_t value)
{
    const auto found = std::find(std::begin(values), std::end(values), value);
    return found == std::end(values) ? -1 : int(found - std::begin(values));
}

} // namespace

void SongPropertiesAction::ExecuteAsync(std::function<void()> callback)
{
    // Songs carry no parameter table of their own yet, so no provider is one.
    if (auto* song = dynamic_cast<Song*>(provider); song && window)
        ShowDialog(*window, *song, std::move(callback));
}

void SongPropertiesAction::ShowDialog(ControlWindow& window, Song& song, std::function<void()> callback)
{
    auto* dialog = KeptDialogs::Keep(std::make_unique<PropertyDialog>(window, Title, DialogDefaultDialogAtCursor, 300));
    PropertyPage& page = dialog->Properties();
    // A stored signature outside the lists shows as 4/4.
    TimeSignature shown = song.TimeSignature();
    if (IndexOf(TimeSignature::SupportedUppers, shown.Upper()) < 0 ||
        IndexOf(TimeSignature::SupportedLowers, shown.Lower()) < 0)
        shown = TimeSignature(4, 4);
    const float length = float(std::clamp(song.LengthInBars(), 1, MaxLengthInBars));
    page.AddNumericUpDown(LengthLabel.Value(), length, 1.0f, float(MaxLengthInBars), 1.0f, LengthTooltip);
    page.AddDropDownList(TimeSignatureUpperLabel.Value(), DecimalTexts(TimeSignature::SupportedUppers),
                         std::to_string(shown.Upper()), TimeSignatureTooltip);
    page.AddDropDownList(TimeSignatureLowerLabel.Value(), DecimalTexts(TimeSignature::SupportedLowers),
                         std::to_string(shown.Lower()), TimeSignatureTooltip);
    page.Build();
    const int32_t songId = song.Id();
    dialog->ShowDialogAsync([dialog, songId, callback](DialogResult result) {
        if (result != DialogResult::OK)
            return;
        OstraStudio* app = OstraStudio::StaticInstance;
        Song* target = app && app->Project() ? app->Project()->FindSong(songId) : nullptr;
        if (!target)
            return;
        PropertyPage& values = dialog->Properties();
        const int32_t length = int32_t(std::lround(values.GetPropertyValue<float>(0)));
        const int upper = values.GetSelectedIndex(1), lower = values.GetSelectedIndex(2);
        const TimeSignature signature(TimeSignature::SupportedUppers[std::max(upper, 0)],
                                      TimeSignature::SupportedLowers[std::max(lower, 0)]);
        if (length != target->LengthInBars() || !(signature == target->TimeSignature())) {
            // The players are rebuilt around the change, so no player lock is taken.
            app->UndoRedoManager()->BeginTransaction(TransactionScope::Song, songId,
                                                    TransactionFlags::RecreateAllPlayers);
            target->SetDefaultTimeSignature(signature);
            target->UpdateBarStartTicks();
            target->RemovePatternsPastEnd();
            target->SetLengthInBars(length);
            app->SongParametersChanged.Raise(target);
            app->UndoRedoManager()->EndTransaction(false);
        }
        if (callback)
            callback();
    });
}

} // namespace ostra
