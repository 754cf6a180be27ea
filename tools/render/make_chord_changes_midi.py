#!/usr/bin/env python3
"""Writes the "chord changes" story as a standard MIDI file for pexis_render.

20 chords of 12 notes at velocity 100, a new chord every 1.5 s, each held for 1.25 s, at 120 BPM.
The chords are the ones the engine benchmark plays (testing/EngineScenarios.h): the 12-note
chord moved by 0, +5, -3, +2 semitones in turn. Render 31.5 s of it, e.g.

    python3 tools/render/make_chord_changes_midi.py out/chord-changes.mid
    build/tools/pexis_render --midi out/chord-changes.mid --seconds 31.5 --set PolyMode=On ...
"""
import struct
import sys

CHORD = [36, 43, 48, 52, 55, 59, 60, 64, 67, 71, 72, 76]
SHIFTS = [0, 5, -3, 2]
TICKS_PER_QUARTER = 480
TICKS_PER_SECOND = 960  # at 120 BPM


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def story():
    events = []  # (tick, order, bytes): note-offs before note-ons at the same tick
    for c in range(20):
        start = int(round(1.5 * c * TICKS_PER_SECOND))
        end = start + int(round(1.25 * TICKS_PER_SECOND))
        for note in CHORD:
            key = note + SHIFTS[c % 4]
            events.append((start, 1, bytes([0x90, key, 100])))
            events.append((end, 0, bytes([0x80, key, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    return events


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "chord-changes.mid"
    track = bytearray()
    track += variable_length(0) + bytes([0xFF, 0x51, 0x03]) + (500000).to_bytes(3, "big")  # 120 BPM
    now = 0
    for tick, _, data in story():
        track += variable_length(tick - now) + data
        now = tick
    track += variable_length(0) + bytes([0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


if __name__ == "__main__":
    main()
