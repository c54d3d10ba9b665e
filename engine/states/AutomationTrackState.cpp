#include "engine/states/AutomationTrackState.h"

#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"

namespace ostra {

// The model is read right here, so it must not be null. Its default is the value until the first
// Advance.
AutomationTrackState::AutomationTrackState(ostra::ChannelState* owner, AutomationTrack* model)
    : TrackState(owner, model), ctrlParamId(model->ControllerParamId()), value(model->GetDefaultParameterValue())
{
}

AutomationTrack* AutomationTrackState::GetAutomationTrack() const
{
    return static_cast<AutomationTrack*>(track);
}

// Counts the leading vertices that lie inside the instance, relying on their being ordered by
// tick. At length 96, vertices at 0, 48 and 96 give 2, since the end is exclusive. An invalid
// index or a missing pattern gives 0, so callers need no check of their own.
int32_t AutomationTrackState::InRangeVertexCount(int32_t instance) const
{
    if (!IsValidInstanceIndex(instance))
        return 0;
    const Pattern* pattern = track->PatternInstances()[size_t(instance)].Pattern;
    if (!pattern)
        return 0;
    const auto& vertices = static_cast<const AutomationPattern*>(pattern)->Vertices();
    const int32_t length = track->GetPatternInstanceLengthInTick(instance);
    int32_t count = 0;
    while (count < int32_t(vertices.size()) && vertices[size_t(count)].Tick < length)
        ++count;
    return count;
}

// Moves a vertex from pattern time to song time: tick 48 in an instance starting at 384 becomes
// 432. Nothing is checked here, so the vertex index must be below InRangeVertexCount.
AutomationVertex AutomationTrackState::SongVertex(int32_t instance, int32_t vertex) const
{
    const Pattern* pattern = track->PatternInstances()[size_t(instance)].Pattern;
    const AutomationVertex& local = static_cast<const AutomationPattern*>(pattern)->Vertices()[size_t(vertex)];
    return AutomationVertex(track->GetPatternInstanceStartTick(instance) + local.Tick, local.Value);
}

int32_t AutomationTrackState::SongEndTick() const
{
    const Song* song = track->GetSong();
    return song ? song->GetBarStartInTicks(song->LengthInBars()) : 0;
}

void AutomationTrackState::RecoverCurrentAndNextPattern(const AdvanceContext& context)
{
    // The searches below read the instance indices held by the base class, so its call comes
    // first.
    TrackState::RecoverCurrentAndNextPattern(context);
    vertex0Index = vertex1Index = PatternVertexIndex::Invalid;
    vertex0Set = vertex1Set = false;
    FindVerticesInCurrentInstance(context.SongTick);
    // vertex0 has to be settled before vertex1, whose fallback copies vertex0's value.
    if (!vertex0Set)
        FindVertex0BeforeCurrentInstance();
    if (!vertex1Set)
        FindVertex1AfterCurrentInstance();
}

void AutomationTrackState::FindVerticesInCurrentInstance(int32_t songTick)
{
    const int32_t current = patternInstanceIndex;
    const int32_t count = InRangeVertexCount(current);
    if (count == 0)
        return;
    // At a vertex's own tick the segment that starts there wins, so the
    // walk goes on after a match.
    for (int32_t i = 0; i + 1 < count; ++i) {
        const AutomationVertex a = SongVertex(current, i);
        const AutomationVertex b = SongVertex(current, i + 1);
        if (a.Tick <= songTick && songTick <= b.Tick) {
            vertex0 = a;
            vertex1 = b;
            vertex0Index = PatternVertexIndex(current, i);
            vertex1Index = PatternVertexIndex(current, i + 1);
            vertex0Set = vertex1Set = true;
        }
    }
    const int32_t last = count - 1;
    const AutomationVertex first = SongVertex(current, 0);
    const AutomationVertex final = SongVertex(current, last);
    // Outside the vertices only one side is known, and the nebouring instances supply the other. A
    // lone vertex on this very tick forms no pair in the loop above, so it is taken as vertex0
    // here.
    if (songTick < first.Tick) {
        vertex1 = first;
        vertex1Index = PatternVertexIndex(current, 0);
        vertex1Set = true;
    } else if (songTick > final.Tick || (songTick == final.Tick && count == 1)) {
        vertex0 = final;
        vertex0Index = PatternVertexIndex(current, last);
        vertex0Set = true;
    }
}

void AutomationTrackState::FindVertex0BeforeCurrentInstance()
{
    // Walks back over instances without usable vertices to the last vertex that was passed.
    for (int32_t i = prevPatternInstanceIndex; i >= 0; --i) {
        if (track->IsPatternInstanceEmpty(i))
            continue;
        const int32_t count = InRangeVertexCount(i);
        if (count == 0)
            continue;
        vertex0 = SongVertex(i, count - 1);
        vertex0Index = PatternVertexIndex(i, count - 1);
        vertex0Set = true;
        return;
    }
    // Before the first vertex the parameter's own value applies.
    vertex0 = AutomationVertex(0, GetAutomationTrack()->GetDefaultParameterValue());
    vertex0Set = true;
}

void AutomationTrackState::FindVertex1AfterCurrentInstance()
{
    const int32_t instances = int32_t(track->PatternInstances().size());
    // A negative next index means that no instance follows, so the loop is skipped and the
    // fallback applies.
    for (int32_t i = nextPatternInstanceIndex < 0 ? instances : nextPatternInstanceIndex; i < instances; ++i) {
        if (track->IsPatternInstanceEmpty(i) || InRangeVertexCount(i) == 0)
            continue;
        vertex1 = SongVertex(i, 0);
        vertex1Index = PatternVertexIndex(i, 0);
        vertex1Set = true;
        return;
    }
    // The last value holds to the end of the song.
    vertex1 = AutomationVertex(SongEndTick(), vertex0.Value);
    vertex1Index = PatternVertexIndex::Invalid;
    vertex1Set = true;
}

// Goes on after vertex1 in the same instance, then from vertex 0 of each later one. vertex1Index
// must be valid on entry, which Advance checks before each call.
void AutomationTrackState::StepToNextVertex()
{
    vertex0 = vertex1;
    vertex0Index = vertex1Index;
    const int32_t instances = int32_t(track->PatternInstances().size());
    int32_t instance = vertex1Index.PatternInstanceIndex;
    int32_t vertex = vertex1Index.VertexIndex + 1;
    for (; instance < instances; ++instance, vertex = 0) {
        if (vertex < InRangeVertexCount(instance)) {
            vertex1 = SongVertex(instance, vertex);
            vertex1Index = PatternVertexIndex(instance, vertex);
            return;
        }
    }
    // Only the tick changes: vertex1 still has the value just copied to vertex0, so the final
    // segment is flat.
    vertex1.Tick = SongEndTick();
    vertex1Index = PatternVertexIndex::Invalid;
}

// From value 0 at tick 0 to value 1 at tick 96, tick 24 gives 0.25. Without interpolation,
// vertex0's value holds until the next vertex is reached.
float AutomationTrackState::ValueAt(int32_t songTick) const
{
    const int32_t span = vertex1.Tick - vertex0.Tick;
    // Overlapping instances can put the next vertex at or before the
    // current one; the segment then holds instead of dividing by nothing.
    if (!GetAutomationTrack()->Interpolate() || span <= 0)
        return vertex0.Value;
    const float t = float(songTick - vertex0.Tick) / float(span);
    return t * vertex1.Value + (1.0f - t) * vertex0.Value;
}

bool AutomationTrackState::Advance(const AdvanceContext& context)
{
    const bool result = TrackState::Advance(context);
    // Vertices at the same tick (instances that overlap) are stepped over
    // together, so the state never waits for a tick that has passed.
    while (vertex1Index.IsValid() && vertex1.Tick <= context.SongTick)
        StepToNextVertex();
    value = ValueAt(context.SongTick);
    return result;
}

} // namespace ostra
