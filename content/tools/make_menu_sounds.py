#!/usr/bin/env python3
"""Generates the menu's sounds (content/sounds/menu/*.wav):

  click.wav   the button click: a short bright tick
  music.wav   the menu's background music: an 8 s loop (C, Am, F, G at 120 beats a
              minute) of a soft pad, a plucked bass and an arpeggio, seamless when looped

Python 3 standard library only; deterministic: the same files every run."""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sounds", "menu")


def write(name, rate, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 30000)) for s in samples))


def click():
    rate = 22050
    rnd = random.Random(3)
    n = int(rate * 0.045)
    out = []
    for i in range(n):
        t = i / rate
        # A falling blip for the body of the tick and a breath of noise for its edge.
        blip = math.sin(2 * math.pi * (2300 - 9000 * t) * t) * math.exp(-t * 110)
        edge = rnd.uniform(-1, 1) * math.exp(-t * 400)
        out.append(0.75 * blip + 0.25 * edge)
    return rate, out


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def music():
    rate = 11025
    beat = 0.5
    bars = [(48, [60, 64, 67]), (45, [57, 60, 64]), (41, [57, 60, 65]), (43, [59, 62, 67])]  # C Am F G
    bar_len = 4 * beat
    n = int(rate * bar_len * len(bars))
    out = [0.0] * n

    def add(start, length, fn):
        i0 = int(start * rate)
        for i in range(i0, min(n, i0 + int(length * rate))):
            out[i] += fn((i - i0) / rate)

    for b, (bass, chord) in enumerate(bars):
        t0 = b * bar_len
        # Pad: the chord, slow in and out inside its bar so the loop joins without a click.
        for m in chord:
            f = note(m)
            add(t0, bar_len, lambda t, f=f: 0.09 * math.sin(2 * math.pi * f * t)
                * min(1.0, t / 0.25) * min(1.0, (bar_len - t) / 0.3))
        # Bass: plucked roots on beats 1 and 3, a fifth on beat 4.
        for k, m in ((0, bass), (2, bass), (3, bass + 7)):
            f = note(m)
            add(t0 + k * beat, beat * 0.95, lambda t, f=f: 0.28 * math.exp(-t * 5)
                * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)) * min(1.0, t / 0.005))
        # Arpeggio: eighth notes up and down the chord an octave higher.
        pattern = [0, 1, 2, 1, 0, 1, 2, 1]
        for k, idx in enumerate(pattern):
            f = note(chord[idx] + 12)
            add(t0 + k * beat / 2 * 1.0, beat / 2, lambda t, f=f: 0.12 * math.exp(-t * 9)
                * (2 / math.pi) * math.asin(math.sin(2 * math.pi * f * t)) * min(1.0, t / 0.004))
    peak = max(abs(s) for s in out)
    return rate, [s / peak * 0.8 for s in out]


if __name__ == "__main__":
    for name, make in (("click", click), ("music", music)):
        rate, samples = make()
        write(name, rate, samples)
