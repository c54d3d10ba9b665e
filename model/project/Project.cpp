/*
 * Keeps the lists of songs, instruments and samples consistent while objects are created, found,
 * reordered, copied and deleted. Creation draws an id from the shared counter and settles the
 * name; deleting an instrument or sample first clears the pointers to it. Duplicating and cloning
 * write through Serialize into a save buffer and read the bytes back through a load buffer. The
 * constructor and DeepClone lock for themselves, but the other methods that change the lists do
 * not, so a caller editing a project that players read must hold the write side.
 */
#include "model/project/Project.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "model/song/Channel.h"
#include "model/base/CorruptedDataError.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/samples/WaveTableSet.h"
#include "model/song/Song.h"
#include "model/base/MoveOwnedItem.h"
#include "platform/Utils.h"
#include "model/base/UniqueName.h"

namespace ostra {

namespace {

// A linear search; an id that is not in the list gives null.
template <typename T>
T* FindById(const std::vector<std::unique_ptr<T>>& list, int32_t id)
{
    for (const auto& item : list)
        if (item->Id() == id)
            return item.get();
    return nullptr;
}

// Names are compared exactly, so "Lead" and "lead" count as two different names.
template <typename T>
T* FindByName(const std::vector<std::unique_ptr<T>>& list, const std::string& name)
{
    for (const auto& item : list)
        if (item->Name() == name)
            return item.get();
    return nullptr;
}

// The first object that `find` gives, asking each element of the list.
template <typename R, typename T, typename Find>
R* FirstOf(const std::vector<std::unique_ptr<T>>& list, Find find)
{
    for (const auto& item : list)
        if (R* found = find(*item))
            return found;
    return nullptr;
}

// Matches by address, not by id or name. An object that this list does not own leaves the list
// unchanged and gives null.
template <typename T>
std::unique_ptr<T> Remove(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    const auto found = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (found == list.end())
        return nullptr;
    std::unique_ptr<T> removed = std::move(*found);
    list.erase(found);
    return removed;
}

// A missing result counts as an empty base. The Ensure methods pass that on as it is, whereas the
// Generate methods replace an empty base with the localized default.
std::string NumberedBase(const std::string& name)
{
    return Utils::TrimEndingDigitsAndWhitespace(name).value_or(std::string());
}

} // namespace

const LocalizedTexts Project::Texts{"Project",
                                    {{"BaseSongName", &BaseSongName},
                                     {"BaseInstrumentName", &BaseInstrumentName},
                                     {"UntitledProjectName", &UntitledProjectName},
                                     {"UnknownAuthorName", &UnknownAuthorName}}};

uint64_t Project::TakeSerial()
{
    // Atomic, since projects may be made on several threads. Counting starts at 1, so no project
    // gets serial 0.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

Project::Project(bool createEmptySong) : name_(UntitledProjectName.Value()), author_(UnknownAuthorName.Value())
{
    // Without a song the lists stay empty, which is what DeepClone needs before it fills them from
    // a buffer.
    if (!createEmptySong)
        return;
    LockPlayerWrite(true);
    const int32_t id = GenerateUniqueId();
    songs_.push_back(std::make_unique<Song>(this, id, GenerateUniqueSongName()));
    UnlockPlayerWrite();
}

Project::~Project() = default;

void Project::SetUpdateFrequencyHz(int32_t hz)
{
    // Values outside the range are moved to its nearest end: 10 becomes 50 and 2000 becomes 1500.
    updateFrequencyHz_ = std::clamp(hz, MinUpdateFrequencyHz, MaxUpdateFrequencyHz);
}

int32_t Project::FindLargestUniqueId() const
{
    // Every owned id counts, samples included, so ids handed out after a
    // load never collide with loaded ones.
    int32_t largest = 0;
    for (const auto& instrument : instruments_)
        largest = std::max(largest, instrument->FindLargestUniqueId());
    for (const auto& sample : samples_)
        largest = std::max(largest, sample->Id());
    for (const auto& song : songs_)
        largest = std::max(largest, song->FindLargestUniqueId());
    return largest;
}

void Project::EnsureNextIdIsLargeEnough(int32_t largest)
{
    // No id after the largest one could be handed out.
    if (largest == std::numeric_limits<int32_t>::max())
        throw CorruptedDataError("object id out of range");
    // The counter is only ever raised. With nextUniqueId_ at 100, a largest id of 250 moves it to
    // 251, while a largest id of 99 leaves it at 100.
    if (largest >= nextUniqueId_)
        nextUniqueId_ = largest + 1;
}

std::string Project::GenerateUniqueSongName(const std::string& baseName) const
{
    const std::string base = baseName.empty() ? BaseSongName.Value() : baseName;
    return FirstFreeNumberedName(base, [this](const std::string& n) { return FindSong(n) != nullptr; });
}

std::string Project::GenerateUniqueInstrumentName(const std::string& baseName) const
{
    const std::string base = baseName.empty() ? BaseInstrumentName.Value() : baseName;
    return FirstFreeNumberedName(base, [this](const std::string& n) { return FindInstrument(n) != nullptr; });
}

std::string Project::EnsureInstrumentNameUnique(const std::string& name) const
{
    // A free name is kept as it is, trailing digits included; only a taken one is cut back to its
    // base and numbered anew.
    if (!FindInstrument(name))
        return name;
    return FirstFreeNumberedName(NumberedBase(name),
                                 [this](const std::string& n) { return FindInstrument(n) != nullptr; });
}

std::string Project::EnsureSampleNameUnique(const std::string& name) const
{
    if (!FindSample(name))
        return name;
    return FirstFreeNumberedName(NumberedBase(name), [this](const std::string& n) { return FindSample(n) != nullptr; });
}

std::string Project::TrimNameEndWhitespaceAndDigits(const std::string& name)
{
    size_t end = name.size();
    // Strips spaces and the digits 0 to 9 from the end, in any mix: "Lead 12" loses 2, 1 and the
    // space and gives "Lead". A name such as "808" ends up empty, which makes
    // GenerateUniqueInstrumentName fall back to the default base.
    while (end > 0 && (name[end - 1] == ' ' || (name[end - 1] >= '0' && name[end - 1] <= '9')))
        --end;
    return name.substr(0, end);
}

Song* Project::CreateSong(const std::string& name)
{
    const std::string songName = name.empty() ? GenerateUniqueSongName() : name;
    // A taken name is refused rather than changed. The test comes before GenerateUniqueId, so a
    // refusal uses up no id.
    if (FindSong(songName))
        return nullptr;
    const int32_t id = GenerateUniqueId();
    songs_.push_back(std::make_unique<Song>(this, id, songName));
    return songs_.back().get();
}

Instrument* Project::CreateInstrument(const std::string& name)
{
    const std::string instrumentName = name.empty() ? GenerateUniqueInstrumentName() : name;
    // As in CreateSong, a taken name gives null and leaves the project unchanged.
    if (FindInstrument(instrumentName))
        return nullptr;
    const int32_t id = GenerateUniqueId();
    instruments_.push_back(std::make_unique<Instrument>(this, id, instrumentName));
    return instruments_.back().get();
}

Sample* Project::CreateSample(const std::string& name)
{
    return CreateSample(name, std::make_unique<PcmFloatSampleData>(true, 48000, std::vector<float>{}, std::nullopt), {},
                        {});
}

Sample* Project::CreateSample(const std::string& name, std::unique_ptr<SampleData> sourceData,
                              const std::string& sourceFilename, const std::string& sourceUri)
{
    // Unlike songs and instruments, a sample with a taken name is still created, under a new name,
    // so callers should read the name back from the result.
    const std::string sampleName = EnsureSampleNameUnique(name);
    const int32_t id = GenerateUniqueId();
    samples_.push_back(
        std::make_unique<Sample>(this, id, sampleName, sourceFilename, sourceUri, std::move(sourceData)));
    return samples_.back().get();
}

std::unique_ptr<Song> Project::DeleteSong(Song* song)
{
    return Remove(songs_, song);
}

std::unique_ptr<Instrument> Project::DeleteInstrument(Instrument* instrument)
{
    // Channels hold plain pointers to instruments, so those in every song are cleared before
    // ownership leaves the list. Otherwise they would dangle as soon as the caller drops the
    // returned object.
    for (const auto& song : songs_)
        for (const auto& channel : song->Channels())
            if (auto* instrumentChannel = dynamic_cast<InstrumentChannel*>(channel.get()))
                if (instrumentChannel->GetInstrument() == instrument)
                    instrumentChannel->SetInstrument(nullptr);
    return Remove(instruments_, instrument);
}

void Project::DeleteUnusedInstruments(std::vector<std::unique_ptr<Instrument>>* deleted)
{
    std::vector<Instrument*> used;
    for (const auto& song : songs_)
        for (Instrument* instrument : song->GetAllUsedInstruments())
            used.push_back(instrument);
    // Walks from the end, so erasing an entry moves only entries already visited. As a result, the
    // deleted list receives the instruments in reverse order. No channel pointers need clearing,
    // because only instruments that no song reports as used are removed.
    for (size_t i = instruments_.size(); i-- > 0;) {
        if (std::ranges::find(used, instruments_[i].get()) != used.end())
            continue;
        std::unique_ptr<Instrument> removed = std::move(instruments_[i]);
        instruments_.erase(instruments_.begin() + ptrdiff_t(i));
        // Without a list to take it, the instrument is destroyed at the end of this pass.
        if (deleted)
            deleted->push_back(std::move(removed));
    }
}

std::unique_ptr<Sample> Project::DeleteSample(Sample* sample)
{
    // Nothing may keep pointing at the sample once it is gone.
    for (const auto& instrument : instruments_)
        for (const auto& generator : instrument->Generators()) {
            // The two tests are separate because one generator may implement both interfaces.
            // Either getter may give null, in which case there is nothing to clear.
            if (auto* owner = dynamic_cast<ISampleMapGenerator*>(generator.get()); owner && owner->SampleMap())
                owner->SampleMap()->RemoveEntriesUsingSample(sample);
            if (auto* owner = dynamic_cast<IWaveTableGenerator*>(generator.get()); owner && owner->WaveTableSet())
                owner->WaveTableSet()->NotifySampleDeleted(sample);
        }
    return Remove(samples_, sample);
}

bool Project::ReorderSong(int from, int to)
{
    return MoveOwnedItem(songs_, from, to);
}

bool Project::ReorderInstrument(int from, int to)
{
    return MoveOwnedItem(instruments_, from, to);
}

bool Project::ReorderSample(int from, int to)
{
    return MoveOwnedItem(samples_, from, to);
}

void Project::DeleteAllSongsBut(const std::vector<int32_t>* songIds, bool)
{
    // A null list keeps every song, whereas an empty one removes them all. Removed songs are
    // destroyed here and not handed back, so the caller must hold no pointers to them.
    if (!songIds)
        return;
    std::erase_if(songs_, [songIds](const auto& song) { return std::ranges::find(*songIds, song->Id()) == songIds->end(); });
}

Instrument* Project::DuplicateInstrument(const Instrument& instrument)
{
    // Copies by saving the source and loading the bytes into a new instrument. One Serialize
    // routine serves both directions and so is not const, hence the cast.
    ProjectSaveBuffer saved(this, ProjectBufferFlags::None);
    const_cast<Instrument&>(instrument).Serialize(saved);
    // Made after the save, with an id of its own that the remap below needs.
    Instrument* copy = CreateInstrument();
    ProjectLoadBuffer load(this, saved.GetBufferSpan(), CurrentVersion, ProjectBufferFlags::None);
    // The remap table must be complete before the copy is loaded, or the copy would take over ids
    // of the source and lookups by id could find the wrong object. If the source has id 120 and
    // the copy got 131, a stored 120 is to be read as 131. Generators and the ids they own get
    // fresh ones in the same way.
    load.RemapId(instrument.Id(), copy->Id());
    for (const auto& generator : instrument.Generators()) {
        load.RemapId(generator->Id(), GenerateUniqueId());
        for (int32_t owned : generator->GatherOwnedIds())
            load.RemapId(owned, GenerateUniqueId());
    }
    copy->Serialize(load);
    // Named last, so that nothing read from the source's bytes replaces the new name. A source
    // called "Bass 3" passes "Bass" as the base.
    copy->SetName(GenerateUniqueInstrumentName(TrimNameEndWhitespaceAndDigits(instrument.Name())));
    return copy;
}

std::unique_ptr<Project> Project::DeepClone()
{
    ProjectSaveBuffer saved(this, ProjectBufferFlags::None);
    {
        // Keeps other threads from changing the model halfway through the save. The scoped form
        // also works when the caller already holds the write side, where LockPlayerWrite would
        // throw. The lock ends with this block, since the load touches only the clone.
        ScopedPlayerWriteLock lock = GetScopedPlayerWriteLock();
        Serialize(saved);
    }
    // The clone gets its own serial. Serialize carries neither the uri nor the filename, so both
    // start empty.
    auto clone = std::make_unique<Project>(false);
    clone->LockPlayerWrite(true);
    ProjectLoadBuffer load(clone.get(), saved.GetBufferSpan(), CurrentVersion, ProjectBufferFlags::None);
    try {
        clone->Serialize(load);
    } catch (...) {
        // Rethrowing destroys the clone, and its lock must not still be held at that point.
        clone->UnlockPlayerWrite();
        throw;
    }
    clone->UnlockPlayerWrite();
    return clone;
}

Song* Project::FindSong(int32_t id) const
{
    return FindById(songs_, id);
}

Song* Project::FindSong(const std::string& name) const
{
    return FindByName(songs_, name);
}

Instrument* Project::FindInstrument(int32_t id) const
{
    return FindById(instruments_, id);
}

Instrument* Project::FindInstrument(const std::string& name) const
{
    return FindByName(instruments_, name);
}

Sample* Project::FindSample(int32_t id) const
{
    return FindById(samples_, id);
}

Sample* Project::FindSample(const std::string& name) const
{
    return FindByName(samples_, name);
}

Generator* Project::FindGenerator(int32_t id) const
{
    return FirstOf<Generator>(instruments_, [id](const Instrument& i) { return i.FindGenerator(id); });
}

SampleMap* Project::FindSampleMap(int32_t id) const
{
    return FirstOf<SampleMap>(instruments_, [id](const Instrument& i) { return i.FindSampleMap(id); });
}

WaveTable* Project::FindWaveTable(int32_t id) const
{
    return FirstOf<WaveTable>(instruments_, [id](const Instrument& i) { return i.FindWaveTable(id); });
}

WaveTableSet* Project::FindWaveTableSet(int32_t id) const
{
    return FirstOf<WaveTableSet>(instruments_, [id](const Instrument& i) { return i.FindWaveTableSet(id); });
}

Channel* Project::FindChannel(int32_t id) const
{
    return FirstOf<Channel>(songs_, [id](const Song& s) { return s.FindChannel(id); });
}

Track* Project::FindTrack(int32_t id) const
{
    return FirstOf<Track>(songs_, [id](const Song& s) { return s.FindTrack(id); });
}

Pattern* Project::FindPattern(int32_t id) const
{
    return FirstOf<Pattern>(songs_, [id](const Song& s) { return s.FindPattern(id); });
}

Envelope* Project::FindEnvelope(int32_t id) const
{
    // Both instruments and songs can own envelopes; songs are asked only when no instrument has
    // the id.
    if (Envelope* found = FirstOf<Envelope>(instruments_, [id](const Instrument& i) { return i.FindEnvelope(id); }))
        return found;
    return FirstOf<Envelope>(songs_, [id](const Song& s) { return s.FindEnvelope(id); });
}

IParameterController* Project::FindParameterController(int32_t id)
{
    // The project has a fixed id and is in none of its own lists, so it is tested first. Next come
    // each instrument with its generators, then the songs, and last the samples, whose search also
    // supplies the null for an unknown id.
    if (id == ProjectId)
        return this;
    for (const auto& instrument : instruments_) {
        if (instrument->Id() == id)
            return instrument.get();
        if (Generator* generator = instrument->FindGenerator(id))
            return generator;
    }
    for (const auto& song : songs_)
        if (IParameterController* controller = song->FindParameterController(id))
            return controller;
    return FindSample(id);
}

std::vector<std::string> Project::GetSongNames() const
{
    std::vector<std::string> names;
    for (const auto& song : songs_)
        names.push_back(song->Name());
    return names;
}

void Project::LockPlayerRead(bool)
{
    playerLock_.lock_shared();
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void Project::UnlockPlayerRead(bool)
{
    playerLock_.unlock_shared();
}

void Project::LockPlayerWrite(bool doLock)
{
    // With false this takes no lock. The UnlockPlayerWrite that follows then does nothing, unless
    // the thread already held the write side, which it would release.
    if (!doLock)
        return;
    // Throws std::logic_error if this thread already holds the write side; code that may run
    // inside a locked section uses GetScopedPlayerWriteLock instead.
    playerLock_.lock();
    playerLockedWrite_ = true;
}

void Project::UnlockPlayerWrite(const std::function<void()>& incrementVersion)
{
    // Only the thread that took the write side may release it.
    if (!playerLockedWrite_ || !IsPlayerWriteLockHeld())
        return;
    // Runs while the write side is still held, so a reader that gets in afterwards sees the new
    // version together with the edit it stands for.
    if (incrementVersion)
        incrementVersion();
    playerLockedWrite_ = false;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    playerLock_.unlock();
}

// A nested call gets an empty guard whose Dispose does nothing, so the outermost holder decides
// when the lock ends.
ScopedPlayerWriteLock Project::GetScopedPlayerWriteLock()
{
    // Ask the lock who holds it rather than the flag: another thread that
    // saw the flag set would otherwise go on without the lock.
    if (IsPlayerWriteLockHeld())
        return ScopedPlayerWriteLock(nullptr);
    playerLock_.lock();
    playerLockedWrite_ = true;
    return ScopedPlayerWriteLock(this);
}

void Project::ReleaseScopedWriteLock()
{
    // If UnlockPlayerWrite already ended the lock, the guard finds the flag cleared and does not
    // unlock a second time.
    if (!playerLockedWrite_ || !IsPlayerWriteLockHeld())
        return;
    playerLockedWrite_ = false;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    playerLock_.unlock();
}

void ScopedPlayerWriteLock::Dispose()
{
    if (project_)
        project_->ReleaseScopedWriteLock();
    // Makes a second Dispose do nothing.
    project_ = nullptr;
}

void Project::ValidateIntegrity(ProjectValidationFlags flags)
{
    ProjectValidationContext context(this, nextUniqueId_, flags);
    for (const auto& instrument : instruments_)
        context.ValidateId(instrument->Id(), instrument.get());
    for (const auto& song : songs_) {
        context.ValidateId(song->Id(), song.get());
        song->ValidateIntegrity();
    }
}

void Project::SerializeParameterValues(ProjectBuffer& buffer)
{
    buffer.Serialize(name_);
    buffer.Serialize(author_);
    buffer.Serialize(updateFrequencyHz_);
}

void Project::Serialize(ProjectBuffer& buffer)
{
    // Undo snapshots leave the counter out, so an undo does not turn it back and ids handed out
    // since the snapshot are not given to other objects.
    if (!buffer.IsForUndoRedo())
        buffer.Serialize(nextUniqueId_);
    SerializeParameterValues(buffer);
    // One routine reads and writes, so this order is also the order of the stored data. Samples
    // precede the instruments that use them, and instruments precede the songs whose channels
    // point at them, so a load has the targets in its lists first.
    buffer.InitializeList(samples_, [&](Sample& sample) { sample.Serialize(buffer); });
    buffer.InitializeList(instruments_, [&](Instrument& instrument) { instrument.Serialize(buffer); });
    buffer.InitializeList(songs_, [&](Song& song) { song.Serialize(buffer); });
    audioExportSettings_.Serialize(buffer);
    midiExportSettings_.Serialize(buffer);
    // The stored counter is not relied on alone: it is raised past the largest id found. This has
    // to follow the lists, as it searches them.
    if (buffer.IsReading() && !buffer.IsForUndoRedo())
        EnsureNextIdIsLargeEnough();
}

} // namespace ostra
