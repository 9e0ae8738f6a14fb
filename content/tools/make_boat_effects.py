#!/usr/bin/env python3
"""Generates the player boat's stunt content: the two air sounds played when the boat
leaves a ramp (content/sounds/boat/air1.wav, air2.wav: a rising wind rush with a hull
slap at the start) and the spark burst shown where the boat smashes a crate
(content/templates/Boat/MetalSparks.json). Deterministic: the same files every run."""
import json
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDS = os.path.join(HERE, "..", "sounds", "boat")
TEMPLATES = os.path.join(HERE, "..", "templates", "Boat")


def write_wav(name, samples):
    os.makedirs(SOUNDS, exist_ok=True)
    with wave.open(os.path.join(SOUNDS, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 30000)) for s in samples))


def air(seed, seconds, pitch):
    """Wind rush: noise through a one-pole low-pass whose cutoff sweeps up and back, with
    a swelling and fading envelope, over a short slap of the hull leaving the water."""
    rnd = random.Random(seed)
    n = int(RATE * seconds)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        x = t / seconds
        cutoff = 0.04 + 0.18 * pitch * math.sin(math.pi * x)
        low += (rnd.uniform(-1, 1) - low) * cutoff
        swell = math.sin(math.pi * min(1.0, x * 1.4)) ** 2
        slap = math.sin(2 * math.pi * 95 * t) * math.exp(-t * 22)
        out.append(1.6 * low * swell + 0.5 * slap)
    return out


def sparks_template():
    return {
        "name": "MetalSparks",
        "components": [{
            "type": "ParticleEmitter", "kind": "sparks", "rate": 0, "burst": 40, "lifetime": 0.4,
            "size": 0.08, "speed": 7, "spread": 70, "color": [1.0, 0.8, 0.35, 1.0],
            "direction": [0, 1, 0], "gravity": 9.81,
        }],
    }


if __name__ == "__main__":
    write_wav("air1", air(11, 1.1, 1.0))
    write_wav("air2", air(23, 1.4, 0.8))
    os.makedirs(TEMPLATES, exist_ok=True)
    with open(os.path.join(TEMPLATES, "MetalSparks.json"), "w") as f:
        json.dump(sparks_template(), f, indent=1)
        f.write("\n")
