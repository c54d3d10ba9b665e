/*
 * Lays out a song's bars from time signature events. The events are first completed with a
 * signature at tick 0 and weighed to find the default, then walked in tick order to collect one
 * signature per bar. The song's length and custom signatures are set after the walk has succeeded;
 * the default signature is set before it, so it stays on a failed return.
 */
#include "midi/MidiSongBars.h"

#include <map>
#include <string>

#include "model/song/Song.h"
#include "platform/log/Log.h"

namespace ostra {

namespace {

constexpr TimeSignature kCommonTime(4, 4);

// A whole note is 384 ticks, so 4/4 gives 384 and 3/4 gives 3 * 384 / 4 = 288.
int64_t BarLength(TimeSignature signature)
{
    return int64_t(signature.Upper()) * 384 / signature.Lower();
}

// The signature with the largest share of the song, the earliest one on a
// tie, 4/4 when every share is empty.
TimeSignature LongestSignature(const std::vector<MidiTimeSignatureEvent>& signatures, int64_t endTick)
{
    // In order of first appearance.
    std::vector<std::pair<TimeSignature, int64_t>> totals;
    // Maps a signature's hash to its place in totals, so a signature that returns later adds to
    // its first entry.
    std::map<size_t, size_t> totalIndex;
    for (size_t i = 0; i < signatures.size(); ++i) {
        const int64_t next = i + 1 < signatures.size() ? signatures[i + 1].Tick : endTick;
        const auto [found, added] = totalIndex.try_emplace(signatures[i].Signature.GetHashCode(), totals.size());
        if (added)
            totals.emplace_back(signatures[i].Signature, 0);
        totals[found->second].second += next - signatures[i].Tick;
    }
    TimeSignature longest = kCommonTime;
    int64_t longestTotal = 0;
    for (const auto& [signature, total] : totals) {
        // The strict comparison keeps the earlier signature on a tie.
        if (total > longestTotal) {
            longest = signature;
            longestTotal = total;
        }
    }
    return longest;
}

} // namespace

std::string MidiSongBars::TooLongMessage()
{
    return "The MIDI file lasts longer than " + std::to_string(MaxSongLengthInBars) + " bars. Aborting.";
}

MidiSongBarsResult MidiSongBars::Setup(Song& song, std::vector<MidiTimeSignatureEvent> signatures, int64_t endTick)
{
    if (signatures.empty() || signatures.front().Tick != 0)
        signatures.insert(signatures.begin(), {0, kCommonTime});

    const TimeSignature defaultSignature = LongestSignature(signatures, endTick);
    song.SetDefaultTimeSignature(defaultSignature);

    // Every signature change must fall on a bar boundary; the end marker
    // only closes the last bar.
    signatures.push_back({endTick, kCommonTime});
    std::vector<TimeSignature> bars;
    int64_t barStart = 0;
    for (size_t i = 1; i < signatures.size(); ++i) {
        const TimeSignature signature = signatures[i - 1].Signature;
        // With 4/4 from tick 0 and an end tick of 1000, bars start at 0, 384 and 768, and barStart
        // stops at 1152: three bars. A signature change at 1000 would fail the check below, since
        // 1152 differs from 1000.
        while (barStart < signatures[i].Tick) {
            // Checked before adding, so a song of exactly the maximum length still passes.
            if (int32_t(bars.size()) == MaxSongLengthInBars) {
                Log::LogMessage(LogSeverity::Error, TooLongMessage());
                return MidiSongBarsResult::TooLong;
            }
            bars.push_back(signature);
            barStart += BarLength(signature);
        }
        const bool endMarker = i == signatures.size() - 1;
        if (!endMarker && barStart != signatures[i].Tick)
            return MidiSongBarsResult::SignatureChangeInsideBar;
    }
    if (bars.empty())
        return MidiSongBarsResult::NoBars;

    song.SetLengthInBars(int32_t(bars.size()));
    for (size_t bar = 0; bar < bars.size(); ++bar)
        if (!(bars[bar] == defaultSignature))
            song.SetBarCustomTimeSignature(int32_t(bar), bars[bar]);
    return MidiSongBarsResult::Ok;
}

} // namespace ostra
