#!/usr/bin/env python3
"""Makes the placeholder music and sound effects of content/audio/ from simple tones.

    python3 scripts/make_sounds.py             # writes content/audio/*.wav
    python3 scripts/make_sounds.py HeroJump    # writes only the sounds named

Every sound is mono 16-bit WAV at 11025 samples a second, a few seconds at most, so the
files stay small enough to keep in the tree. The music tracks are short loops: a few
voices (lead, bass, pad, drums) play a list of notes, and whatever rings past the end of
the loop is laid over its beginning, so a track loops without a seam. Effects are single
tones that slide, and noise where a sound needs grit. Noise is seeded by the sound's
name, so the files come out the same on every run. Only the standard library is used.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 11025
PEAK = 0.7  # of full scale, after mixing


def frequency(note):
    """A MIDI note number (60 is middle C) in hertz."""
    return 440.0 * 2 ** ((note - 69) / 12)


# ---- voices: each fills `out` from sample `start` for `seconds`, wrapping past the end ----

def tone(out, start, seconds, hz, gain, shape, attack=0.005, decay=0.25, wrap=True):
    """A note whose loudness rises over `attack` and dies away with time constant `decay`."""
    n = int(seconds * RATE)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        # A short release at the note's end keeps it from clicking off.
        envelope *= min(1.0, (n - i) / (0.01 * RATE))
        phase += hz / RATE
        k = start + i
        if wrap:
            k %= len(out)
        elif k >= len(out):
            break
        out[k] += gain * envelope * shape(phase % 1.0)


def lead(p):
    x = 2 * math.pi * p
    return math.sin(x) + 0.3 * math.sin(3 * x) + 0.12 * math.sin(5 * x)


def triangle(p):
    return 4 * abs(p - 0.5) - 1


def sine(p):
    return math.sin(2 * math.pi * p)


def square(p):
    return 1.0 if p < 0.5 else -1.0


def kick(out, start, gain, wrap=True):
    """A drum: a sine falling from 120 to 40 Hz in a tenth of a second."""
    phase = 0.0
    for i in range(int(0.18 * RATE)):
        t = i / RATE
        phase += (40 + 80 * math.exp(-t / 0.03)) / RATE
        k = (start + i) % len(out) if wrap else start + i
        if k < len(out):
            out[k] += gain * math.exp(-t / 0.06) * math.sin(2 * math.pi * phase)


def noise(out, start, seconds, gain, rng, decay=0.03, smooth=0.0, wrap=True):
    """Noise that dies away; `smooth` (0..1) dulls it, a lower and softer hiss."""
    last = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        k = (start + i) % len(out) if wrap else start + i
        if k < len(out):
            out[k] += gain * min(1.0, t / 0.002) * math.exp(-t / decay) * last


# ---- music: loops of a few bars ----

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4', 'F#3', 'Bb2' as MIDI note numbers."""
    base = NOTE[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        base, rest = base + 1, rest[1:]
    elif rest[0] == "b":
        base, rest = base - 1, rest[1:]
    return 12 * (int(rest) + 1) + base


def track(name, bpm, beats, parts):
    """`parts`: (voice, [(beat, beats long, note name or None), ...], gain, decay)."""
    rng = random.Random(name)
    beat = 60.0 / bpm
    out = [0.0] * int(round(beats * beat * RATE))
    for voice, notes, gain, decay in parts:
        for at, length, note in notes:
            start = int(round(at * beat * RATE))
            if voice == "kick":
                kick(out, start, gain)
            elif voice == "hat":
                noise(out, start, 0.06, gain, rng, decay=0.015)
            elif voice == "snare":
                noise(out, start, 0.2, gain, rng, decay=0.05, smooth=0.3)
            else:
                shape = {"lead": lead, "bass": triangle, "pad": sine}[voice]
                tone(out, start, length * beat, frequency(midi(note)), gain, shape, decay=decay)
    return out


def arpeggio(chords, per_chord, step, octave_up=False):
    """Notes of each chord in turn, `step` beats apart, `per_chord` beats a chord."""
    notes = []
    for c, chord in enumerate(chords):
        for i in range(int(per_chord / step)):
            note = chord[i % len(chord)]
            if octave_up and (i // len(chord)) % 2 == 1:
                note = note[:-1] + str(int(note[-1]) + 1)
            notes.append((c * per_chord + i * step, step * 1.5, note))
    return notes


def every(beats, step, offset=0.0):
    return [(offset + i * step, 0, None) for i in range(int(beats / step))]


def main_menu_music():
    # Calm: a slow arpeggio over held roots, C - Am - F - G.
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    roots = [(i * 2, 2, r) for i, r in enumerate(["C3", "A2", "F2", "G2"])]
    return track("MainMenuMusic", 100, 8, [
        ("lead", arpeggio(chords, 2, 0.5, octave_up=True), 0.28, 0.35),
        ("bass", roots, 0.35, 1.2),
        ("pad", [(i * 2, 2, c[1]) for i, c in enumerate(chords)], 0.12, 2.0),
    ])


def level_music():
    # Brisk: a melody over a walking bass and a steady beat, in G.
    melody = [(0, 0.5, "G4"), (0.5, 0.5, "B4"), (1, 1, "D5"), (2, 0.5, "C5"), (2.5, 0.5, "B4"),
              (3, 1, "A4"), (4, 0.5, "E4"), (4.5, 0.5, "G4"), (5, 1, "B4"), (6, 0.5, "A4"),
              (6.5, 0.5, "F#4"), (7, 1, "D4")]
    bass = [(i, 1, n) for i, n in enumerate(["G2", "D3", "G2", "D3", "E2", "B2", "D2", "A2"])]
    return track("Level1Music", 124, 8, [
        ("lead", melody, 0.3, 0.3),
        ("bass", bass, 0.4, 0.4),
        ("kick", every(8, 1), 0.5, 0),
        ("hat", every(8, 1, 0.5), 0.12, 0),
    ])


def lab_music():
    # Plain: two chords and a pulse, for the test scenes.
    chords = [["D4", "F4", "A4"], ["C4", "E4", "G4"]]
    return track("LabMusic", 110, 8, [
        ("lead", arpeggio(chords, 4, 0.5), 0.22, 0.2),
        ("bass", [(0, 4, "D2"), (4, 4, "C2")], 0.35, 1.5),
        ("hat", every(8, 0.5), 0.07, 0),
    ])


def boss_music():
    # Tense: a driving bass in E minor, stabs, and a loud beat.
    bass = [(i * 0.5, 0.5, n) for i, n in enumerate(
        ["E2", "E2", "E3", "E2", "G2", "E2", "Bb2", "B2"] * 2)]
    stabs = [(0, 1, "E4"), (1.5, 0.5, "G4"), (3, 1, "F#4"), (4, 1, "E4"), (5.5, 0.5, "B4"), (7, 1, "Bb4")]
    return track("BossMusic", 150, 8, [
        ("bass", bass, 0.45, 0.25),
        ("lead", stabs, 0.25, 0.15),
        ("kick", every(8, 1), 0.6, 0),
        ("snare", every(8, 2, 1), 0.3, 0),
        ("hat", every(8, 0.5, 0.25), 0.08, 0),
    ])


# ---- effects ----

def slide(seconds, hz_from, hz_to, shape, decay, gain=1.0, attack=0.003):
    """A tone sliding from one pitch to another (exponentially) as it dies away."""
    out = [0.0] * int(seconds * RATE)
    phase = 0.0
    for i in range(len(out)):
        t = i / RATE
        hz = hz_from * (hz_to / hz_from) ** (t / seconds)
        phase += hz / RATE
        release = min(1.0, (len(out) - i) / (0.01 * RATE))
        out[i] = gain * min(1.0, t / attack) * math.exp(-t / decay) * release * shape(phase % 1.0)
    return out


def mix(*layers):
    out = [0.0] * max(len(layer) for layer in layers)
    for layer in layers:
        for i, v in enumerate(layer):
            out[i] += v
    return out


def hero_sword():
    # A swish: noise that brightens and fades, under a faint falling whistle.
    rng = random.Random("HeroSword")
    n = int(0.25 * RATE)
    out = [0.0] * n
    last = 0.0
    for i in range(n):
        t = i / n
        smooth = 0.9 - 0.6 * t
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out[i] = 2.5 * math.sin(math.pi * t) ** 2 * last  # swells and fades: no click at either end
    return mix(out, slide(0.25, 1800, 700, sine, 0.08, 0.15))


def hero_pickup():
    # A bright blip: two quick rising notes.
    out = [0.0] * int(0.3 * RATE)
    for i, note in enumerate(["A5", "E6"]):
        tone(out, int(i * 0.06 * RATE), 0.2, frequency(midi(note)), 0.35, triangle, decay=0.07, wrap=False)
    return out


def hero_run():
    # Two soft footfalls in half a second, looped while the hero runs.
    rng = random.Random("HeroRun")
    out = [0.0] * int(0.5 * RATE)
    for step in (0.0, 0.25):
        start = int(step * RATE)
        noise(out, start, 0.08, 0.6, rng, decay=0.02, smooth=0.7, wrap=False)
        tone(out, start, 0.08, 110, 0.4, sine, decay=0.02, wrap=False)
    return out


def hero_jump():
    return slide(0.2, 300, 900, square, 0.12, 0.35)


def hero_hurt():
    return mix(slide(0.28, 620, 260, square, 0.12, 0.35), slide(0.28, 640, 270, square, 0.12, 0.2))


def hero_death():
    out = [0.0] * int(0.9 * RATE)
    for i, note in enumerate(["E5", "C5", "A4", "E4"]):
        tone(out, int(i * 0.18 * RATE), 0.35, frequency(midi(note)), 0.4, lead, decay=0.15, wrap=False)
    return out


def hero_landing():
    rng = random.Random("HeroLanding")
    out = slide(0.14, 140, 60, sine, 0.05, 0.8)
    noise(out, 0, 0.1, 0.5, rng, decay=0.02, smooth=0.8, wrap=False)
    return out


def jumper_push():
    # A spring: a wobbling rise.
    n = int(0.4 * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        hz = 200 + 500 * t / 0.4 + 60 * math.sin(2 * math.pi * 18 * t)
        phase += hz / RATE
        envelope = min(1.0, t / 0.003) * math.exp(-t / 0.18) * min(1.0, (n - i) / (0.01 * RATE))
        out[i] = 0.5 * envelope * triangle(phase % 1.0)
    return out


def level_up():
    out = [0.0] * int(0.8 * RATE)
    for i, note in enumerate(["C5", "E5", "G5", "C6"]):
        tone(out, int(i * 0.09 * RATE), 0.5, frequency(midi(note)), 0.3, sine, decay=0.2, wrap=False)
    return out


SOUNDS = {
    "MainMenuMusic": main_menu_music,
    "Level1Music": level_music,
    "LabMusic": lab_music,
    "BossMusic": boss_music,
    "HeroPickup": hero_pickup,
    "HeroSword": hero_sword,
    "HeroRun": hero_run,
    "HeroJump": hero_jump,
    "HeroHurt": hero_hurt,
    "HeroDeath": hero_death,
    "HeroLanding": hero_landing,
    "JumperPush": jumper_push,
    "LevelUp": level_up,
}


def write_wav(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = PEAK / peak * 32767
    data = b"".join(struct.pack("<h", int(round(v * scale))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main(names):
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit("make_sounds.py: no sound named %s (there are: %s)" % (", ".join(unknown), ", ".join(SOUNDS)))
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")
    os.makedirs(folder, exist_ok=True)
    for name in names or SOUNDS:
        path = os.path.join(folder, name + ".wav")
        samples = SOUNDS[name]()
        write_wav(path, samples)
        print("%s: %.2f s" % (os.path.relpath(path), len(samples) / RATE))


if __name__ == "__main__":
    main(sys.argv[1:])
