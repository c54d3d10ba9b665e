// How the records of one preset become its regions, instruments and samples.
#include <algorithm>

#include "soundfont/SoundFontByteReader.h"
#include "soundfont/SoundFontFile.h"
#include "soundfont/SoundFontFormatError.h"
#include "soundfont/SoundFontPreset.h"

namespace ostra {

namespace {

// The records and regions one preset load may go through. A preset's zones
// may name the same instrument again and again, and a hostile bank can make
// every zone span every record; these bound the work to what any real
// preset needs many times over.
constexpr int64_t MaxRecordsPerPreset = int64_t(1) << 22;
constexpr int64_t MaxRegionsPerPreset = int64_t(1) << 16;

using Type = SoundFontParameterType;

// Preset amounts are offsets on top of the instrument's, so a preset region starts at 0 apart from
// its two ranges, while an instrument region needs absolute defaults.
void SetDefaults(SoundFontRegionBase& region, bool instrument)
{
    region.parameters.fill(SoundFontParameter{});
    // Low byte 0 and high byte 0x7F cover 0..127; a plain 0 would match key 0 alone.
    region[Type::KeyRange].SetValue(0x7F00);
    region[Type::VelRange].SetValue(0x7F00);
    if (!instrument)
        return;
    // 13500 absolute cents is about 19.9 kHz, which leaves the filter open.
    region[Type::InitialFilterFc].SetValue(13500);
    // -12000 timecents is 2^-10 seconds, about 1 ms. Left at 0, each of these stages would last a
    // full second.
    for (Type t : {Type::DelayModLFO, Type::DelayVibLFO, Type::DelayModEnv, Type::AttackModEnv, Type::HoldModEnv,
                   Type::DecayModEnv, Type::ReleaseModEnv, Type::DelayVolEnv, Type::AttackVolEnv, Type::HoldVolEnv,
                   Type::DecayVolEnv, Type::ReleaseVolEnv})
        region[t].SetValue(-12000);
    // -1 lies outside the valid 0..127 and means that nothing is overridden.
    region[Type::Keynum].SetValue(-1);
    region[Type::Velocity].SetValue(-1);
    region[Type::ScaleTuning].SetValue(100);
    region[Type::OverridingRootKey].SetValue(-1);
}

SoundFontModulator Modulator(uint16_t source, Type destination, int16_t amount)
{
    SoundFontModulator m;
    m.source.packed = source;
    m.dest.packed = Operator(destination);
    m.amount = amount;
    return m;
}

} // namespace

// State shared by one preset load: the samples read so far, their owners until the preset takes
// them, and budgets that run down across all its zones and instruments. Each load starts a fresh
// one, so presets don't use up each other's limits.
struct SoundFontFile::PresetBuild {
    SampleCache samples;
    std::vector<std::unique_ptr<SoundFontSample>> owned;
    int64_t sampleBytesLeft = MaxPresetSampleBytes;
    int64_t recordsLeft = MaxRecordsPerPreset;
    int64_t regionsLeft = MaxRegionsPerPreset;

    // Using up the budget exactly is allowed; the first record beyond it throws.
    void ChargeRecords(int64_t count)
    {
        recordsLeft -= count;
        if (recordsLeft < 0)
            throw SoundFontFormatError("preset reads more records than any bank needs");
    }
    void ChargeRegion()
    {
        if (--regionsLeft < 0)
            throw SoundFontFormatError("preset has more regions than any bank needs");
    }
};

// The starting modulators of an instrument region. 0x0502 and 0x0102 both name index 2, note-on
// velocity, inverted, the first with curve 1 and the second with curve 0; 0x000D names index 13,
// channel pressure.
const std::vector<SoundFontModulator>& SoundFontFile::DefaultModulators()
{
    static const std::vector<SoundFontModulator> modulators{
        Modulator(0x0502, Type::InitialAttenuation, 960),
        Modulator(0x0102, Type::InitialFilterFc, -2400),
        Modulator(0x000D, Type::VibLfoToPitch, 50),
    };
    return modulators;
}

// An identical modulator is replaced in place, not summed, so the order of calls decides which one
// wins. The amount is not part of the comparison, which lets a bank change the strength of a
// default or, with amount 0, silence it.
void SoundFontFile::AddModulator(std::vector<SoundFontModulator>& list, const SoundFontModulator& modulator)
{
    // Voices take no MIDI controllers, so such a modulator could never move.
    if (modulator.source.IsMidiCc())
        return;
    auto same = std::find_if(list.begin(), list.end(),
                             [&modulator](const SoundFontModulator& m) { return m.IsIdentical(modulator); });
    if (same != list.end())
        *same = modulator;
    else
        list.push_back(modulator);
}

// With clone set, the copies lose their record index and carry no evaluation state into the
// region.
void SoundFontFile::AddModulators(std::vector<SoundFontModulator>& list,
                                  const std::vector<SoundFontModulator>& modulators, bool clone)
{
    for (const SoundFontModulator& m : modulators)
        AddModulator(list, clone ? m.Clone() : m);
}

// A zone record holds only where its generators and modulators start; the caller finds where they
// end in the next record.
void SoundFontFile::ReadZoneRecord(int64_t bagOffset, int32_t bagIndex, int32_t& generatorIndex,
                                   int32_t& modulatorIndex)
{
    reader->Seek(bagOffset + int64_t(BagSizeBytes) * bagIndex);
    generatorIndex = reader->U16();
    modulatorIndex = reader->U16();
}

// Amounts are read as signed, so a stored index of 40000 arrives as -25536; ApplyGenerators masks
// it back to 40000.
SoundFontParameterInfo SoundFontFile::ReadParameterRecord(int64_t generatorOffset, int32_t index)
{
    reader->Seek(generatorOffset + int64_t(GeneratorSizeBytes) * index);
    SoundFontParameterInfo info;
    info.Type = reader->U16();
    info.Amount = reader->S16();
    return info;
}

SoundFontModulator SoundFontFile::ReadModulatorRecord(int64_t modulatorOffset, int32_t index)
{
    reader->Seek(modulatorOffset + int64_t(ModulatorSizeBytes) * index);
    SoundFontModulator m;
    m.index = index;
    m.source.packed = reader->U16();
    // Read as signed too, so a link stored as 0x8003 becomes -32765, but the masks in
    // SoundFontModulatorDest still find bit 15 and index 3.
    m.dest.packed = reader->S16();
    m.amount = reader->S16();
    m.amountSource.packed = reader->U16();
    m.transform = reader->S16();
    return m;
}

std::vector<SoundFontFile::Zone> SoundFontFile::ReadZones(ZoneLevel level,
                                                          const std::vector<SoundFontRegionInfo>& headers,
                                                          int32_t header, PresetBuild& build)
{
    const bool preset = level == ZoneLevel::Preset;
    const RecordArray& bags = preset ? presetsZones : instrumentsZones;
    const RecordArray& gens = preset ? presetsParameters : instrumentsParameters;
    const RecordArray& mods = preset ? presetsModulators : instrumentsModulators;
    // A header owns the zones from its first index up to the next header's: with first indices 0,
    // 3 and 7, header 1 owns zones 3 to 6. Clamping keeps a bad index inside the array, and a
    // range that runs backwards gives no zones.
    const int32_t first = std::min(headers[size_t(header)].FirstZoneIndex, bags.count);
    const int32_t last = size_t(header) + 1 < headers.size()
                             ? std::min(headers[size_t(header) + 1].FirstZoneIndex, bags.count)
                             : bags.count;
    std::vector<Zone> zones;
    for (int32_t z = first; z < last; ++z) {
        // The last zone has no successor, so its lists run to the ends of their arrays.
        int32_t g0 = 0, m0 = 0, g1 = gens.count, m1 = mods.count;
        ReadZoneRecord(bags.offset, z, g0, m0);
        if (z + 1 < bags.count)
            ReadZoneRecord(bags.offset, z + 1, g1, m1);
        // Indices past their arrays stop there; a decreasing range is empty.
        g0 = std::min(g0, gens.count), g1 = std::min(g1, gens.count);
        m0 = std::min(m0, mods.count), m1 = std::min(m1, mods.count);
        // Charged before the loops, so a zone over the budget throws before its records are read.
        // The 1 pays for the zone itself, so empty zones count as well.
        build.ChargeRecords(1 + std::max(0, g1 - g0) + std::max(0, m1 - m0));
        Zone zone;
        for (int32_t g = g0; g < g1; ++g)
            zone.generators.push_back(ReadParameterRecord(gens.offset, g));
        for (int32_t m = m0; m < m1; ++m)
            zone.modulators.push_back(ReadModulatorRecord(mods.offset, m));
        zones.push_back(std::move(zone));
    }
    return zones;
}

// Splits zones into global and playable ones and hands each playable zone to make together with
// the current global zone, null if there is none. make fills the region and returns false to drop
// it.
template <typename Region, typename Make>
void SoundFontFile::WalkZones(const std::vector<Zone>& zones, int32_t terminalOperator, std::vector<Region>& regions,
                              Make make)
{
    const Zone* global = nullptr;
    for (size_t i = 0; i < zones.size(); ++i) {
        const Zone& zone = zones[i];
        const bool first = i == 0;
        // A playable zone has the terminal operator as its last generator. A first zone without
        // generators still counts as global, since it may hold modulators alone.
        const bool isGlobal = (first && zone.generators.empty()) ||
                              (!zone.generators.empty() && zone.generators.back().Type != terminalOperator);
        if (isGlobal) {
            global = &zone;
            continue;
        }
        // Without generators there is no instrument or sample to play, so the zone is dropped
        // along with its modulators.
        if (!first && zone.generators.empty())
            continue;
        Region region;
        if (make(global, zone, region))
            regions.push_back(std::move(region));
    }
}

// Writes global amounts first and the zone's own over them, replacing and never adding: a global
// Pan of 100 and a local one of -200 leave -200. The region must already hold its defaults.
// terminalAmount stays -1 if the zone has no terminal operator, and unknown operators are skipped.
void SoundFontFile::ApplyGenerators(const Zone* global, const Zone& zone, SoundFontRegionBase& region,
                                    int32_t terminalOperator, int32_t& terminalAmount)
{
    terminalAmount = -1;
    if (global)
        for (const SoundFontParameterInfo& g : global->generators)
            if (g.Type < SoundFontParameterCount)
                region.parameters[size_t(g.Type)].SetValue(g.Amount);
    for (const SoundFontParameterInfo& g : zone.generators) {
        if (g.Type == terminalOperator)
            terminalAmount = g.Amount & 0xFFFF; // an index, stored unsigned
        else if (g.Type < SoundFontParameterCount)
            region.parameters[size_t(g.Type)].SetValue(g.Amount);
    }
}

// Returns null for an index outside the headers. Going over a limit throws, and the partly built
// preset is then freed as the stack unwinds.
std::shared_ptr<SoundFontPreset> SoundFontFile::LoadPresetInternal(int32_t presetHeaderIndex)
{
    if (presetHeaderIndex < 0 || size_t(presetHeaderIndex) >= presetInfos.size())
        return nullptr;
    PresetBuild build;
    auto preset = std::make_shared<SoundFontPreset>();
    preset->name = presetInfos[size_t(presetHeaderIndex)].Name;
    const std::vector<Zone> zones = ReadZones(ZoneLevel::Preset, presetInfos, presetHeaderIndex, build);
    WalkZones(zones, Operator(Type::Instrument), preset->regions,
              [&](const Zone* global, const Zone& zone, SoundFontPresetRegion& region) {
                  SetDefaults(region, false);
                  int32_t instrument = -1;
                  ApplyGenerators(global, zone, region, Operator(Type::Instrument), instrument);
                  // The last header is the terminal record, no instrument.
                  if (instrument < 0 || size_t(instrument) + 1 >= instrumentInfos.size())
                      return false;
                  build.ChargeRegion();
                  if (global)
                      AddModulators(region.modulators, global->modulators, true);
                  AddModulators(region.modulators, zone.modulators, true);
                  // Each region owns its instrument, so one named by two zones is read and charged
                  // twice; samples alone are shared, through the build's cache.
                  region.instrument = LoadInstrument(instrument, build);
                  return true;
              });
    // Regions point at these samples directly. Moving the vector of owners leaves the samples
    // where they are, so the pointers stay valid as long as the preset lives.
    preset->samples = std::move(build.owned);
    return preset;
}

// The caller has checked the index, which is used here unchecked.
std::unique_ptr<SoundFontInstrument> SoundFontFile::LoadInstrument(int32_t instrumentHeaderIndex,
                                                                   PresetBuild& build)
{
    auto instrument = std::make_unique<SoundFontInstrument>();
    instrument->name = instrumentInfos[size_t(instrumentHeaderIndex)].Name;
    const std::vector<Zone> zones = ReadZones(ZoneLevel::Instrument, instrumentInfos, instrumentHeaderIndex, build);
    WalkZones(zones, Operator(Type::SampleIndex), instrument->regions,
              [&](const Zone* global, const Zone& zone, SoundFontInstrumentRegion& region) {
                  SetDefaults(region, true);
                  int32_t sample = -1;
                  ApplyGenerators(global, zone, region, Operator(Type::SampleIndex), sample);
                  // The last header is the terminal record, no sample.
                  if (sample < 0 || sample + 1 >= samplesHeader.count)
                      return false;
                  build.ChargeRegion();
                  // Defaults go in first, then the global zone's modulators, then the zone's own,
                  // so the more specific one replaces the more general.
                  region.modulators = DefaultModulators();
                  if (global)
                      AddModulators(region.modulators, global->modulators, true);
                  AddModulators(region.modulators, zone.modulators, true);
                  region.sample = GetOrReadSample(sample, build);
                  return true;
              });
    return instrument;
}

// Reads a sample on its first use and returns the same pointer afterwards, so zones sharing a
// header cost memory once.
const SoundFontSample* SoundFontFile::GetOrReadSample(int32_t sampleHeaderIndex, PresetBuild& build)
{
    if (auto cached = build.samples.find(sampleHeaderIndex); cached != build.samples.end())
        return cached->second;
    std::unique_ptr<SoundFontSample> sample = ReadSample(sampleHeaderIndex, build.sampleBytesLeft);
    // The budget counts decoded floats, not stored bytes: 44100 values cost 176400. The length has
    // to be taken before the sample is moved away.
    build.sampleBytesLeft -= int64_t(sample->Length()) * int64_t(sizeof(float));
    SoundFontSample* kept = sample.get();
    build.owned.push_back(std::move(sample));
    build.samples.emplace(sampleHeaderIndex, kept);
    return kept;
}

} // namespace ostra
