#!/usr/bin/env python3
"""Writes the MIDI files the import tests read, into the folder given:

    make_fixtures.py OUTDIR

Well-formed files are written with mido; files mido cannot or will not
write (running status across meta events, broken lengths, a time-code
division, truncation) are assembled byte by byte.
"""
import os
import struct
import subprocess
import sys

import mido
from mido import Message, MetaMessage, MidiFile, MidiTrack


def track(*events):
    """A track from (delta, message) pairs."""
    t = MidiTrack()
    for delta, msg in events:
        t.append(msg.copy(time=delta))
    return t


def note(delta_on, length, value, channel=0, velocity=100):
    return [(delta_on, Message("note_on", note=value, velocity=velocity, channel=channel)),
            (length, Message("note_off", note=value, velocity=0, channel=channel))]


def absolute_track(notes, length=None):
    """A track of (start tick, value) or (start tick, value, length) notes,
    none overlapping another of its key."""
    events = []
    for start, value, *own_length in notes:
        length = own_length[0] if own_length else length
        events.append((start, Message("note_on", note=value, velocity=100)))
        events.append((start + length, Message("note_off", note=value)))
    events.sort(key=lambda e: e[0])
    t, last = MidiTrack(), 0
    for tick, msg in events:
        t.append(msg.copy(time=tick - last))
        last = tick
    return t


def save(folder, name, ticks_per_beat, tracks, type_=1):
    f = MidiFile(type=type_, ticks_per_beat=ticks_per_beat)
    f.tracks.extend(tracks)
    f.save(os.path.join(folder, name))


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def header(ntracks, division, fmt=1):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, ntracks, division)


def raw_track(body):
    return b"MTrk" + struct.pack(">I", len(body)) + body


END = b"\x00\xFF\x2F\x00"
ONE_NOTE = b"\x00\x90\x3C\x64" + b"\x60\x80\x3C\x00"


def write_raw(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def well_formed(folder):
    # Type 0 without signature or tempo events: 4/4 and 120 BPM.
    save(folder, "type0_plain.mid", 96,
         [track((0, Message("program_change", program=0)), *note(0, 96, 60), *note(0, 96, 64))], type_=0)

    # 120 BPM for one bar, then 140 BPM for two.
    save(folder, "tempo_map.mid", 96, [
        track((0, MetaMessage("set_tempo", tempo=500000)), (384, MetaMessage("set_tempo", tempo=428571))),
        track(*note(0, 96, 60), *note(1056, 96, 62)),
    ])

    # Division 480: tick 240 is song tick 48, a quarter note lasts 96.
    save(folder, "division480.mid", 480, [track(*note(240, 480, 60))])
    # Division 192: tick 1 is 0.5 song ticks, which rounds up to 1.
    save(folder, "division192.mid", 192, [track(*note(1, 192, 60))])

    # 4/4, then two bars of 3/4 at bar 2, then 4/4 again.
    save(folder, "signatures.mid", 96, [
        track((0, MetaMessage("time_signature", numerator=4, denominator=4)),
              (384, MetaMessage("time_signature", numerator=3, denominator=4)),
              (576, MetaMessage("time_signature", numerator=4, denominator=4))),
        track(*note(0, 96, 60), *note(1248, 96, 60)),
    ])
    # A change to 3/4 one beat into the first bar.
    save(folder, "signature_inside_bar.mid", 96, [
        track((96, MetaMessage("time_signature", numerator=3, denominator=4))),
        track(*note(0, 96, 60), *note(800, 96, 60)),
    ])

    # Channel 10 (index 9) plays the drum kit whatever its program.
    save(folder, "drums.mid", 96, [
        track((0, Message("program_change", program=5, channel=9)), *note(0, 48, 36, channel=9),
              *note(0, 48, 38, channel=9)),
    ])

    # Two note-ons of one key at one tick, then both note-offs.
    save(folder, "same_tick_duplicates.mid", 96, [
        track((0, Message("note_on", note=60, velocity=90)), (0, Message("note_on", note=60, velocity=80)),
              (96, Message("note_off", note=60)), (96, Message("note_off", note=60))),
    ])

    # A note-off without its note-on, and a note-on without its note-off.
    save(folder, "unmatched.mid", 96, [
        track((0, Message("note_off", note=50)), (0, Message("note_on", note=60, velocity=100)),
              *note(0, 96, 62)),
    ])

    # Notes below 12 and above 119 vanish with their note-offs.
    save(folder, "out_of_range.mid", 96, [
        track(*note(0, 96, 5), *note(0, 96, 125), *note(0, 96, 60)),
    ])

    # A note held past the longest duration, and one whose off comes at once.
    save(folder, "durations.mid", 96, [
        track(*note(0, 7000, 60), *note(0, 0, 62)),
    ])

    # One program on two tracks: two channels, one instrument; another
    # program the test bank lacks.
    save(folder, "shared_program.mid", 96, [
        track((0, Message("program_change", program=0)), *note(0, 96, 60)),
        track((0, Message("program_change", program=0)), *note(0, 96, 67)),
        track((0, Message("program_change", program=81, channel=1)), *note(0, 96, 72, channel=1)),
    ])

    # A title with a byte above 0x7F (mido writes text as Latin-1).
    save(folder, "latin1_title.mid", 96, [track((0, MetaMessage("text", text="Caf\u00e9 ok")), *note(0, 96, 60))])

    # The last note-on sits on a bar boundary at the file's last tick.
    save(folder, "last_note_on_boundary.mid", 96, [
        track(*note(0, 384, 60), (0, Message("note_on", note=64, velocity=100))),
    ])

    # More distinct one-bar patterns than a track may hold: bar b holds one
    # note of its own value and offset.
    notes = [(b * 384 + b // 108, 12 + b % 108) for b in range(1100)]
    save(folder, "many_patterns.mid", 96, [absolute_track(notes, 96)])

    # A full track whose identical bars are merged to make room while the
    # note of bar 1020, identical to them so far, still waits for its
    # note-off ten bars later.
    notes = [(b * 384, 60, 96) for b in range(1020)] + [(1020 * 384, 60, 3840)]
    notes += [(b * 384, 64, 96) for b in range(1021, 1100)]
    save(folder, "merge_while_held.mid", 96, [absolute_track(notes)])


def malformed(folder):
    # Running status kept across a meta event: the second note's bytes
    # carry no status.
    body = (b"\x00\x90\x3C\x64" + b"\x00\xFF\x01\x02hi" + b"\x00\x40\x64" +
            b"\x60\x3C\x00" + b"\x00\x40\x00" + END)
    write_raw(folder, "running_status_meta.mid", header(1, 96) + raw_track(body))

    valid = header(1, 96) + raw_track(ONE_NOTE + END)
    write_raw(folder, "truncated.mid", valid[:-6])
    write_raw(folder, "not_midi.mid", b"RIFF\x00\x00\x00\x00WAVE")
    write_raw(folder, "bad_tempo_length.mid",
              header(1, 96) + raw_track(b"\x00\xFF\x51\x02\x07\xA1" + ONE_NOTE + END))
    write_raw(folder, "zero_tempo.mid", header(1, 96) + raw_track(b"\x00\xFF\x51\x03\x00\x00\x00" + ONE_NOTE + END))
    write_raw(folder, "unknown_meta.mid", header(1, 96) + raw_track(b"\x00\xFF\x60\x00" + ONE_NOTE + END))
    write_raw(folder, "unknown_status.mid", header(1, 96) + raw_track(b"\x00\x3C\x64" + END))
    write_raw(folder, "zero_numerator.mid",
              header(1, 96) + raw_track(b"\x00\xFF\x58\x04\x00\x02\x18\x08" + ONE_NOTE + END))
    write_raw(folder, "denominator_code_8.mid",
              header(1, 96) + raw_track(b"\x00\xFF\x58\x04\x04\x08\x18\x08" + ONE_NOTE + END))
    write_raw(folder, "long_varlen.mid", header(1, 96) + raw_track(b"\x81\x81\x81\x81\x01\x90\x3C\x64" + END))
    write_raw(folder, "zero_division.mid", header(1, 0) + raw_track(ONE_NOTE + END))
    # Time-code division: 25 frames per second (0xE7 = -25), 40 ticks a frame.
    write_raw(folder, "smpte.mid", struct.pack(">4sIHHbB", b"MThd", 6, 1, 1, -25, 40) + raw_track(ONE_NOTE + END))
    # An unknown chunk whose length reads as -8 when taken as signed.
    write_raw(folder, "unknown_chunk_negative.mid",
              header(2, 96) + b"XTRA" + struct.pack(">I", 0xFFFFFFF8) + raw_track(ONE_NOTE + END))
    # An unknown chunk of sane length is skipped with a warning.
    write_raw(folder, "unknown_chunk.mid", header(1, 96) + b"XTRA\x00\x00\x00\x02ab" + raw_track(ONE_NOTE + END))
    # A note more than 2048 bars in.
    write_raw(folder, "past_song_limit.mid",
              header(1, 96) + raw_track(varlen(2049 * 384) + b"\x90\x3C\x64\x60\x80\x3C\x00" + END))
    # An out-of-range program change is ignored with a warning.
    write_raw(folder, "bad_program.mid", header(1, 96) + raw_track(b"\x00\xC0\x90" + ONE_NOTE + END))


def through_csvmidi(folder):
    # Division 480, 6/8 at 100 BPM, program 81, note-offs as note-ons of
    # velocity 0: written by an independent tool.
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["csvmidi", os.path.join(here, "csvmidi_case.csv"), os.path.join(folder, "csvmidi_case.mid")],
                   check=True)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    well_formed(folder)
    malformed(folder)
    through_csvmidi(folder)


if __name__ == "__main__":
    main(sys.argv[1])
