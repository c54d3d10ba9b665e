#pragma once
// A one-channel song whose instrument plays a square oscillator through
// the real sound engine, a player prepared to play it, and a tick driver
// that advances the channel state exactly as the clock does, one tick at a
// time, so tests can say what happens on which tick.
#include <gtest/gtest.h>

#include <memory>

#include "engine/players/BasePlayer.h"
#include "engine/states/InstrumentChannelState.h"
#include "ostracore/binding/OstraCore.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/song/ChannelType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/song/Song.h"

namespace ostra::test {

class VoiceTestSong {
public:
    static constexpr int32_t TicksPerBar = 384;

    VoiceTestSong()
    {
        OstraCore::Initialize();
        track = channel->Tracks()[0]->AsPianoRoll();
        pattern = track->CreatePianoRollPattern();
        track->CreatePatternInstance(pattern, 0, 4);
    }

    // Notes go into the pattern placed at bar 0 (4 bars long).
    Note* AddNote(int32_t value, int32_t tick, int32_t duration)
    {
        const int32_t index = pattern->CreateNote(value, tick, duration);
        return pattern->Notes()[size_t(index)].get();
    }

    // The square's volume envelope: instant attack, then `sustain` until
    // released, then a release of `release` seconds.
    AdsrEnvelope& SquareEnvelope(float sustain = 1.0f, float release = 0.1f)
    {
        auto* envelope = static_cast<AdsrEnvelope*>(square->FindParamEnvelope(GeneratorParameters::Envelope));
        envelope->SetAttackTime(0.0f);
        envelope->SetDecayTime(0.0f);
        envelope->SetSustainGain(sustain);
        envelope->SetReleaseTime(release);
        return *envelope;
    }

    // Prepares the player; the channel state exists from here on.
    InstrumentChannelState& Start()
    {
        player.BeginPlaySong(&song);
        state = dynamic_cast<InstrumentChannelState*>(player.FindChannelState(channel));
        EXPECT_NE(state, nullptr);
        return *state;
    }

    static AdvanceContext TickContext(int32_t tick, bool first)
    {
        AdvanceContext context;
        context.Bar = tick / TicksPerBar;
        context.SongTick = context.PlayerTick = tick;
        context.BarChanged = first || tick % TicksPerBar == 0;
        context.FirstTick = first;
        return context;
    }

    static UpdateContext UpdateAt(double playerTick, double delta = 1.0 / 1500.0)
    {
        UpdateContext context;
        context.PlayerTick = playerTick;
        context.Delta = delta;
        return context;
    }

    // Advances ticks [from, to] one by one; `from` counts as the first tick
    // when `first` is set (a start or a seek).
    void AdvanceTicks(int32_t from, int32_t to, bool first = false)
    {
        for (int32_t tick = from; tick <= to; ++tick)
            state->Advance(TickContext(tick, first && tick == from));
    }

    Project project{true};
    Song& song = *project.Songs()[0];
    Instrument* instrument = project.CreateInstrument("Lead");
    Generator* square = instrument->CreateGenerator(GeneratorType::Square);
    InstrumentChannel* channel =
        static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Lead", instrument));
    PianoRollTrack* track = nullptr;
    PianoRollPattern* pattern = nullptr;
    BasePlayer player{48000};
    InstrumentChannelState* state = nullptr;
};

} // namespace ostra::test
