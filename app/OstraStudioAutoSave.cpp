// The rotating auto-save copies in the settings folder's "AutoSaves".
#include <filesystem>

#include "app/OstraStudio.h"
#include "app/files/AutoSaveSlot.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/project/UndoRedoManager.h"
#include "platform/Platform.h"
#include "platform/settings/Settings.h"

namespace ostra {
namespace fs = std::filesystem;

namespace {

constexpr auto AutoSaveInterval = std::chrono::minutes(2);

fs::path AutoSaveDirectory() { return fs::path(Platform::SettingsDirectory()) / AutoSaveFolder; }

// The copies directly in the folder; the platform's search also descends
// into sub-folders, whose files are no slots.
std::vector<AutoSaveListing> ListAutoSaves()
{
    std::vector<AutoSaveListing> listing;
    const fs::path folder = AutoSaveDirectory();
    const auto found = Platform::FindFilesInApplicationDirectory("*.osp", false, AutoSaveFolder);
    if (!found)
        return listing;
    for (const auto& [path, name] : *found) {
        if (fs::path(path).parent_path() != folder)
            continue;
        listing.push_back({name, Platform::GetFileLastModificationTime(path)});
    }
    return listing;
}

} // namespace

std::chrono::steady_clock::time_point OstraStudio::AutoSaveNow() const
{
    return autoSaveClock ? autoSaveClock() : std::chrono::steady_clock::now();
}

void OstraStudio::InitializeAutoSave()
{
    std::error_code ignored;
    fs::create_directories(AutoSaveDirectory(), ignored);
    autoSaveIndex = NextAutoSaveSlot(ListAutoSaves());
    lastAutoSave = std::chrono::system_clock::now();
    lastAutoSaveMonotonic = AutoSaveNow();
    SubscribeAutoSave();
}

// Copies are made at the end of each completed transaction. The undo
// manager of a project exists only once InitProject has made it, so the
// subscription follows ProjectLoaded, the last step of every load.
void OstraStudio::SubscribeAutoSave()
{
    if (autoSaveProjectLoadedSubscription)
        return;
    autoSaveProjectLoadedSubscription = ProjectLoaded.Subscribe([this](ostra::Project*) {
        if (undoRedoManager)
            autoSaveTransactionSubscription = undoRedoManager->TransactionEnded.Subscribe(
                [this](const TransactionScopeList&, TransactionFlags) { ConditionalAutoSave(); });
    });
}

void OstraStudio::ConditionalAutoSave()
{
    if (!Settings::AutoSaveCopy || !project)
        return;
    const auto now = AutoSaveNow();
    if (now - lastAutoSaveMonotonic < AutoSaveInterval)
        return;
    SaveProjectCopy((AutoSaveDirectory() / AutoSaveFileName(autoSaveIndex)).string());
    autoSaveIndex = (autoSaveIndex + 1) % MaxAutosaves;
    lastAutoSaveMonotonic = now;
    lastAutoSave = std::chrono::system_clock::now();
}

void OstraStudio::SaveProjectCopy(const std::string& filename)
{
    if (!project)
        return;
    const std::string uri = project->Uri();
    const std::string displayName = project->Filename();
    // A failed copy is not reported; the next one takes the next slot.
    ProjectFile::Save(*project, filename);
    project->SetUri(uri);
    project->SetFilename(displayName);
}

} // namespace ostra
