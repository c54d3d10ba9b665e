#include "app/actions/OpenSoundFontAction.h"

#include <filesystem>
#include <vector>

#include "app/OstraStudio.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "platform/PlatformFile.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/settings/Settings.h"
#include "soundfont/SoundFontManager.h"

namespace ostra {

const LocalizedTexts OpenSoundFontAction::Texts("OpenSoundFontAction",
                                                {
                                                    {"ResetDefaultSoundFont", &ResetDefaultSoundFont},
                                                    {"NumOtherGeneratorsFixedToast", &NumOtherGeneratorsFixedToast},
                                                });

namespace {

// The generator again by id: a menu or dialog may close after it has gone.
SoundFontGenerator* FindGenerator(int32_t id)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!app || !app->Project())
        return nullptr;
    return dynamic_cast<SoundFontGenerator*>(app->Project()->FindGenerator(id));
}

std::string StartFolder(const SoundFontGenerator& generator)
{
    std::error_code error;
    const std::filesystem::path current(generator.SoundFontUri());
    if (!generator.SoundFontUri().empty() && std::filesystem::is_regular_file(current, error))
        return current.parent_path().string();
    return Settings::LastSoundFontFolder;
}

} // namespace

void OpenSoundFontAction::ExecuteAsync(std::function<void()> callback)
{
    auto* generator = dynamic_cast<SoundFontGenerator*>(provider);
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!generator || !app)
        return;
    const int32_t id = generator->Id();
    std::vector<ContextMenuOption> options;
    for (const LoadedSoundFontInfo& font : SoundFontManager::Instance().GetLoadedSoundFontList(true)) {
        const std::string uri = font.Uri;
        options.emplace_back(
            font.DisplayName, std::string(),
            [id, uri, file = font.Filename] {
                if (SoundFontGenerator* target = FindGenerator(id))
                    SetSoundFont(*target, uri, file);
            },
            [id, uri] {
                const SoundFontGenerator* target = FindGenerator(id);
                return target && target->SoundFontUri() == uri ? ContextMenuCheckState::Radio
                                                              : ContextMenuCheckState::None;
            });
    }
    options.emplace_back("FolderOpen", "Open from storage...",
                         [id, callback] {
                             SoundFontGenerator* target = FindGenerator(id);
                             if (!target)
                                 return;
                             std::string folder = StartFolder(*target);
                             FileDialogs::AskOpenFileAsync(
                                 "Select SoundFont", {"sf2", "sf3"}, {"Uncompressed SoundFonts", "Compressed SoundFonts"},
                                 "All SoundFonts", false, false, folder,
                                 [id, callback, &folder](std::span<PlatformFile* const> files) {
                                     SoundFontGenerator* chosenFor = FindGenerator(id);
                                     if (files.empty() || !files[0] || !chosenFor)
                                         return;
                                     PlatformFile& file = *files[0];
                                     // Only the path is kept; the font is read by the manager.
                                     file.Dispose();
                                     SetSoundFont(*chosenFor, file.Uri, file.DisplayName);
                                     Settings::LastSoundFontFolder = folder;
                                     if (callback)
                                         callback();
                                 });
                         },
                         SeparatorMobileBefore);
    app->ShowContextMenuAsync(std::move(options));
}

void OpenSoundFontAction::ExecuteContextMenu()
{
    auto* generator = dynamic_cast<SoundFontGenerator*>(provider);
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!generator || !app || generator->SoundFontFilename() == SoundFontManager::BuiltInSoundFontFilename)
        return;
    const int32_t id = generator->Id();
    app->ShowContextMenuAsync({ContextMenuOption("MenuReset", ResetDefaultSoundFont, [id] {
        if (SoundFontGenerator* target = FindGenerator(id))
            ResetBuiltInSoundFont(*target);
    })});
}

int OpenSoundFontAction::SetSoundFont(SoundFontGenerator& generator, const std::string& uri,
                                      const std::string& fileName)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    Project& project = *app->Project();
    Instrument* instrument = generator.Instrument();
    app->UndoRedoManager()->BeginTransaction(TransactionScope::Instrument, instrument->Id(),
                                            TransactionFlags::StopAudio);
    project.LockPlayerWrite();
    generator.SetSoundFont(uri, fileName, generator.PresetName());
    generator.ReloadPreset();
    int repaired = 0;
    bool cleared = false;
    std::vector<Instrument*> repairedInstruments;
    for (const auto& other : project.Instruments())
        for (const auto& candidate : other->Generators()) {
            auto* font = dynamic_cast<SoundFontGenerator*>(candidate.get());
            if (!font || font == &generator || font->Preset())
                continue;
            if (!cleared) {
                SoundFontManager::Instance().ClearMissingFonts();
                cleared = true;
            }
            font->ReloadPreset();
            if (font->Preset()) {
                repaired++;
                repairedInstruments.push_back(other.get());
            }
        }
    // Repaired generators of other instruments must reach the players too.
    project.UnlockPlayerWrite([instrument, &repairedInstruments] {
        instrument->IncrementPlayerVersion();
        for (Instrument* other : repairedInstruments)
            if (other != instrument)
                other->IncrementPlayerVersion();
    });
    app->UndoRedoManager()->EndTransaction(false);
    if (repaired > 0)
        app->DisplayNotification(NumOtherGeneratorsFixedToast.Format(repaired), ToastNone);
    return repaired;
}

void OpenSoundFontAction::ResetBuiltInSoundFont(SoundFontGenerator& generator)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    Project& project = *app->Project();
    Instrument* instrument = generator.Instrument();
    app->UndoRedoManager()->BeginTransaction(TransactionScope::Instrument, instrument->Id(),
                                            TransactionFlags::StopAudio);
    project.LockPlayerWrite();
    generator.SetSoundFont(SoundFontManager::BuiltInSoundUri, SoundFontManager::BuiltInSoundFontFilename, {});
    generator.ReloadPreset();
    project.UnlockPlayerWrite([instrument] { instrument->IncrementPlayerVersion(); });
    app->UndoRedoManager()->EndTransaction(false);
}

} // namespace ostra
