// What greets the user after start-up, each held back while a dialog is
// open: the release notice (a newer release, or what is new in this one)
// and the welcome tour.
#include "app/OstraStudio.h"
#include "app/notice/ReleaseCheck.h"
#include "app/tutorial/TutorialDialog.h"
#include "controls/window/ControlWindow.h"
#include "platform/Platform.h"
#include "platform/Utils.h"
#include "platform/settings/Settings.h"

#include <stdexcept>

namespace ostra {

namespace {

// The first three numbers of the running version and its beta number; none
// when the platform has not told the version (a test run).
std::string ShownVersion(int& beta)
{
    beta = 0;
    try {
        return Utils::SplitVersionNumber(Platform::ApplicationVersion(), beta);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

} // namespace

const LocalizedTexts OstraStudio::NoticeTexts("OstraStudio", {
                                                                 {"NewVersionToast", &NewVersionToast},
                                                                 {"NewVersionWelcome", &NewVersionWelcome},
                                                             });

void OstraStudio::CheckForNewRelease()
{
    int beta = 0;
    const std::string shown = ShownVersion(beta);
    releaseCheck = std::make_unique<ReleaseCheck>(ReleaseEndpoint(), shown, beta);
}

void OstraStudio::CheckNewReleaseDone()
{
    if (!newReleaseCheckDone) {
        if (!releaseCheck || !releaseCheck->Done())
            return;
        newReleaseString = releaseCheck->GetResult().tag;
        newReleaseAvailable = releaseCheck->GetResult().downloadAvailable;
        newReleaseCheckDone = true;
        releaseCheck.reset();
    }
    if (newReleaseAvailable) {
        newReleaseAvailable = false;
        DisplayNotification(NewVersionToast.Format(newReleaseString), ToastLongDuration,
                            [] { Platform::OpenUrl(Utils::WebSiteUrl); });
    } else if (Settings::NewVersionCounter > 0) {
        int beta = 0;
        const std::string version = Platform::ApplicationVersion();
        DisplayNotification(NewVersionWelcome.Format(ShownVersion(beta)), ToastLongDuration, [version] {
                                if (!version.empty())
                                    Platform::OpenUrl(Utils::GetReleaseUrl(version));
                                Settings::NewVersionCounter = 0;
                                Settings::Save();
                            });
        Settings::NewVersionCounter--;
        Settings::Save();
    }
    newReleaseCheckDone = false;
}

void OstraStudio::ConditionalShowTutorial()
{
    if (!window || window->TopDialog() || tutorialCounter <= 0)
        return;
    if (--tutorialCounter != 0 || !Settings::ShowTutorial)
        return;
    tutorialDialog = std::make_unique<TutorialDialog>(*window);
    tutorialDialog->ShowDialogAsync([this](DialogResult result) {
        if (result != DialogResult::OK)
            return;
        Settings::ShowTutorial = false;
        SaveSettings();
    });
}

} // namespace ostra
