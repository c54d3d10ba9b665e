/*
 * Sets a song's tempo from MIDI tempo events. The tempo holding the most ticks becomes the master
 * BPM, and when at least two different tempos occur, the events also become vertices of one
 * automation pattern. The song's bars must be set up beforehand, because the automation asks the
 * song for its length and for bar positions.
 */
#include "midi/MidiSongTempo.h"

#include <algorithm>
#include <map>

#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/MasterChannel.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// The tempo with the largest share of the song, the earliest one on a tie,
// and how many distinct tempos there are.
int32_t LongestTempo(const std::vector<MidiTempoEvent>& tempos, int64_t endTick, size_t& distinct)
{
    std::vector<std::pair<int32_t, int64_t>> totals;
    std::map<int32_t, size_t> totalIndex;
    for (size_t i = 0; i < tempos.size(); ++i) {
        const int64_t next = i + 1 < tempos.size() ? tempos[i + 1].Tick : endTick;
        const auto [found, added] = totalIndex.try_emplace(tempos[i].Tempo, totals.size());
        if (added)
            totals.emplace_back(tempos[i].Tempo, 0);
        // With 500000 at tick 0, 400000 at 960, 500000 again at 1920 and an end tick of 2400, the
        // first tempo collects 960 + 480 = 1440 and the second 960.
        totals[found->second].second += next - tempos[i].Tick;
    }
    distinct = totals.size();
    int32_t longest = MidiSongTempo::DefaultTempo;
    int64_t longestTotal = 0;
    for (const auto& [tempo, total] : totals) {
        if (total > longestTotal) {
            longest = tempo;
            longestTotal = total;
        }
    }
    return longest;
}

void AddTempoAutomation(Song& song, MasterChannel& master, const ParameterInfo& bpm,
                        const std::vector<MidiTempoEvent>& tempos)
{
    AutomationTrack* track = master.CreateAutomationTrack(master, bpm);
    // A MIDI tempo holds until the next event, so values must step rather than glide.
    track->SetInterpolate(false);
    AutomationPattern* pattern = track->CreateAutomationPattern();
    const int64_t lastSongTick = song.LengthInTicks() - 1;
    // Tempo events may lie past the song's end; they are pulled back to its last tick so that the
    // bar lookup stays in range.
    const auto inSong = [lastSongTick](int64_t tick) { return int32_t(std::min(tick, lastSongTick)); };
    const int32_t firstBar = song.GetBarAtTick(inSong(tempos.front().Tick));
    const int32_t lastBar = song.GetBarAtTick(inSong(tempos.back().Tick));
    // The instance covers the bars of the first and last events inclusive: bars 0 and 3 give a
    // length of 4. Vertex ticks below count from the instance's start.
    track->CreatePatternInstance(pattern, firstBar, lastBar - firstBar + 1);
    const int32_t instanceStart = song.GetBarStartInTicks(firstBar);
    const float minBpm = bpm.GetMinValue(&master);
    const float maxBpm = bpm.GetMaxValue(&master);
    for (const MidiTempoEvent& tempo : tempos)
        pattern->AddVertex(inSong(tempo.Tick) - instanceStart,
                           std::clamp(MidiSongTempo::MicroSecondsToBpm(tempo.Tempo), minBpm, maxBpm));
}

} // namespace

void MidiSongTempo::Setup(Song& song, std::vector<MidiTempoEvent> tempos, int64_t endTick)
{
    // Until its first tempo event a MIDI file plays at the default tempo. That stretch counts as a
    // tempo of its own when shares are weighed.
    if (tempos.empty() || tempos.front().Tick != 0)
        tempos.insert(tempos.begin(), {0, DefaultTempo});

    MasterChannel* master = song.GetMasterChannel();
    const ParameterInfo* bpm = master->Parameters().Find(MasterChannelParameters::Bpm, true);
    size_t distinct = 0;
    float songBpm = MicroSecondsToBpm(LongestTempo(tempos, endTick, distinct));
    // The players count on the tempo staying inside the parameter's range.
    if (bpm)
        songBpm = std::clamp(songBpm, bpm->GetMinValue(master), bpm->GetMaxValue(master));
    master->SetBpm(songBpm);

    // The count is of different values, not events, so a file that repeats one tempo gets no
    // automation.
    if (distinct >= 2 && bpm)
        AddTempoAutomation(song, *master, *bpm, tempos);
}

} // namespace ostra
