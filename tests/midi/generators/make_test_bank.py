#!/usr/bin/env python3
"""Writes a small SoundFont 2 bank that the MIDI tests embed in place of the
built-in General MIDI bank: three presets on one short sample, so that most
programs are missing from it.

    make_test_bank.py OUT.sf2
"""
import struct
import sys

PRESETS = [  # name, bank, program
    ("Test Piano", 0, 0),
    ("Test Square Lead", 0, 80),
    ("Standard 1", 128, 0),
]


def chunk(tag, data):
    if len(data) % 2:
        data += b"\0"
    return tag + struct.pack("<I", len(data)) + data


def list_chunk(kind, chunks):
    return chunk(b"LIST", kind + b"".join(chunks))


def name20(text):
    return text.encode("ascii")[:19].ljust(20, b"\0")


def main(path):
    frames = 64
    samples = [int(8000 * ((i // 8) % 2 * 2 - 1)) for i in range(frames)] + [0] * 46
    info = list_chunk(b"INFO", [
        chunk(b"ifil", struct.pack("<HH", 2, 1)),
        chunk(b"isng", b"EMU8000\0"),
        chunk(b"INAM", b"MIDI Test Bank\0"),
    ])
    sdta = list_chunk(b"sdta", [chunk(b"smpl", struct.pack("<%dh" % len(samples), *samples))])

    phdr = b"".join(name20(n) + struct.pack("<HHHIII", program, bank, i, 0, 0, 0)
                    for i, (n, bank, program) in enumerate(PRESETS))
    phdr += name20("EOP") + struct.pack("<HHHIII", 0, 0, len(PRESETS), 0, 0, 0)
    pbag = b"".join(struct.pack("<HH", i, 0) for i in range(len(PRESETS) + 1))
    pmod = b"\0" * 10
    pgen = b"".join(struct.pack("<HH", 41, 0) for _ in PRESETS) + b"\0" * 4  # instrument 0
    inst = name20("Test Instrument") + struct.pack("<H", 0) + name20("EOI") + struct.pack("<H", 1)
    ibag = struct.pack("<HH", 0, 0) + struct.pack("<HH", 2, 0)
    imod = b"\0" * 10
    igen = struct.pack("<HH", 54, 1) + struct.pack("<HH", 53, 0) + b"\0" * 4  # loop, sample 0
    shdr = name20("Square") + struct.pack("<IIIIIBbHH", 0, frames, 8, frames - 8, 44100, 60, 0, 0, 1)
    shdr += name20("EOS") + b"\0" * 26
    pdta = list_chunk(b"pdta", [
        chunk(b"phdr", phdr), chunk(b"pbag", pbag), chunk(b"pmod", pmod), chunk(b"pgen", pgen),
        chunk(b"inst", inst), chunk(b"ibag", ibag), chunk(b"imod", imod), chunk(b"igen", igen),
        chunk(b"shdr", shdr),
    ])
    body = b"sfbk" + info + sdta + pdta
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    main(sys.argv[1])
