// Importing sample files: the three branches of Sample::CreateFromFile.
#include <algorithm>
#include <cctype>
#include <iterator>

#include "model/samples/PcmFloatSampleData.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "platform/PlatformFile.h"
#include "platform/audio/WaveUtils.h"
#include "platform/media/WaveFile.h"

namespace ostra {

namespace {

// The result keeps its dot: "Kick.WAV" gives ".wav". A name without a dot gives an empty text,
// which matches no import branch.
std::string LowerExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot);
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold
    // for non-ASCII bytes.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Cuts at the last dot only, so "kick.v2.wav" becomes "kick.v2".
std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool ReadAll(PlatformFile& file, std::vector<uint8_t>& bytes)
{
    if (!file.Stream)
        return false;
    std::istream& stream = *file.Stream;
    // An earlier read may have left the stream in a failed state, in which seekg would not move.
    stream.clear();
    stream.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

// The 64-bit length keeps the product from overflowing before the division. For example, 96000
// samples at 96000 Hz become 48000 at 48000 Hz; a fraction of a sample is dropped.
void Resample(std::vector<float>& channel, int64_t length, int rate, int newRate)
{
    std::vector<float> resampled(size_t(length * newRate / rate));
    WaveUtils::ResampleLinear(channel, float(rate), resampled, float(newRate));
    channel = std::move(resampled);
}

// Gives null if the file has no stream, does not load or reports no positive rate. Sound that is
// too long is cut first and then brought below the rate limit, so no samples are converted only to
// be thrown away. The changed flag is only ever raised here; the caller clears it.
std::unique_ptr<SampleData> ReadWavSource(PlatformFile& file, bool& changed)
{
    if (!file.Stream)
        return nullptr;
    int rate = 0;
    std::vector<float> left;
    std::vector<float> right;
    if (!WaveFile::Load(*file.Stream, rate, left, right) || rate <= 0)
        return nullptr;
    const bool stereo = !right.empty();
    const int64_t length = int64_t(left.size());
    if (double(length) / double(rate) > double(Sample::MaxImportTimeSeconds)) {
        // The count is taken at the file's own rate, since resampling comes later. Both channels
        // are cut to the same length.
        const size_t kept = size_t(int64_t(rate) * int64_t(Sample::MaxImportTimeSeconds));
        left.resize(kept);
        if (stereo)
            right.resize(kept);
        changed = true;
    }
    if (rate > Sample::MaxImportRate) {
        // The rate is halved until it fits: if the limit were 48000, 192000 would pass through
        // 96000 and end at 48000.
        int newRate = rate;
        while (newRate > Sample::MaxImportRate)
            newRate /= 2;
        // The length is taken before the left channel is replaced by its shorter version, because
        // the right channel needs the old length as well.
        const int64_t kept = int64_t(left.size());
        Resample(left, kept, rate, newRate);
        if (stereo)
            Resample(right, kept, rate, newRate);
        rate = newRate;
        changed = true;
    }
    // Mono sound is passed on as an absent right channel, not as an empty one.
    std::optional<std::vector<float>> rightChannel;
    if (stereo)
        rightChannel = std::move(right);
    return std::make_unique<PcmFloatSampleData>(true, rate, std::move(left), std::move(rightChannel));
}

// The bytes are handed over still encoded, so the source data stays in the file's own format.
// Gives null when the format has no byte factory, as with a chip format that is not registered
// yet.
std::unique_ptr<SampleData> ReadBytesSource(PlatformFile& file, HashName format)
{
    const SampleFormatType& type = SampleFormat::GetTypeForName(format);
    if (!type.createInputFromBytes)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadAll(file, bytes))
        return nullptr;
    return type.createInputFromBytes(std::move(bytes));
}

} // namespace

// The readers report failure as a null source, which ends here before the project is touched. The
// sample is named after the file without its extension.
Sample* Sample::AddImported(ostra::Project& project, PlatformFile& file, std::unique_ptr<SampleData> source)
{
    if (!source)
        return nullptr;
    return project.CreateSample(WithoutExtension(file.DisplayName), std::move(source), file.DisplayName, file.Uri);
}

Sample* Sample::CreateFromWav(ostra::Project& project, PlatformFile& file, bool& changed)
{
    return AddImported(project, file, ReadWavSource(file, changed));
}

Sample* Sample::CreateFromDmc(ostra::Project& project, PlatformFile& file)
{
    return AddImported(project, file, ReadBytesSource(file, SampleFormat::Dpcm1Bit));
}

Sample* Sample::CreateAdpcmAFromRom(ostra::Project& project, PlatformFile& file)
{
    return AddImported(project, file, ReadBytesSource(file, SampleFormat::AdpcmA));
}

// Chooses the reader by extension alone, ignoring case. Null covers an unknown extension, a reader
// that failed and a standard exception thrown on the way; changed has meaning only when a sample
// is returned.
Sample* Sample::CreateFromFile(ostra::Project& project, PlatformFile& file, bool& changed)
{
    changed = false;
    const std::string extension = LowerExtension(file.DisplayName);
    try {
        if (extension == ".wav")
            return CreateFromWav(project, file, changed);
        if (extension == ".dmc")
            return CreateFromDmc(project, file);
        if (extension == ".rom")
            return CreateAdpcmAFromRom(project, file);
    } catch (const std::exception&) {
        // An unreadable file gives no sample; the caller reports it.
    }
    return nullptr;
}

} // namespace ostra
