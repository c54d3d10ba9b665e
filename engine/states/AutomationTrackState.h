#pragma once
// An automation track while the song plays: one value of its parameter per
// tick, stepped from vertex to vertex or interpolated between them. Only
// the two vertices around the play position are kept; the state moves on
// vertex by vertex and starts over from the model whenever the position
// jumps or the track is edited.
#include <cstdint>

#include "engine/states/TrackState.h"
#include "model/parameters/ControllerParamId.h"
#include "model/song/AutomationVertex.h"
#include "model/song/PatternVertexIndex.h"

namespace ostra {

class AutomationTrack;

class AutomationTrackState : public TrackState {
public:
    AutomationTrackState(ostra::ChannelState* channelState, AutomationTrack* track);

    void ValidateIntegrity() override {}
    void RecoverCurrentAndNextPattern(const AdvanceContext& context) override;
    bool Advance(const AdvanceContext& context) override;

    float Value() const { return value; }
    ControllerParamId ProjectParamId() const { return ctrlParamId; }
    const AutomationVertex& Vertex0() const { return vertex0; }
    const AutomationVertex& Vertex1() const { return vertex1; }
    PatternVertexIndex Vertex0Index() const { return vertex0Index; }
    PatternVertexIndex Vertex1Index() const { return vertex1Index; }

private:
    AutomationTrack* GetAutomationTrack() const;
    // The vertices of an instance that lie inside it, and where the k-th
    // of them stands in song ticks.
    int32_t InRangeVertexCount(int32_t instance) const;
    AutomationVertex SongVertex(int32_t instance, int32_t vertex) const;
    int32_t SongEndTick() const;
    void FindVerticesInCurrentInstance(int32_t songTick);
    void FindVertex0BeforeCurrentInstance();
    void FindVertex1AfterCurrentInstance();
    // vertex1 was reached: it becomes vertex0 and the vertex after it vertex1.
    void StepToNextVertex();
    float ValueAt(int32_t songTick) const;

    ControllerParamId ctrlParamId;
    float value;
    PatternVertexIndex vertex0Index;
    AutomationVertex vertex0;
    PatternVertexIndex vertex1Index;
    AutomationVertex vertex1;
    bool vertex0Set = false;
    bool vertex1Set = false;
};

} // namespace ostra
