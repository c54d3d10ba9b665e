/*
 * The raw pointers returned by creation and lookup calls are borrowed: the project stays the owner
 * until a deletion hands the object back or destroys it. An edit takes the write side, changes the
 * model and can pass a callback to UnlockPlayerWrite that moves the version on before readers
 * return. One Serialize routine covers full saves, undo snapshots and clones, with the buffer
 * deciding the direction and what is left out.
 */
#pragma once
// The root of the model. Owns the songs, instruments and samples, hands out
// the ids by which every object is found, and owns the player lock that
// separates edits from the audio threads, with the player-version counter by
// which players notice changes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/project/AudioExportSettings.h"
#include "model/parameters/IParameterController.h"
#include "model/project/IProjectSerializable.h"
#include "model/project/MidiExportSettings.h"
#include "model/project/PlayerLock.h"
#include "model/project/ProjectValidationContext.h"
#include "model/project/ScopedPlayerWriteLock.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Channel;
class Envelope;
class Generator;
class Instrument;
class Pattern;
class Sample;
class SampleData;
class SampleMap;
class Song;
class Track;
class WaveTable;
class WaveTableSet;

class Project : public IParameterController, public IProjectSerializable {
public:
    static constexpr int32_t MinCompatibleVersion = 18;
    static constexpr int32_t CurrentVersion = 20;
    static constexpr int32_t TicksPerQuarterNote = 96;
    // FindParameterController answers this id with the project itself. It lies below 100, where
    // nextUniqueId_ starts, so new objects do not receive it.
    static constexpr int32_t ProjectId = 50;
    static constexpr int32_t MinUpdateFrequencyHz = 50;
    static constexpr int32_t MaxUpdateFrequencyHz = 1500;

    static inline LocalizedString BaseSongName;
    static inline LocalizedString BaseInstrumentName;
    static inline LocalizedString UntitledProjectName;
    static inline LocalizedString UnknownAuthorName;
    static const LocalizedTexts Texts;

    explicit Project(bool createEmptySong = false);
    // Defined in the .cpp file, where Song, Instrument and Sample are complete types, as
    // destroying the unique_ptr lists requires.
    ~Project() override;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    int32_t Id() const override { return ProjectId; }
    Color ParameterColor() const override { return {}; }

    const std::string& Uri() const { return uri_; }
    void SetUri(std::string uri) { uri_ = std::move(uri); }
    const std::string& Filename() const { return filename_; }
    void SetFilename(std::string filename) { filename_ = std::move(filename); }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Author() const { return author_; }
    void SetAuthor(std::string author) { author_ = std::move(author); }
    int32_t UpdateFrequencyHz() const { return updateFrequencyHz_; }
    void SetUpdateFrequencyHz(int32_t hz);
    int32_t NextUniqueId() const { return nextUniqueId_; }
    // Tells this project object apart from every other one made in this run,
    // even one that later takes the same address.
    uint64_t Serial() const { return serial_; }

    const std::vector<std::unique_ptr<Song>>& Songs() const { return songs_; }
    const std::vector<std::unique_ptr<Instrument>>& Instruments() const { return instruments_; }
    const std::vector<std::unique_ptr<Sample>>& Samples() const { return samples_; }
    // The return type is qualified because the method's own name hides the type inside this class;
    // the same holds for the MIDI settings.
    ostra::AudioExportSettings& AudioExportSettings() { return audioExportSettings_; }
    ostra::MidiExportSettings& MidiExportSettings() { return midiExportSettings_; }

    // Ids.
    int32_t GenerateUniqueId() { return nextUniqueId_++; }
    int32_t FindLargestUniqueId() const;
    // Throws CorruptedDataError if largest is the highest int32_t, since the next id would
    // overflow.
    void EnsureNextIdIsLargeEnough(int32_t largest);
    void EnsureNextIdIsLargeEnough() { EnsureNextIdIsLargeEnough(FindLargestUniqueId()); }

    // Names.
    std::string GenerateUniqueSongName(const std::string& baseName = {}) const;
    // An empty base name selects the localized default.
    std::string GenerateUniqueInstrumentName(const std::string& baseName = {}) const;
    std::string EnsureInstrumentNameUnique(const std::string& name) const;
    std::string EnsureSampleNameUnique(const std::string& name) const;
    static std::string TrimNameEndWhitespaceAndDigits(const std::string& name);

    // Creation, deletion, order.
    Song* CreateSong(const std::string& name = {});
    // Gives null when the name is taken, as CreateSong does; an empty name asks for a generated
    // one.
    Instrument* CreateInstrument(const std::string& name = {});
    // Without data the sample holds an empty mono 48 kHz float source.
    Sample* CreateSample(const std::string& name);
    Sample* CreateSample(const std::string& name, std::unique_ptr<SampleData> sourceData,
                         const std::string& sourceFilename, const std::string& sourceUri);
    // The deletions hand the removed object back, so that a caller can keep
    // it alive while listeners still look at it; dropping it destroys it.
    std::unique_ptr<Song> DeleteSong(Song* song);
    // Gives null when the instrument is not one of this project's.
    std::unique_ptr<Instrument> DeleteInstrument(Instrument* instrument);
    void DeleteUnusedInstruments(std::vector<std::unique_ptr<Instrument>>* deleted = nullptr);
    std::unique_ptr<Sample> DeleteSample(Sample* sample);
    bool ReorderSong(int from, int to);
    bool ReorderInstrument(int from, int to);
    bool ReorderSample(int from, int to);
    void DeleteAllSongsBut(const std::vector<int32_t>* songIds, bool deleteUnusedData = false);
    Instrument* DuplicateInstrument(const Instrument& instrument);
    std::unique_ptr<Project> DeepClone();

    // Lookups.
    Song* FindSong(int32_t id) const;
    Song* FindSong(const std::string& name) const;
    Instrument* FindInstrument(int32_t id) const;
    Instrument* FindInstrument(const std::string& name) const;
    Sample* FindSample(int32_t id) const;
    Sample* FindSample(const std::string& name) const;
    Generator* FindGenerator(int32_t id) const;
    SampleMap* FindSampleMap(int32_t id) const;
    WaveTable* FindWaveTable(int32_t id) const;
    WaveTableSet* FindWaveTableSet(int32_t id) const;
    Channel* FindChannel(int32_t id) const;
    Track* FindTrack(int32_t id) const;
    Pattern* FindPattern(int32_t id) const;
    Envelope* FindEnvelope(int32_t id) const;
    // Not const like the other lookups, because it may return the project itself.
    IParameterController* FindParameterController(int32_t id);
    std::vector<std::string> GetSongNames() const;

    // Player lock and versions.
    void LockPlayerRead(bool allowMainThread = false);
    void UnlockPlayerRead(bool allowMainThread = false);
    // Answers for the calling thread only: it is false while another thread holds the write side.
    bool IsPlayerWriteLockHeld() const { return playerLock_.IsWriteHeldByCurrentThread(); }
    void LockPlayerWrite(bool doLock = true);
    void UnlockPlayerWrite(const std::function<void()>& incrementVersion = {});
    // Can be nested, unlike LockPlayerWrite.
    ScopedPlayerWriteLock GetScopedPlayerWriteLock();
    int64_t GetCurrentPlayerVersion() const { return playerVersion_.load(); }
    // Returns the raised value: from the initial 1, the first call gives 2.
    int64_t GetNextPlayerVersion() { return ++playerVersion_; }

    void SerializeParameterValues(ProjectBuffer& buffer);
    void Serialize(ProjectBuffer& buffer) override;

    // A debugging aid: lets every instrument and song check itself; it
    // changes no model state and reports nothing.
    void ValidateIntegrity(ProjectValidationFlags flags = ProjectValidationFlags::Default);

private:
    // Dispose needs the private ReleaseScopedWriteLock.
    friend class ScopedPlayerWriteLock;
    void ReleaseScopedWriteLock();
    static uint64_t TakeSerial();

    // Taken once per constructed object; with copying deleted, no two projects share a serial.
    uint64_t serial_ = TakeSerial();
    // The next id to hand out. It must stay above every id in use, which loading ensures through
    // EnsureNextIdIsLargeEnough.
    int32_t nextUniqueId_ = 100;
    std::string uri_;
    std::string filename_;
    std::string name_;
    std::string author_;
    int32_t updateFrequencyHz_ = MaxUpdateFrequencyHz;
    PlayerLock playerLock_;
    std::atomic<int64_t> playerVersion_{1};
    // Set after the write side is taken and cleared before it is released, so it changes only
    // under the lock. It does not say which thread holds the lock; PlayerLock does.
    bool playerLockedWrite_ = false;
    // Members are destroyed in reverse order: samples go first, then instruments, then songs.
    // Destructors of songs and instruments must therefore not follow pointers into the lists
    // declared below theirs.
    std::vector<std::unique_ptr<Song>> songs_;
    std::vector<std::unique_ptr<Instrument>> instruments_;
    std::vector<std::unique_ptr<Sample>> samples_;
    ostra::AudioExportSettings audioExportSettings_;
    ostra::MidiExportSettings midiExportSettings_;
};

} // namespace ostra
