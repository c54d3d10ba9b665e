#pragma once
// Reads SoundFont 2 banks and their SF3 form (Ogg Vorbis samples). Opening
// a bank reads its information, preset headers and instrument headers and
// remembers where every other record array lies; a preset's zones,
// generators, modulators and samples are read only when it is loaded.
// Every count, offset and index the bank states is checked before use: a
// hostile bank fails to open or yields no preset, it never reads outside
// its bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "soundfont/SoundFontModulator.h"
#include "soundfont/SoundFontRegionInfo.h"

namespace ostra {

class MappedFile;
class SoundFontByteReader;
class SoundFontInstrument;
class SoundFontPreset;
class SoundFontRegionBase;
class SoundFontSample;

class SoundFontFile {
public:
    // Sample values a preset may hold in memory; a larger one fails to load.
    static constexpr int64_t MaxPresetSampleBytes = int64_t(512) << 20;
    // Values kept of one sample; a longer one is cut here.
    static constexpr int32_t MaxSampleValues = 1 << 24;

    SoundFontFile();
    ~SoundFontFile();
    SoundFontFile(const SoundFontFile&) = delete;
    SoundFontFile& operator=(const SoundFontFile&) = delete;

    bool ParseFile(const std::string& uri);
    bool ParseResource(const std::string& name);
    // A bank held in memory by the caller, which keeps the bytes alive for
    // as long as this object lives (tests and fuzzing).
    bool ParseBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> stitch = {});

    const std::optional<std::string>& BankName() const { return bankName; }
    const std::optional<std::string>& SoundEngine() const { return soundEngine; }
    const std::optional<std::string>& Engineer() const { return engineer; }
    const std::optional<std::string>& Copyright() const { return copyright; }
    const std::optional<std::string>& Comment() const { return comment; }
    int32_t VersionMajor() const { return versionMajor; }
    int32_t VersionMinor() const { return versionMinor; }
    const std::vector<std::string>& PresetNames() const { return presetNames; }
    const std::vector<std::pair<int32_t, int32_t>>& PresetBankAndIndices() const { return presetBankAndIndices; }
    bool IsReaderOpen() const { return reader != nullptr; }

    // None when the bank cannot be reopened, lacks the name or the preset
    // fails to load; no reader is left open.
    std::shared_ptr<SoundFontPreset> LoadPresetByName(const std::string& name);

    // The three modulators every instrument region starts with.
    static const std::vector<SoundFontModulator>& DefaultModulators();
    // Drops MIDI-controller modulators; an identical one is replaced.
    static void AddModulator(std::vector<SoundFontModulator>& list, const SoundFontModulator& modulator);
    static void AddModulators(std::vector<SoundFontModulator>& list, const std::vector<SoundFontModulator>& modulators,
                              bool clone);

private:
    static constexpr int32_t BagSizeBytes = 4;
    static constexpr int32_t GeneratorSizeBytes = 4;
    static constexpr int32_t ModulatorSizeBytes = 10;
    static constexpr int32_t SampleHeaderSizeBytes = 46;

    struct RecordArray {
        int64_t offset = 0;
        int32_t count = 0;
    };
    struct Zone {
        std::vector<SoundFontParameterInfo> generators;
        std::vector<SoundFontModulator> modulators;
    };
    enum class ZoneLevel { Preset, Instrument };
    using SampleCache = std::map<int32_t, SoundFontSample*>;
    struct PresetBuild;

    bool OpenReader();
    void CloseReader();
    bool ReadFromOpenReader();
    void Read();
    void ReadInfoList(int64_t end);
    void ReadSampleDataList(int64_t end);
    void ReadPresetDataList(int64_t end);
    void ReadHeaders(std::vector<SoundFontRegionInfo>& infos, int64_t size, int32_t recordSize, bool preset);
    void ListPresets();

    void ReadZoneRecord(int64_t bagOffset, int32_t bagIndex, int32_t& generatorIndex, int32_t& modulatorIndex);
    SoundFontParameterInfo ReadParameterRecord(int64_t generatorOffset, int32_t index);
    SoundFontModulator ReadModulatorRecord(int64_t modulatorOffset, int32_t index);
    std::vector<Zone> ReadZones(ZoneLevel level, const std::vector<SoundFontRegionInfo>& headers, int32_t header,
                                PresetBuild& build);
    template <typename Region, typename Make>
    static void WalkZones(const std::vector<Zone>& zones, int32_t terminalOperator, std::vector<Region>& regions,
                          Make make);
    // The global zone's values, then the zone's own; the terminal operator
    // (the instrument or sample index) is handed back instead of stored.
    static void ApplyGenerators(const Zone* global, const Zone& zone, SoundFontRegionBase& region,
                                int32_t terminalOperator, int32_t& terminalAmount);

    std::shared_ptr<SoundFontPreset> LoadPresetInternal(int32_t presetHeaderIndex);
    std::unique_ptr<SoundFontInstrument> LoadInstrument(int32_t instrumentHeaderIndex, PresetBuild& build);
    const SoundFontSample* GetOrReadSample(int32_t sampleHeaderIndex, PresetBuild& build);
    std::unique_ptr<SoundFontSample> ReadSample(int32_t sampleHeaderIndex, int64_t bytesLeft);
    std::vector<float> DecodeCompressed(int64_t start, int64_t end, int64_t maxValues);
    std::vector<float> DecodePcm(int64_t start, int64_t count);
    void Stitch(std::vector<float>& data, int32_t sampleHeaderIndex, int32_t loopStart, int32_t loopEnd);

    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    std::optional<std::string> bankName, soundEngine, engineer, copyright, comment;
    std::vector<SoundFontRegionInfo> presetInfos;
    std::vector<SoundFontRegionInfo> instrumentInfos;
    RecordArray presetsZones, presetsModulators, presetsParameters;
    RecordArray instrumentsZones, instrumentsModulators, instrumentsParameters;
    RecordArray samplesHeader;
    int64_t samplesDataOffset = 0;
    int64_t samplesDataSize = 0;
    int64_t samples24DataOffset = -1;
    int64_t samples24DataSize = 0;

    std::string fileUriOrResourceName;
    bool isResource = false;
    bool isMemory = false;
    std::span<const uint8_t> memoryBytes;
    std::span<const uint8_t> memoryStitch;

    std::unique_ptr<MappedFile> mappedFile;
    std::unique_ptr<SoundFontByteReader> reader;
    std::optional<std::span<const uint8_t>> stitchReader;

    std::vector<std::string> presetNames;
    std::vector<std::pair<int32_t, int32_t>> presetBankAndIndices;
};

} // namespace ostra
