/*
 * Turns a bank from one of three sources into header lists, record positions and a sorted preset
 * listing. The Parse methods store which source to use, then ReadFromOpenReader opens it, walks
 * its chunks and closes it. The stored source outlives that call, so LoadPresetByName can open the
 * same bank again. The chunk loops share one cursor and move it to each chunk's end themselves, so
 * a branch may read only part of its chunk. Errors travel as exceptions and come out as false or
 * null.
 */
#include "soundfont/SoundFontFile.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include "platform/Resources.h"
#include "soundfont/MappedFile.h"
#include "soundfont/SoundFontByteReader.h"
#include "soundfont/SoundFontFormatError.h"
#include "soundfont/SoundFontPreset.h"

namespace ostra {

namespace {

// A preset header is a 20-byte name, three 16-bit fields and 12 skipped bytes; an instrument
// header is the name and one 16-bit field.
constexpr int32_t PresetHeaderSize = 38;
constexpr int32_t InstrumentHeaderSize = 22;

struct ChunkHeader {
    std::string code;
    int64_t size = 0;
    int64_t dataStart = 0;
    // The sum is 64-bit, so a stated size near 4 GiB cannot wrap round and pass the parent check.
    int64_t End() const { return dataStart + size; }
};

// Reads a chunk header and checks that the chunk lies inside its parent.
ChunkHeader ReadChunkHeader(SoundFontByteReader& r, int64_t parentEnd)
{
    ChunkHeader chunk;
    chunk.code = r.FourCC();
    chunk.size = r.U32();
    chunk.dataStart = r.Position();
    if (chunk.End() > parentEnd)
        throw SoundFontFormatError("chunk '" + chunk.code + "' runs past its parent");
    return chunk;
}

// Banks are written both ways after an odd-sized chunk: with the pad byte
// the format asks for, or with the next chunk at once. A pad byte is zero,
// and no chunk code starts with one.
void SeekPastChunk(SoundFontByteReader& r, const ChunkHeader& chunk, int64_t parentEnd)
{
    r.Seek(chunk.End());
    // For a 5-byte chunk starting at 100, a zero at 105 moves the cursor on to 106; any other byte
    // there is the next chunk's first, so the cursor goes back to 105.
    if ((chunk.size & 1) != 0 && r.Position() < parentEnd && r.U8() != 0)
        r.Seek(chunk.End());
}

} // namespace

// Both are defined here because the header only forward-declares the types its unique_ptr members
// own, and destroying those needs the complete types.
SoundFontFile::SoundFontFile() = default;
SoundFontFile::~SoundFontFile() = default;

bool SoundFontFile::ParseFile(const std::string& uri)
{
    fileUriOrResourceName = uri;
    isResource = false;
    isMemory = false;
    return ReadFromOpenReader();
}

bool SoundFontFile::ParseResource(const std::string& name)
{
    fileUriOrResourceName = name;
    isResource = true;
    isMemory = false;
    return ReadFromOpenReader();
}

bool SoundFontFile::ParseBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> stitch)
{
    fileUriOrResourceName.clear();
    isResource = false;
    isMemory = true;
    // Only the view is kept, and later preset loads read through it again.
    memoryBytes = bytes;
    memoryStitch = stitch;
    return ReadFromOpenReader();
}

bool SoundFontFile::ReadFromOpenReader()
{
    if (!OpenReader())
        return false;
    bool ok = true;
    try {
        Read();
    } catch (const std::exception&) {
        // Fields read before the failure keep their values, so the getters mean something only
        // after a successful parse.
        ok = false;
    }
    CloseReader();
    return ok;
}

bool SoundFontFile::OpenReader()
{
    CloseReader();
    if (isMemory) {
        reader = std::make_unique<SoundFontByteReader>(memoryBytes);
        if (!memoryStitch.empty())
            stitchReader = memoryStitch;
        return true;
    }
    if (isResource) {
        auto bytes = Resources::Find(fileUriOrResourceName);
        if (!bytes)
            return false;
        reader = std::make_unique<SoundFontByteReader>(*bytes);
        // The stitch data is optional: without this second resource stitchReader stays empty and
        // opening still succeeds.
        if (auto stitch = Resources::Find(fileUriOrResourceName + ".stitch"))
            stitchReader = *stitch;
        return true;
    }
    mappedFile = MappedFile::Open(fileUriOrResourceName);
    if (!mappedFile)
        return false;
    reader = std::make_unique<SoundFontByteReader>(mappedFile->Bytes());
    return true;
}

void SoundFontFile::CloseReader()
{
    // The reader looks into the mapped file, so it goes first.
    reader.reset();
    stitchReader.reset();
    mappedFile.reset();
}

void SoundFontFile::Read()
{
    SoundFontByteReader& r = *reader;
    r.Seek(0);
    if (r.FourCC() != "RIFF")
        throw SoundFontFormatError("not a RIFF file");
    // The stated size leaves out the first 8 bytes. It is capped at the real length: a bank of 900
    // bytes that claims 1000 is walked to 900, though a chunk reaching past that still throws.
    const int64_t riffEnd = std::min<int64_t>(8 + int64_t(r.U32()), r.Size());
    if (r.FourCC() != "sfbk")
        throw SoundFontFormatError("not a sound-font bank");
    // A chunk header takes 8 bytes; a shorter remainder is ignored.
    while (r.Position() + 8 <= riffEnd) {
        const ChunkHeader list = ReadChunkHeader(r, riffEnd);
        if (list.code != "LIST")
            throw SoundFontFormatError("top-level chunk is not a list");
        // The type is the first four bytes of the list's data and counts in its size, so the
        // sub-chunks begin right after it.
        const std::string type = r.FourCC();
        if (type == "INFO")
            ReadInfoList(list.End());
        else if (type == "sdta")
            ReadSampleDataList(list.End());
        else if (type == "pdta")
            ReadPresetDataList(list.End());
        SeekPastChunk(r, list, riffEnd);
    }
    // The listing waits until the walk is over, so it works on the final preset headers.
    ListPresets();
}

void SoundFontFile::ReadInfoList(int64_t end)
{
    SoundFontByteReader& r = *reader;
    while (r.Position() + 8 <= end) {
        const ChunkHeader chunk = ReadChunkHeader(r, end);
        if (chunk.code == "ifil") {
            // Checked first, as the two reads below would otherwise run into the following chunk.
            if (chunk.size < 4)
                throw SoundFontFormatError("short version chunk");
            versionMajor = r.U16();
            versionMinor = r.U16();
            if (versionMajor != 2 && versionMajor != 3)
                throw SoundFontFormatError("unsupported bank version");
        } else if (chunk.code == "isng") {
            soundEngine = r.Name(chunk.size);
        } else if (chunk.code == "INAM") {
            bankName = r.Name(chunk.size);
        } else if (chunk.code == "IENG") {
            engineer = r.Name(chunk.size);
        } else if (chunk.code == "ICOP") {
            copyright = r.Name(chunk.size);
        } else if (chunk.code == "ICMT") {
            comment = r.Name(chunk.size);
        }
        SeekPastChunk(r, chunk, end);
    }
}

void SoundFontFile::ReadSampleDataList(int64_t end)
{
    SoundFontByteReader& r = *reader;
    while (r.Position() + 8 <= end) {
        const ChunkHeader chunk = ReadChunkHeader(r, end);
        if (chunk.code == "smpl") {
            // Only the place and length of the samples are noted; no sample is read while the bank
            // is opened.
            samplesDataOffset = chunk.dataStart;
            samplesDataSize = chunk.size;
        } else if (chunk.code == "sm24") {
            samples24DataOffset = chunk.dataStart;
            samples24DataSize = chunk.size;
        }
        SeekPastChunk(r, chunk, end);
    }
}

void SoundFontFile::ReadPresetDataList(int64_t end)
{
    SoundFontByteReader& r = *reader;
    const auto records = [](const ChunkHeader& chunk, int32_t recordSize) {
        // A partial record at the end is dropped: 42 bytes of 4-byte records count as 10. The
        // smallest record has 4 bytes and a chunk size 32 bits, so the count fits an int32_t.
        return RecordArray{chunk.dataStart, int32_t(chunk.size / recordSize)};
    };
    while (r.Position() + 8 <= end) {
        const ChunkHeader chunk = ReadChunkHeader(r, end);
        const std::string& c = chunk.code;
        // The header chunks are read at once, and ReadHeaders relies on the cursor still being at
        // the chunk's data.
        if (c == "phdr")
            ReadHeaders(presetInfos, chunk.size, PresetHeaderSize, true);
        else if (c == "inst")
            ReadHeaders(instrumentInfos, chunk.size, InstrumentHeaderSize, false);
        else if (c == "pbag")
            presetsZones = records(chunk, BagSizeBytes);
        else if (c == "pmod")
            presetsModulators = records(chunk, ModulatorSizeBytes);
        else if (c == "pgen")
            presetsParameters = records(chunk, GeneratorSizeBytes);
        else if (c == "ibag")
            instrumentsZones = records(chunk, BagSizeBytes);
        else if (c == "imod")
            instrumentsModulators = records(chunk, ModulatorSizeBytes);
        else if (c == "igen")
            instrumentsParameters = records(chunk, GeneratorSizeBytes);
        else if (c == "shdr")
            samplesHeader = records(chunk, SampleHeaderSizeBytes);
        SeekPastChunk(r, chunk, end);
    }
}

void SoundFontFile::ReadHeaders(std::vector<SoundFontRegionInfo>& infos, int64_t size, int32_t recordSize,
                                bool preset)
{
    SoundFontByteReader& r = *reader;
    const int64_t count = size / recordSize;
    infos.clear();
    // The chunk was already checked to lie inside the bank, so a false size cannot ask for more
    // records than the bank has bytes for.
    infos.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        SoundFontRegionInfo info;
        info.Offset = r.Position();
        info.OriginalIndex = int32_t(i);
        info.Name = r.Name(20);
        if (preset) {
            info.Preset = r.U16();
            info.Bank = r.U16();
            info.FirstZoneIndex = r.U16();
            // Brings the cursor to the next record, 38 bytes after this one's start.
            r.Skip(12);
        } else {
            info.FirstZoneIndex = r.U16();
        }
        infos.push_back(std::move(info));
    }
}

void SoundFontFile::ListPresets()
{
    presetNames.clear();
    presetBankAndIndices.clear();
    if (presetInfos.empty())
        return;
    // presetInfos stays in file order, since a header's zones end where the
    // next header's begin; the listing goes through a sorted view.
    std::vector<int32_t> order(presetInfos.size());
    std::iota(order.begin(), order.end(), 0);
    // Orders by bank, then by preset number; the stable sort keeps duplicates of both in file
    // order. Headers (0, 5), (1, 0), (0, 1) are listed as 2, 0, 1.
    std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
        const SoundFontRegionInfo& x = presetInfos[size_t(a)];
        const SoundFontRegionInfo& y = presetInfos[size_t(b)];
        return x.Bank != y.Bank ? x.Bank < y.Bank : x.Preset < y.Preset;
    });
    // The last header in the file only marks where the zones of the one before it end, so it is
    // left out of the listing. It is recognised by its file index, as sorting may place it
    // anywhere.
    const int32_t terminal = int32_t(presetInfos.size()) - 1;
    presetNames.reserve(presetInfos.size() - 1);
    presetBankAndIndices.reserve(presetInfos.size() - 1);
    for (int32_t index : order) {
        if (index == terminal)
            continue;
        const SoundFontRegionInfo& info = presetInfos[size_t(index)];
        presetNames.push_back(info.Name);
        presetBankAndIndices.emplace_back(info.Bank, info.Preset);
    }
}

std::shared_ptr<SoundFontPreset> SoundFontFile::LoadPresetByName(const std::string& name)
{
    // When names repeat, the first in file order wins. The position found is the file index the
    // loader takes, not a place in the sorted listing.
    const auto header = std::find_if(presetInfos.begin(), presetInfos.end(),
                                     [&name](const SoundFontRegionInfo& info) { return info.Name == name; });
    // The name is tested first, so an unknown one never opens the bank.
    if (header == presetInfos.end() || !OpenReader())
        return nullptr;
    std::shared_ptr<SoundFontPreset> preset;
    try {
        preset = LoadPresetInternal(int32_t(header - presetInfos.begin()));
    } catch (const std::exception&) {
        preset = nullptr;
    }
    CloseReader();
    return preset;
}

} // namespace ostra
