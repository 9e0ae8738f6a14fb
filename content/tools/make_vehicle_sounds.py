#!/usr/bin/env python3
"""Generates the vehicle sounds (content/sounds/vehicle/*.wav): a hull crash thump with a
splash of noise. Deterministic: the same file every run."""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sounds", "vehicle")


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 30000)) for s in samples))


def crash():
    rnd = random.Random(7)
    n = int(RATE * 0.7)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        # A low thump that drops in pitch, under a burst of filtered noise (the splash).
        thump = math.sin(2 * math.pi * (70 - 40 * t) * t) * math.exp(-t * 9)
        low += (rnd.uniform(-1, 1) - low) * 0.25
        splash = low * math.exp(-t * 5) * (1 - math.exp(-t * 200))
        crack = rnd.uniform(-1, 1) * math.exp(-t * 60)
        out.append(0.7 * thump + 0.6 * splash + 0.35 * crack)
    return out


if __name__ == "__main__":
    write("crash", crash())
