// The demo-song dialog: a choice among the songs built into the program.
#include "app/OstraStudio.h"
#include "app/files/DemoSongList.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/forms/PropertyPage.h"
#include "app/picker/KeptDialogs.h"
#include "controls/window/ControlWindow.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "platform/Resources.h"

namespace ostra {

namespace {
// Lists the songs found among the built-in resources in a radio list and loads the chosen one in
// place of the current project. The current project is unloaded only once the choice and its data
// are known to exist; the result then goes through ContinueLoad, like a project opened from a
// file.
constexpr const char* SoundFontsHelpUrl = "https://ostrastudio.org/help/soundfonts";
constexpr int DemoSongDialogWidth = 300;
constexpr int VisibleDemoSongs = 7;
} // namespace

void OstraStudio::AskOpenDemoSongAsync()
{
    if (!window)
        return;
    const std::vector<DemoSong> songs = ListDemoSongs(Resources::Names());
    std::vector<std::string> names;
    for (const DemoSong& song : songs)
        names.push_back(song.displayName);
    auto& dialog = *KeptDialogs::Keep(
        std::make_unique<PropertyDialog>(*window, OpenDemoSongTitle, DialogDefaultSmallDialog, DemoSongDialogWidth));
    PropertyPage& page = dialog.Properties();
    page.AddLabel(std::nullopt, SelectDemoSongLabel, true);
    page.AddLinkLabel(std::nullopt, SoundFontsLinkLabel, SoundFontsHelpUrl, SoundFontsLinkTooltip);
    // Names are added in the order of songs, so the selected row number is also the index into
    // songs.
    const int list = page.AddRadioButtonList(std::nullopt, names, 0, {}, VisibleDemoSongs, PropertyForceFullWidth);
    page.Build();
    dialog.SetAcceptButtonText(OpenLabel);
    // The callback takes its own copy of songs, because the local list ends with this method.
    dialog.ShowDialogAsync([this, &dialog, list, songs](DialogResult result) {
        if (result != DialogResult::OK)
            return;
        const int index = dialog.Properties().GetRadioListSelectedIndex(list);
        // Covers a list without a selection, such as an empty one.
        if (index < 0 || size_t(index) >= songs.size())
            return;
        // Looked up before anything is unloaded, so a missing resource leaves the open project as
        // it was.
        const auto bytes = Resources::Find(songs[size_t(index)].resourceName);
        if (!bytes)
            return;
        // Loaded like a file without a uri: it becomes neither the last
        // project nor a recent file, and saving it asks for a file.
        UnloadProject();
        ShutdownAudioPlayers(false);
        std::string error;
        std::unique_ptr<ostra::Project> loaded =
            ProjectFile::Load(*bytes, "", songs[size_t(index)].displayName + ".osp", error);
        if (!loaded && !error.empty())
            DisplayNotification(error, ToastLongDuration);
        // Called after a failed load too: ContinueLoad answers null with a new project.
        ContinueLoad(std::move(loaded));
    });
}

} // namespace ostra
