#!/usr/bin/env python3
"""Prints what an independent reader finds in a MIDI file, as JSON: per
track its name, tempos, time signatures, program changes, notes (start,
end, key, channel), its note events in file order, all at absolute ticks,
and the tick of its end.

    read_midi.py IN.mid
"""
import json
import sys

import mido


def read_track(track):
    result = {"name": None, "tempos": [], "signatures": [], "programs": [], "notes": [], "events": [],
              "end": 0}
    tick = 0
    sounding = {}
    for msg in track:
        tick += msg.time
        if msg.type == "track_name":
            result["name"] = msg.name
        elif msg.type == "set_tempo":
            result["tempos"].append([tick, msg.tempo])
        elif msg.type == "time_signature":
            result["signatures"].append([tick, msg.numerator, msg.denominator])
        elif msg.type == "program_change":
            result["programs"].append([tick, msg.channel, msg.program])
        if msg.type in ("note_on", "note_off"):
            on = msg.type == "note_on" and msg.velocity > 0
            result["events"].append([tick, "on" if on else "off", msg.note])
        if msg.type == "note_on" and msg.velocity > 0:
            sounding.setdefault((msg.channel, msg.note), []).append(tick)
        elif msg.type in ("note_on", "note_off"):
            starts = sounding.get((msg.channel, msg.note))
            if starts:
                result["notes"].append([starts.pop(0), tick, msg.note, msg.channel])
        elif msg.type == "end_of_track":
            result["end"] = tick
    result["notes"].sort()
    return result


def main(path):
    midi = mido.MidiFile(path)
    print(json.dumps({"type": midi.type, "ticks_per_beat": midi.ticks_per_beat,
                      "tracks": [read_track(t) for t in midi.tracks]}))


if __name__ == "__main__":
    main(sys.argv[1])
