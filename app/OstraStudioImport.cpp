// Samples dropped onto the window join the project as one undo step.
#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/window/ControlWindow.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "platform/PlatformFile.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

// Releases the player write lock however the import leaves its scope.
class PlayerWriteSection {
public:
    explicit PlayerWriteSection(Project& p) : project(p) { project.LockPlayerWrite(); }
    ~PlayerWriteSection() { project.UnlockPlayerWrite(); }
    PlayerWriteSection(const PlayerWriteSection&) = delete;
    PlayerWriteSection& operator=(const PlayerWriteSection&) = delete;

private:
    Project& project;
};

// One sample from one file; a file that cannot be opened or read adds none.
bool ImportOneSample(Project& project, const std::string& path, bool& changed)
{
    std::unique_ptr<PlatformFile> file = PlatformFile::FromUri(path, false);
    if (!file || !file->Stream) {
        Log::LogMessage(LogSeverity::Warning, "Cannot open the dropped sample " + path);
        return false;
    }
    bool sampleChanged = false;
    Sample* sample = nullptr;
    try {
        sample = Sample::CreateFromFile(project, *file, sampleChanged);
    } catch (const std::exception& error) {
        Log::LogMessage(LogSeverity::Warning, "Cannot import " + path + ": " + error.what());
    }
    file->Dispose();
    changed = changed || (sample && sampleChanged);
    return sample != nullptr;
}

} // namespace

std::vector<std::string> OstraStudio::KnownSampleExtensions() const
{
    return std::vector<std::string>(Sample::KnownSampleExtensions.begin(), Sample::KnownSampleExtensions.end());
}

void OstraStudio::ImportSamplesInCurrentProject(const std::vector<std::string>& paths)
{
    if (!project || !undoRedoManager || paths.empty())
        return;
    undoRedoManager->BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    int created = 0;
    bool changed = false;
    {
        PlayerWriteSection lock(*project);
        for (const std::string& path : paths)
            created += ImportOneSample(*project, path, changed) ? 1 : 0;
    }
    // Files that gave no sample leave no undo step and no claim of success.
    if (created == 0) {
        undoRedoManager->AbortTransaction();
        return;
    }
    undoRedoManager->EndTransaction();
    if (auto* root = dynamic_cast<OstraContainerBase*>(window ? window->Root() : nullptr))
        root->ProjectExplorer().StartEditProject();
    DisplayNotification((changed ? SamplesImportedTruncatedToast : SamplesImportedToast).Format(created),
                        ToastLongDuration);
}

} // namespace ostra
