#!/usr/bin/env python3
"""Writes engine/sources/SyncStepTable.inc: the band-limited step that fades a hard-synced
oscillator from its old phase to its new one at each restart.

The step is the running sum of a minimum-phase low-pass (so it starts at the restart, with no
ringing ahead of it): a Kaiser-windowed sinc cut at 0.12 of the sample rate, 24 frames long,
minimum phase by the real cepstrum, sampled 64 times a frame and scaled to end at exactly 1.

Run from the repository root: python3 tools/sync-step/make_sync_step.py
"""
import numpy as np

FRAMES = 24          # length of the step, in frames
POINTS = 64          # table points per frame
CUTOFF = 0.12        # of the sample rate (−6 dB)
BETA = 7.0           # Kaiser window: side lobes near −70 dB


def step():
    length = FRAMES * POINTS
    n = np.arange(length) - (length - 1) / 2
    kernel = np.sinc(2 * CUTOFF / POINTS * n) * np.kaiser(length, BETA)
    kernel /= kernel.sum()
    size = 1 << int(np.ceil(np.log2(length * 16)))
    magnitude = np.maximum(np.abs(np.fft.fft(kernel, size)), 1e-12)
    cepstrum = np.fft.ifft(np.log(magnitude)).real
    fold = np.zeros(size)
    fold[0] = 1
    fold[1:size // 2] = 2
    fold[size // 2] = 1
    minimum = np.fft.ifft(np.exp(np.fft.fft(cepstrum * fold))).real[:length]
    rising = np.concatenate(([0.0], np.cumsum(minimum)))
    return rising / rising[-1]


def main():
    values = step().astype(np.float32)
    values[-1] = 1.0
    lines = [f"// Written by tools/sync-step/make_sync_step.py: {FRAMES} frames × {POINTS} points + the end (1).",
             f"// Frames {FRAMES}, points a frame {POINTS}, cutoff {CUTOFF} of the rate, Kaiser beta {BETA}."]
    row = []
    for v in values:
        text = f"{float(v):.9g}"
        row.append(text + ("f" if "." in text or "e" in text else ".0f"))
        if len(row) == 8:
            lines.append(", ".join(row) + ",")
            row = []
    if row:
        lines.append(", ".join(row) + ",")
    with open("engine/sources/SyncStepTable.inc", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
