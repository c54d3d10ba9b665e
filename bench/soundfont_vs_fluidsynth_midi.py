#!/usr/bin/env python3
"""Writes the benchmark's MIDI file: 16 channels for 2 minutes at 120 BPM,
each starting an eighth note every 0.25 s and holding it for 2 s, drums on
channel 10.

    soundfont_vs_fluidsynth_midi.py OUT.mid
"""
import sys

import mido

TICKS_PER_BEAT = 480
TEMPO = mido.bpm2tempo(120)
STEP = TICKS_PER_BEAT // 2   # 0.25 s at 120 BPM
HOLD = TICKS_PER_BEAT * 4    # 2 s
LENGTH = TICKS_PER_BEAT * 2 * 120  # 2 minutes
DRUMS = 9                    # channel 10
DRUM_KEYS = [35, 38, 42, 46, 49, 51, 40, 44]


def channel_track(channel):
    events = []
    if channel != DRUMS:
        events.append((0, 0, mido.Message('program_change', channel=channel, program=(channel * 8 + 1) % 128)))
    for n, start in enumerate(range(0, LENGTH, STEP)):
        key = DRUM_KEYS[n % len(DRUM_KEYS)] if channel == DRUMS else 48 + (n * 5 + channel) % 24
        velocity = 60 + (n * 7 + channel * 3) % 60
        events.append((start, 2, mido.Message('note_on', channel=channel, note=key, velocity=velocity)))
        events.append((start + HOLD, 1, mido.Message('note_off', channel=channel, note=key, velocity=0)))
    # Offs before ons at the same tick, so a repeated key is not cut.
    events.sort(key=lambda e: (e[0], e[1]))
    track = mido.MidiTrack()
    now = 0
    for tick, _, message in events:
        track.append(message.copy(time=tick - now))
        now = tick
    return track


def main():
    song = mido.MidiFile(type=1, ticks_per_beat=TICKS_PER_BEAT)
    tempo = mido.MidiTrack()
    tempo.append(mido.MetaMessage('set_tempo', tempo=TEMPO, time=0))
    tempo.append(mido.MetaMessage('time_signature', numerator=4, denominator=4, time=0))
    song.tracks.append(tempo)
    for channel in range(16):
        song.tracks.append(channel_track(channel))
    song.save(sys.argv[1])


if __name__ == '__main__':
    main()
