#pragma once
// The editing commands of the project explorer: adding, duplicating and
// deleting songs, instruments, samples, generators and effects, importing
// samples, reordering the lists and copying and pasting parameters. Each
// change is one undo step made under the player write lock; a command that
// changes nothing leaves no step. An object a command deletes stays alive
// until its deletion has been announced and its step has ended.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/menu/ContextMenuOption.h"
#include "model/project/TransactionScope.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Channel;
class Effect;
class ExplorerCommandHost;
class Generator;
class Instrument;
class OstraStudio;
class PlatformFile;
class Project;
class Sample;
class Song;
class UndoRedoManager;

class ProjectExplorerCommands {
public:
    static inline LocalizedString DeleteSongContext;
    static inline LocalizedString DeleteInstrumentContext;
    static inline LocalizedString DeleteSampleContext;
    static inline LocalizedString DeleteGeneratorContext;
    static inline LocalizedString DeleteEffectContext;
    static inline LocalizedString DuplicateInstrumentContext;
    static inline LocalizedString DeleteUnusedInstrumentsContext;
    static inline LocalizedString CopyGeneratorParametersContext;
    static inline LocalizedString PasteGeneratorParametersContext;
    static inline LocalizedString CopyEffectParametersContext;
    static inline LocalizedString PasteEffectParametersContext;
    static inline LocalizedString GeneratorParamsCopiedToast;
    static inline LocalizedString EffectParamsCopiedToast;
    static inline LocalizedString LongSampleWarningToast;
    static inline LocalizedString SelectSamplesToImportTitle;
    static const LocalizedTexts Texts;

    ProjectExplorerCommands(OstraStudio& app, ExplorerCommandHost& host) : app(app), host(host) {}

    void AddSong();
    void DeleteSong(Song* song);
    void AddInstrument(int32_t kind);
    void DuplicateInstrument(Instrument* instrument);
    void DeleteInstrument(Instrument* instrument);
    void DeleteUnusedInstruments();
    void DeleteSample(Sample* sample);
    void LoadSample();
    // The import of the files a dialog returned; null entries could not be opened.
    void ImportSamples(std::span<PlatformFile* const> files);
    void AddInstrumentGenerator(Instrument* instrument, int32_t kind);
    void DeleteInstrumentGenerator(Generator* generator);
    void CopyGeneratorParameters(Generator* generator);
    void PasteGeneratorParameters(Generator* generator);
    void AddEffect(Channel* channel, int32_t kind);
    void DeleteChannelEffect(Effect* effect);
    void CopyEffectParameters(Effect* effect);
    void PasteEffectParameters(Effect* effect);

    // The picker of a kind, then the matching add command on OK.
    void AskAddInstrument();
    void AskAddInstrumentGenerator(Instrument* instrument);
    void AskAddEffect(Channel* channel);

    // The end of a reorder drag: the row's object and the insertion point.
    void SongReorderCallback(const void* rowObject, int insertionPoint);
    void InstrumentReorderCallback(const void* rowObject, int insertionPoint);
    void SampleReorderCallback(const void* rowObject, int insertionPoint);
    void GeneratorReorderCallback(const void* rowObject, int insertionPoint);
    void EffectReorderCallback(const void* rowObject, int insertionPoint);

    // The rows' context menus, in menu order.
    std::vector<ContextMenuOption> SongMenu(Song* song);
    std::vector<ContextMenuOption> InstrumentMenu(Instrument* instrument);
    std::vector<ContextMenuOption> SampleMenu(Sample* sample);
    std::vector<ContextMenuOption> GeneratorMenu(Generator* generator);
    std::vector<ContextMenuOption> EffectMenu(Effect* effect);

    // Announces a deletion to the application with the explorer's own
    // handler told to ignore it.
    void FireObjectDeleted(const void* object);

private:
    Project& CurrentProject() const;
    UndoRedoManager& Undo() const;
    // A kind the model cannot create yet (or does not know): the step is
    // aborted and the model's reason is shown.
    void AbortWithToast(const std::string& reason);
    // Moves an item of a list for a reorder drag: false when it stays put.
    template <typename Move>
    void Reorder(const TransactionScopeList& scopes, uint32_t flags, Move move);

    OstraStudio& app;
    ExplorerCommandHost& host;
};

} // namespace ostra
