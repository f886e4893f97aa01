#!/usr/bin/env python3
"""Makes the music and sound cues of ペコリナ.

    python3 tools/make_sounds.py            # writes assets/sound/*
    python3 tools/make_sounds.py --only open.mid Stop.wav
    python3 tools/make_sounds.py --check    # reads the files back and checks them

Everything is composed and synthesised here: five MIDI tracks (General MIDI
instruments, drums on channel 10) and six WAV cues (16-bit PCM).  All random
choices come from fixed seeds, so running the tool again gives the same bytes.

Melodies are written in a small note language, one token per note:

    E5q      E in octave 5 (C4 = middle C), a quarter note
    G4e.     dotted eighth          C5e3   triplet eighth
    rh       half-note rest         [C4 E4 G4]w   a chord
    ^A5q     accented               'A5q   softer
    C6e~ C6h tied notes             D5q*   staccato      C5h_  held to full length
    mf < ... f   dynamics (pp p mp mf f ff) with a crescendo between them
    |        bar line: checked, a bar of the wrong length stops the tool

Accompaniment patterns use the same tokens with chord degrees instead of
pitches: 1 3 5 7 8 10 12 (degrees of the current chord, 1 = bass note),
l5 (the fifth below), C (the whole chord, voice-led), a (a note leading
into the next chord).
"""

import argparse
import math
import os
import random
import re
import struct
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(os.path.dirname(HERE), "assets", "sound")

# ============================================================================
# Note language
# ============================================================================

PPQ = 480
DURATIONS = {"w": 4 * PPQ, "h": 2 * PPQ, "q": PPQ, "e": PPQ // 2, "s": PPQ // 4, "t": PPQ // 8}
DYNAMICS = {"pp": 38, "p": 52, "mp": 66, "mf": 80, "f": 96, "ff": 112}
STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

TOKEN_RE = re.compile(
    r"(?P<acc>[\^']?)"
    r"(?P<what>\[[^\]]*\]|[A-G][#b]?-?\d|r|C|a|l?\d{1,2})"
    r"(?P<dur>[whqest])(?P<dot>\.?)(?P<trip>3?)(?P<art>[~*_]?)$"
)
PITCH_RE = re.compile(r"([A-G])([#b]?)(-?\d)$")


def note_number(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    m = PITCH_RE.match(name)
    if not m:
        raise ValueError("not a note: %r" % name)
    shift = {"#": 1, "b": -1, "": 0}[m.group(2)]
    return STEPS[m.group(1)] + shift + 12 * (int(m.group(3)) + 1)


class Ev:
    """One parsed note: start and length in ticks, what sounds, velocity, gate."""

    __slots__ = ("start", "dur", "kind", "value", "vel", "art")

    def __init__(self, start, dur, kind, value, vel, art):
        self.start, self.dur, self.kind, self.value, self.vel, self.art = start, dur, kind, value, vel, art

    def same_sound(self, other):
        return self.kind == other.kind and self.value == other.value


class Phrase:
    def __init__(self, events, length):
        self.events, self.length = events, length


def parse(text, bar_len=4 * PPQ, vel=DYNAMICS["mf"]):
    """Turns note-language text into a Phrase.  Raises ValueError on any slip."""
    events = []
    pos = 0
    bar_no = 1
    tie_from = None  # the event a '~' will extend
    hairpin = None  # (index of first event, tick, velocity) of an open < or >
    for tok in re.findall(r"\[[^\]]*\]\S*|\S+", text):
        if tok == "|":
            if pos % bar_len:
                raise ValueError("bar %d is %d ticks long, not %d: %r"
                                 % (bar_no, pos - (bar_no - 1) * bar_len, bar_len, text[:60]))
            bar_no += 1
            continue
        if tok in DYNAMICS:
            new = DYNAMICS[tok]
            if hairpin:
                first, t0, v0 = hairpin
                span = max(1, pos - t0)
                for ev in events[first:]:
                    ev.vel = round(v0 + (new - v0) * (ev.start - t0) / span) + (ev.vel - v0)
                hairpin = None
            vel = new
            continue
        if tok in ("<", ">"):
            hairpin = (len(events), pos, vel)
            continue
        m = TOKEN_RE.match(tok)
        if not m:
            raise ValueError("cannot read %r in %r" % (tok, text[:60]))
        dur = DURATIONS[m.group("dur")]
        if m.group("dot"):
            dur = dur * 3 // 2
        if m.group("trip"):
            dur = dur * 2 // 3
        what = m.group("what")
        if what == "r":
            if tie_from is not None:
                raise ValueError("tie into a rest at %r" % tok)
            pos += dur
            continue
        if what.startswith("["):
            kind, value = "notes", tuple(note_number(p) for p in what[1:-1].split())
        elif PITCH_RE.match(what):
            kind, value = "notes", (note_number(what),)
        elif what == "C":
            kind, value = "chord", None
        elif what == "a":
            kind, value = "approach", None
        else:
            kind, value = "degree", what
        v = vel + {"^": 14, "'": -16, "": 0}[m.group("acc")]
        art = m.group("art")
        ev = Ev(pos, dur, kind, value, v, art if art != "~" else "")
        if tie_from is not None:
            if not tie_from.same_sound(ev):
                raise ValueError("tie joins different notes at %r" % tok)
            tie_from.dur += dur
            if art != "~":
                tie_from.art = art
            ev = tie_from
        else:
            events.append(ev)
        tie_from = ev if art == "~" else None
        pos += dur
    if tie_from is not None:
        raise ValueError("phrase ends inside a tie: %r" % text[-60:])
    if hairpin:
        raise ValueError("crescendo without a closing dynamic: %r" % text[:60])
    return Phrase(events, pos)


# ============================================================================
# Chords, patterns and drum grids
# ============================================================================

QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "dim": (0, 3, 6),
    "dim7": (0, 3, 6, 9), "m7b5": (0, 3, 6, 10), "aug": (0, 4, 8), "sus4": (0, 5, 7),
    "sus2": (0, 2, 7), "7sus4": (0, 5, 7, 10), "add9": (0, 4, 7, 14),
}
CHORD_RE = re.compile(r"([A-G][#b]?)(maj7|m7b5|m7|m6|m|dim7|dim|aug|7sus4|sus4|sus2|add9|6|7)?(?:/([A-G][#b]?))?$")


def pitch_class(name):
    return (STEPS[name[0]] + {"#": 1, "b": -1}.get(name[1:], 0)) % 12


class Chord:
    def __init__(self, symbol):
        m = CHORD_RE.match(symbol)
        if not m:
            raise ValueError("not a chord: %r" % symbol)
        self.symbol = symbol
        self.root = pitch_class(m.group(1))
        self.intervals = QUALITIES[m.group(2) or ""]
        self.bass = pitch_class(m.group(3)) if m.group(3) else self.root

    def pcs(self):
        return sorted({(self.root + i) % 12 for i in self.intervals})

    def degree(self, d, lo):
        """Pitch of chord degree d ('1', '5', '10', 'l5' ...) with the root in [lo, lo+12)."""
        below = d.startswith("l")
        n = int(d[1:] if below else d)
        root = lo + (self.root - lo) % 12
        base, octave = (n - 1) % 7 + 1, (n - 1) // 7
        if base == 1:
            p = lo + (self.bass - lo) % 12 if n == 1 else root
        else:
            iv = self.intervals
            third = iv[1]
            fifth = iv[2] if len(iv) > 2 else 7
            seventh = iv[3] if len(iv) > 3 and iv[3] < 12 else 12
            p = root + {2: 2, 3: third, 4: 5, 5: fifth, 6: 9, 7: seventh}[base]
        return p + 12 * octave - (12 if below else 0)


def parse_chords(text, bar_len):
    """'C | Am | F G | G7' -> [(start, end, Chord)]; '.' repeats the chord of the previous slot."""
    out = []
    bars = [b.split() for b in text.split("|")]
    prev = None
    for i, slots in enumerate(bars):
        if not slots:
            raise ValueError("empty bar in chords %r" % text)
        if bar_len % len(slots):
            raise ValueError("bar %r cannot be split evenly" % " ".join(slots))
        step = bar_len // len(slots)
        for j, sym in enumerate(slots):
            start = i * bar_len + j * step
            if sym == ".":
                if prev is None:
                    raise ValueError("'.' with no chord before it")
                out[-1] = (out[-1][0], start + step, out[-1][2])
                continue
            prev = Chord(sym)
            out.append((start, start + step, prev))
    return out, len(bars)


class Pat:
    """A one-bar accompaniment pattern in degrees."""

    def __init__(self, text):
        self.text = text


def rep(pattern, n):
    return [pattern] * n


DRUM_NOTES = {
    "kick": 36, "kick2": 35, "snare": 38, "rim": 37, "clap": 39, "snare2": 40,
    "hat": 42, "phat": 44, "ohat": 46, "crash": 49, "crash2": 57, "ride": 51,
    "bell": 53, "tamb": 54, "splash": 55, "cowbell": 56, "tomF": 41, "tomL": 45,
    "tomM": 47, "tomH": 50, "shaker": 70, "triangle": 81, "claves": 75, "block": 76,
}
DRUM_VEL = {"X": 118, "x": 92, "o": 62}


class Grid:
    """Drum bar written as step strings, e.g. Grid(kick="x...x...", snare="..x...x.")."""

    def __init__(self, **lines):
        self.lines = {k: v.replace(" ", "").replace("|", "") for k, v in lines.items()}
        for k in self.lines:
            if k not in DRUM_NOTES:
                raise ValueError("unknown drum %r" % k)

    def __add__(self, other):
        merged = dict(self.lines)
        for k, v in other.lines.items():
            if k in merged:
                a = merged[k]
                if len(a) != len(v):
                    raise ValueError("cannot merge %s lines of different lengths" % k)
                v = "".join(y if y != "." else x for x, y in zip(a, v))
            merged[k] = v
        return Grid(**merged)

    def hits(self, bar_len):
        for name, line in self.lines.items():
            if bar_len % len(line):
                raise ValueError("%s line of %d steps does not fit the bar" % (name, len(line)))
            step = bar_len // len(line)
            for i, c in enumerate(line):
                if c == ".":
                    continue
                v = DRUM_VEL.get(c)
                if v is None:
                    if not c.isdigit():
                        raise ValueError("bad drum step %r" % c)
                    v = 20 + 11 * int(c)
                yield i * step, DRUM_NOTES[name], v


# ============================================================================
# Songs
# ============================================================================


class Part:
    def __init__(self, name, program, channel, volume=100, pan=64, reverb=40, chorus=0,
                 gate=0.9, lo=48, hi=72, accents=True):
        self.name, self.program, self.channel = name, program, channel
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.gate, self.lo, self.hi, self.accents = gate, lo, hi, accents


class Section:
    def __init__(self, start, length, chords, parts):
        self.start, self.length, self.chords, self.parts = start, length, chords, parts


class Song:
    def __init__(self, title, tempo, meter=(4, 4), key=(0, 0), swing=0.5, seed=1, level_db=0.0):
        self.title, self.tempo, self.meter, self.key = title, tempo, meter, key
        self.swing, self.seed = swing, seed
        # A trim of the whole piece (0 or less), so that all tracks sound equally loud.
        self.level_db = level_db
        self.bar_len = meter[0] * 4 * PPQ // meter[1]
        self.parts = {}
        self.sections = []
        self.length = 0

    def part(self, name, *args, **kw):
        self.parts[name] = Part(name, *args, **kw)

    def section(self, chords, **parts):
        segs, bars = parse_chords(chords, self.bar_len)
        for name in parts:
            if name not in self.parts:
                raise ValueError("no part called %r" % name)
        length = bars * self.bar_len
        segs = [(self.length + a, self.length + b, c) for a, b, c in segs]
        self.sections.append(Section(self.length, length, segs, parts))
        self.length += length

    # --- building ------------------------------------------------------

    def chord_at(self, tick):
        tick %= self.length
        for sec in self.sections:
            for a, b, c in sec.chords:
                if a <= tick < b:
                    return c
        raise AssertionError("no chord at %d" % tick)

    def seconds(self, ticks):
        return ticks / PPQ * 60.0 / self.tempo

    def build(self):
        """All notes as (start, end, channel, pitch, velocity), sorted."""
        rng = random.Random(self.seed)
        notes = []
        voicing = {}
        for sec in self.sections:
            for name, content in sec.parts.items():
                part = self.parts[name]
                if content is None:
                    continue
                bars = content if isinstance(content, list) else [content]
                if any(isinstance(b, Grid) for b in bars):
                    self._drums(sec, part, content, notes, rng)
                elif isinstance(content, (Pat, list)):
                    self._pattern(sec, part, content, notes, rng, voicing)
                else:
                    text, shift = content if isinstance(content, tuple) else (content, 0)
                    ph = parse(text, self.bar_len)
                    if ph.length != sec.length:
                        raise ValueError("%s: part %s is %d ticks, section is %d"
                                         % (self.title, name, ph.length, sec.length))
                    for ev in ph.events:
                        self._emit(part, sec.start + ev.start, ev.dur, [p + shift for p in ev.value],
                                   ev.vel, ev.art, notes, rng)
        notes = self._tidy(notes)
        if not notes:
            raise ValueError("%s has no notes" % self.title)
        last_off = max(n[1] for n in notes)
        if last_off != self.length:
            raise ValueError("%s: last note ends at %d, the song at %d" % (self.title, last_off, self.length))
        return notes

    def _accent(self, part, tick):
        if not part.accents:
            return 0
        in_bar = tick % self.bar_len
        if in_bar == 0:
            return 6
        if in_bar % PPQ:
            return -4
        if self.meter[0] == 4 and in_bar == 2 * PPQ:
            return 3
        return 0

    def _emit(self, part, start, dur, pitches, vel, art, notes, rng, full=False):
        if art == "_" or full:
            length = dur
        elif art == "*":
            length = max(30, dur * 45 // 100)
        else:
            length = max(30, int(dur * part.gate))
        v = vel + self._accent(part, start) + rng.randint(-3, 3)
        v = max(1, min(127, v))
        for p in pitches:
            if not 0 <= p <= 127:
                raise ValueError("pitch %d out of range in %s" % (p, part.name))
            notes.append((start, start + length, part.channel, p, v))

    def _pattern(self, sec, part, content, notes, rng, voicing):
        bars = sec.length // self.bar_len
        pats = content if isinstance(content, list) else [content] * bars
        if len(pats) != bars:
            raise ValueError("%s: %d bar patterns for %d bars in part %s" % (self.title, len(pats), bars, part.name))
        cache = {}
        for b, pat in enumerate(pats):
            if pat is None:
                continue
            if pat.text not in cache:
                ph = parse(pat.text, self.bar_len)
                if ph.length != self.bar_len:
                    raise ValueError("pattern %r is not one bar long" % pat.text)
                cache[pat.text] = ph
            bar_start = sec.start + b * self.bar_len
            for ev in cache[pat.text].events:
                t0, t1 = bar_start + ev.start, bar_start + ev.start + ev.dur
                # a note held across a chord change is re-struck on the new chord
                cuts = sorted({t0, t1} | {a for a, _, _ in sec.chords if t0 < a < t1})
                for i, (a, z) in enumerate(zip(cuts, cuts[1:])):
                    chord = self.chord_at(a)
                    if ev.kind == "chord":
                        pitches = self._voice(part, chord, voicing)
                    elif ev.kind == "approach":
                        nxt = self.chord_at(z)
                        target = nxt.degree("1", part.lo)
                        here = chord.degree("1", part.lo)
                        pitches = [target - 1 if target != here else chord.degree("5", part.lo)]
                    elif ev.kind == "degree":
                        pitches = [chord.degree(ev.value, part.lo)]
                    else:
                        pitches = list(ev.value)
                    last = i == len(cuts) - 2
                    self._emit(part, a, z - a, pitches, ev.vel, ev.art if last else "_", notes, rng)

    def _voice(self, part, chord, voicing):
        """Close-position voicing in [lo, hi] that moves least from the previous one."""
        pcs = chord.pcs()
        cands = []
        for rot in range(len(pcs)):
            order = pcs[rot:] + pcs[:rot]
            for base in range(part.lo, part.lo + 12):
                if base % 12 != order[0]:
                    continue
                v = [base]
                for pc in order[1:]:
                    v.append(v[-1] + (pc - v[-1]) % 12)
                if v[-1] <= part.hi:
                    cands.append(v)
        if not cands:
            raise ValueError("no voicing of %s in %d..%d" % (chord.symbol, part.lo, part.hi))
        prev = voicing.get(part.name)
        centre = (part.lo + part.hi) / 2

        def cost(v):
            c = abs(sum(v) / len(v) - centre) * 0.3
            if prev:
                if len(prev) == len(v):
                    c += sum(abs(a - b) for a, b in zip(prev, v))
                else:
                    c += abs(sum(v) / len(v) - sum(prev) / len(prev)) * len(v)
            return c

        best = min(cands, key=cost)
        voicing[part.name] = best
        return best

    def _drums(self, sec, part, content, notes, rng):
        bars = sec.length // self.bar_len
        grids = content if isinstance(content, list) else [content] * bars
        if len(grids) != bars:
            raise ValueError("%s: %d drum bars for %d bars" % (self.title, len(grids), bars))
        for b, g in enumerate(grids):
            if g is None:
                continue
            for t, key, v in g.hits(self.bar_len):
                start = sec.start + b * self.bar_len + t
                v = max(1, min(127, v + rng.randint(-4, 4)))
                notes.append((start, start + PPQ // 8, part.channel, key, v))

    def _swing(self, t):
        if self.swing == 0.5:
            return t
        base, p = divmod(t, PPQ)
        half = PPQ // 2
        if p < half:
            q = p * 2 * self.swing
        else:
            q = PPQ * self.swing + (p - half) * 2 * (1 - self.swing)
        return base * PPQ + int(round(q))

    def _tidy(self, notes):
        """Swing, then shorten any note the same key strikes again before it ends."""
        notes = sorted((self._swing(a), self._swing(b), ch, p, v) for a, b, ch, p, v in notes)
        out = []
        open_note = {}
        for n in notes:
            key = (n[2], n[3])
            j = open_note.get(key)
            if j is not None and out[j][1] > n[0]:
                a, _, ch, p, v = out[j]
                out[j] = (a, n[0], ch, p, v) if n[0] > a else None
            open_note[key] = len(out)
            out.append(n)
        return [n for n in out if n is not None]


# ============================================================================
# Standard MIDI File writer
# ============================================================================


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track_chunk(events, end):
    """events: (tick, order, bytes); note-offs (order 0) come before note-ons at one tick."""
    data = bytearray()
    now = 0
    for tick, _, msg in sorted(events, key=lambda e: (e[0], e[1])):
        data += varlen(tick - now) + msg
        now = tick
    data += varlen(end - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def meta(kind, payload):
    return bytes([0xFF, kind]) + varlen(len(payload)) + payload


def expression(level_db):
    """The expression controller value that lowers a channel by level_db (0 or less): General MIDI
    synthesisers attenuate by 40 log10(value / 127) dB."""
    if level_db > 0:
        raise ValueError("expression can only lower a part, not raise it by %.1f dB" % level_db)
    return max(1, round(127 * 10 ** (level_db / 40)))


def song_to_midi(song):
    notes = song.build()
    end = song.length
    mpqn = int(round(60_000_000 / song.tempo))
    num, den = song.meter
    head = [
        (0, 0, meta(0x03, song.title.encode("utf-8"))),
        (0, 0, meta(0x02, "ペコリナ team".encode("utf-8"))),
        (0, 0, meta(0x51, mpqn.to_bytes(3, "big"))),
        (0, 0, meta(0x58, bytes([num, den.bit_length() - 1, 24, 8]))),
        (0, 0, meta(0x59, struct.pack(">bB", *song.key))),
    ]
    chunks = [track_chunk(head, end)]
    for part in song.parts.values():
        ch = part.channel
        ev = [
            (0, 0, meta(0x03, part.name.encode("ascii"))),
            (0, 1, bytes([0xB0 | ch, 7, part.volume])),
            (0, 1, bytes([0xB0 | ch, 11, expression(song.level_db)])),
            (0, 1, bytes([0xB0 | ch, 10, part.pan])),
            (0, 1, bytes([0xB0 | ch, 91, part.reverb])),
            (0, 1, bytes([0xB0 | ch, 93, part.chorus])),
            (0, 1, bytes([0xC0 | ch, part.program])),
        ]
        for a, b, c, p, v in notes:
            if c == ch:
                ev.append((a, 2, bytes([0x90 | ch, p, v])))
                ev.append((b, 0, bytes([0x80 | ch, p, 64])))
        chunks.append(track_chunk(ev, end))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
    return header + b"".join(chunks)


# ============================================================================
# The five pieces
# ============================================================================

# --- shared drum bars -------------------------------------------------------

POP = Grid(kick="x.....x.x.......", snare="....x.......x...", hat="X.x.x.x.X.x.x.x.")
POP_CRASH = POP + Grid(crash="X...............")
POP_FILL = Grid(kick="x.....x.x.......", snare="....x...x.x.xxXX", hat="X.x.x.x.........",
                tomH="..........x.....", tomL="............x...")


def song_open():
    """Title: bright and bouncy, C major."""
    s = Song("Title", tempo=150, key=(0, 0), seed=11, level_db=-1.8)
    s.part("lead", 80, 0, volume=84, pan=60, reverb=45, chorus=30, gate=0.85)
    s.part("glock", 9, 1, volume=66, pan=84, reverb=60, gate=1.0)
    s.part("strings", 48, 2, volume=60, pan=38, reverb=70, gate=1.0, lo=55, hi=76, accents=False)
    s.part("piano", 0, 3, volume=76, pan=86, reverb=40, gate=0.7, lo=55, hi=72)
    s.part("bass", 33, 4, volume=100, pan=64, reverb=10, gate=0.8, lo=36)
    s.part("drums", 0, 9, volume=96, pan=64, reverb=40)

    a_head = "G4e C5e E5e G5e A5q G5q | A5e G5e E5e C5e E5h | F5q. A5e C6q A5q | G5q. F5e E5q D5q |" \
             " G4e C5e E5e G5e A5q G5q | A5e G5e E5e C5e E5h | F5e A5e G5e F5e D5q B4q |"
    a_chords = "C | Am | F | G | C | Am | Dm7 G7 | C"
    stabs = Pat("Ce* re Ce* Ce* re Ce* Cq*")
    bounce = Pat("1e 1e 8e 1e re 1e 5e 8e")
    verse_drums = [POP_CRASH] + rep(POP, 6) + [POP_FILL]

    s.section("C | F | G | G7",
              glock="mf G4e C5e G4e E4e C4e E4e G4e C5e | A4e C5e A4e F4e C4e F4e A4e C5e |"
                    " B4e D5e B4e G4e D4e G4e B4e D5e | G4q F4q D4q B3q",
              strings=Pat("p Cw"), piano=Pat("mp rq Cq* rq Cq*"),
              bass=Pat("1q. 1e 5q 8q"),
              drums=rep(Grid(kick="x.......x.......", hat="x.x.x.x.x.x.x.x."), 3)
              + [Grid(kick="x.......x.......", snare="........x.x.xxXX", hat="x.x.x.x.")])
    s.section(a_chords, lead="mf " + a_head + " C5q. G4e C5h",
              strings=Pat("p Cw"), piano=stabs, bass=bounce, drums=verse_drums)
    s.section(a_chords, lead="mf " + a_head + " C5q E5e G5e C6h",
              glock=("mp " + a_head + " C5q E5e G5e C6h", 12),
              strings=Pat("mp Cw"), piano=stabs, bass=bounce, drums=verse_drums)
    s.section("F | G | Em | Am | Dm7 | G | F G | G7",
              lead="mf C5e F5e A5e C6e~ C6h | B5e A5e G5e D5e~ D5h | E5e G5e B5e E6e~ E6q D6q | C6q. B5e A5h |"
                   " F5q. E5e D5q F5q | B5q. A5e G5q B5q | < A5q C6q B5q D6q | f G5q. F5e D5q B4q",
              strings=Pat("mf Ch Ch"), piano=Pat("mf Cq Cq Cq Cq"),
              bass=Pat("1q 5q 8q 5q"),
              drums=[Grid(kick="x.......x.......", snare="....x.......x...", ride="x.x.x.x.x.x.x.x.", crash="X...............")]
              + rep(Grid(kick="x.......x.......", snare="....x.......x...", ride="x.x.x.x.x.x.x.x."), 6)
              + [POP_FILL])
    s.section(a_chords, lead="f " + a_head + " C5q. G4e C5h_",
              glock=("mf " + a_head + " C5q. G4e C5h_", 12),
              strings=rep(Pat("mf Cw"), 7) + [Pat("mf Cw_")], piano=rep(stabs, 7) + [Pat("f Cq* rq rq Cq_")],
              bass=rep(bounce, 7) + [Pat("f 1q. 1e 5q 1q_")],
              drums=[POP_CRASH] + rep(POP, 6) + [Grid(kick="x.....x.x.......", crash="X.......", snare="....x...")])
    return s


def song_normal():
    """Training: an easy swing in F major, flute over nylon guitar."""
    s = Song("Training", tempo=100, key=(-1, 0), swing=0.6, seed=22)
    s.part("flute", 73, 0, volume=112, pan=58, reverb=55, gate=0.9)
    s.part("vibes", 11, 1, volume=84, pan=90, reverb=60, gate=0.9)
    s.part("guitar", 24, 2, volume=108, pan=40, reverb=40, gate=1.0, lo=43, hi=67)
    s.part("epiano", 4, 3, volume=76, pan=80, reverb=50, chorus=40, gate=1.0, lo=53, hi=72, accents=False)
    s.part("bass", 32, 4, volume=120, pan=64, reverb=15, gate=0.85, lo=36)
    s.part("drums", 0, 9, volume=100, pan=64, reverb=40)

    a_chords = "F | Dm7 | Gm7 | C7 | Am7 | Dm7 | Gm7 C7 | F"
    a_tune = "rq A4e C5e F5q E5e D5e | C5q. A4e~ A4h | rq Bb4e D5e G5q F5e D5e | E5q. C5e~ C5h |" \
             " rq C5e E5e A5q G5e E5e | F5q. D5e~ D5q C5q | Bb4e D5e F5e D5e E5q G5q |"
    pick = Pat("1e 5e 8e 10e 12e 10e 8e 5e")
    two = Pat("1h 5q aq")
    ride = Grid(kick="x.......x.......", rim="....x.......x...", ride="x...x.x.x...x.x.", phat="....x.......x...")
    ride_fill = ride + Grid(rim="..........x.x...", tomL="..............x.")

    s.section("F | C7", guitar=Pat("mp 1e 5e 8e 10e 12e 10e 8e 5e"), bass=Pat("mp 1h 5q aq"),
              drums=rep(Grid(ride="x...x.x.x...x.x.", phat="....x.......x..."), 2))
    s.section(a_chords, flute="mp " + a_tune + " F5h. rq",
              guitar=Pat("mp 1e 5e 8e 10e 12e 10e 8e 5e"), epiano=Pat("p Cw"), bass=two,
              drums=rep(ride, 7) + [ride_fill])
    s.section(a_chords, flute="mp " + a_tune + " F5q A5q G5q E5q",
              guitar=pick, epiano=Pat("p rq Ch."), bass=two, drums=rep(ride, 7) + [ride_fill])
    s.section("Bbmaj7 | Am7 | Gm7 | F | Bbmaj7 | Am7 D7 | Gm7 | C7",
              flute="mf D5q F5q A5h | G5q. E5e C5h | Bb4e D5e F5e A5e~ A5q G5q | A5h. rq |"
                    " D6q. C6e Bb5q A5q | G5q E5q F#5q A5q | Bb5q. A5e G5q D5q | Bb5q G5q E5q C5q",
              vibes="p rw | rw | rw | F5e A5e C6e F6e~ F6h | rw | rw | rw | rh C6q Bb5q",
              guitar=Pat("mf 1q Ce Ce 5q Ce Ce"), epiano=Pat("mp Ch. Cq"),
              bass=Pat("mf 1q 3q 5q aq"),
              drums=rep(ride + Grid(tamb="....x.......x..."), 7) + [ride_fill])
    s.section(a_chords, flute="mp " + a_tune + " F5w_", vibes=("p " + a_tune + " F5w_", 12),
              guitar=rep(pick, 7) + [Pat("mp 1e 5e 8e 10e 12h_")], epiano=rep(Pat("p Cw"), 7) + [Pat("p Cw_")],
              bass=rep(two, 7) + [Pat("mp 1w_")],
              drums=rep(ride, 7) + [Grid(kick="x.......", ride="x...x.x.x.......", phat="....x...")])
    return s


MARCH = Grid(kick2="x.......x.......", snare="X..xx.x.X..xx.x.")
MARCH_CRASH = MARCH + Grid(crash="X...............")
MARCH_FILL = Grid(kick2="x.......x.......", snare="X..xx.x.x.x.xxXX", crash2="............X...")


def song_gaisen():
    """Triumphal march in B flat, with a softer trio in E flat."""
    s = Song("March", tempo=116, key=(-2, 0), seed=33, level_db=-4.3)
    s.part("trumpet", 56, 0, volume=100, pan=70, reverb=50, gate=0.88)
    s.part("horn", 60, 1, volume=84, pan=44, reverb=60, gate=0.95, lo=50, hi=67)
    s.part("trombone", 57, 2, volume=82, pan=84, reverb=45, gate=0.6, lo=50, hi=65)
    s.part("tuba", 58, 3, volume=100, pan=64, reverb=30, gate=0.6, lo=34)
    s.part("glock", 9, 4, volume=62, pan=96, reverb=60, gate=1.0)
    s.part("timpani", 47, 5, volume=92, pan=54, reverb=50, gate=1.0, lo=41)
    s.part("strings", 48, 6, volume=62, pan=30, reverb=70, gate=1.0, lo=55, hi=74, accents=False)
    s.part("drums", 0, 9, volume=92, pan=64, reverb=45)

    head = "Bb4q. C5e D5q Bb4q | C5q. D5e Eb5q C5q | A4q F4q C5h | Bb4q D5q F5h |"
    a1 = head + " F5q. G5e F5q D5q | G5q. F5e Eb5q G5q | E5q. D5e C5q Bb4q | A4q C5q F5q rq"
    a2 = head + " F5q. G5e Ab5q F5q | G5q. F5e Eb5q C5q | D5q. Eb5e F5q A4q | Bb4h rh"
    a3 = head + " F5q. G5e Ab5q F5q | G5q. F5e Eb5q C5q | D5q. Eb5e F5q A4q | Bb4e3 D5e3 F5e3 Bb5h._"
    oom = Pat("1q rq l5q rq")
    pah = Pat("rq Cq* rq Cq*")
    roll = "1s " * 16

    s.section("Bb | Bb | Eb F7 | F7",
              trumpet="f F4e3 F4e3 F4e3 Bb4q D5q F5q | D5e3 D5e3 D5e3 F5q Bb5h | G5q. F5e Eb5q. C5e |"
                      " C5e3 D5e3 Eb5e3 F5q rh",
              horn="f F4e3 F4e3 F4e3 F4q Bb4q D5q | Bb4e3 Bb4e3 Bb4e3 D5q F5h | Eb5q. D5e C5q. A4e |"
                   " A4e3 Bb4e3 C5e3 C5q rh",
              trombone=[Pat("f Ch_ Ch_"), Pat("f Ch_ Ch_"), Pat("f Ch_ Ch_"), Pat("f Cq* rq Cq* Cq*")],
              tuba=[Pat("f 1h_ 1h_"), Pat("f 1h_ 1h_"), Pat("f 1h_ 5h_"), oom],
              timpani=[Pat("f 1q rq rh"), None, Pat("f 1q rq 1q rq"), Pat("p < " + roll + "f")],
              drums=[Grid(kick2="x...............", crash="X..............."), None,
                     Grid(kick2="x.......x......."),
                     Grid(snare="2233445566778899", kick2="x.......x.......")])
    s.section("Bb | F7 | F7 | Bb | Bb | Eb | C7 | F7", trumpet="f " + a1,
              horn=Pat("mf Ch Ch"), trombone=pah, tuba=oom,
              timpani=[Pat("f 1q rq rh")] + rep(None, 6) + [Pat("mf l5q rq l5q rq")],
              drums=[MARCH_CRASH] + rep(MARCH, 6) + [MARCH_FILL])
    s.section("Bb | F7 | F7 | Bb | Bb7 | Eb Cm | Bb/F F7 | Bb", trumpet="f " + a2,
              horn=Pat("mf Ch Ch"), trombone=pah, tuba=oom,
              timpani=[Pat("f 1q rq rh")] + rep(None, 6) + [Pat("f 1q rq l5q rq")],
              drums=[MARCH_CRASH] + rep(MARCH, 6) + [Grid(kick2="x.......x.......", snare="X.......X.xx.x.x")])
    trio = "Bb4q Eb5q G5h | F5q. Eb5e D5q F5q | Ab5h. G5e F5e | G5h Eb5h | C6q. Bb5e Ab5q Eb5q |" \
           " Bb5q. Ab5e G5q Eb5q | F5q. G5e A5q F5q | Eb5q. D5e C5q A4q"
    s.section("Eb | Bb7 | Bb7 | Eb | Ab | Eb/G | F7 | F7",
              horn="mf " + trio, glock=("p " + trio, 12), strings=Pat("mp Cw"),
              trombone=Pat("mp rq Cq* rq Cq*"), tuba=Pat("mp 1q rq l5q rq"),
              drums=rep(Grid(kick2="x.......x.......", rim="....x.......x..."), 6)
              + [Grid(kick2="x.......x.......", rim="....x.......x..."),
                 Grid(kick2="x.......x.......", snare="33445566778899XX")])
    s.section("Bb | F7 | F7 | Bb | Bb7 | Eb Cm | Bb/F F7 | Bb", trumpet="ff " + a3,
              glock=("mf " + a3, 12), horn=rep(Pat("f Ch Ch"), 7) + [Pat("f Cw_")],
              strings=rep(Pat("mf Cw"), 7) + [Pat("f Cw_")],
              trombone=rep(Pat("f rq Cq* rq Cq*"), 7) + [Pat("f Cq* rq Ch_")],
              tuba=rep(Pat("f 1q rq l5q rq"), 7) + [Pat("f 1q rq 1h_")],
              timpani=[Pat("ff 1q rq rh")] + rep(None, 6) + [Pat("mf < " + "1s " * 15 + "1s_ ff")],
              drums=[MARCH_CRASH] + rep(MARCH, 6)
              + [Grid(kick2="x...............", snare="6677889999999999", crash="X...............")])
    return s


def song_demo():
    """Showcase: a grand orchestral pop piece in D major."""
    s = Song("Showcase", tempo=138, key=(2, 0), seed=44, level_db=-6.1)
    s.part("horn", 60, 0, volume=96, pan=50, reverb=60, gate=0.92)
    s.part("strings", 48, 1, volume=92, pan=40, reverb=70, gate=0.95)
    s.part("flute", 73, 2, volume=78, pan=86, reverb=60, gate=0.9)
    s.part("brass", 61, 3, volume=90, pan=76, reverb=50, gate=0.85, lo=57, hi=74)
    s.part("pizz", 45, 4, volume=80, pan=30, reverb=50, gate=0.5, lo=50)
    s.part("piano", 0, 5, volume=74, pan=90, reverb=40, gate=0.8, lo=57, hi=74)
    s.part("bass", 34, 6, volume=100, pan=64, reverb=10, gate=0.8, lo=38)
    s.part("timpani", 47, 7, volume=90, pan=56, reverb=55, gate=1.0, lo=41)
    s.part("pad", 49, 8, volume=60, pan=24, reverb=80, gate=1.0, lo=55, hi=74, accents=False)
    s.part("drums", 0, 9, volume=96, pan=64, reverb=45)

    chorus = "A5q. F#5e A5q D6q | B5q. A5e G5q D5q | D6q. C#6e B5q F#5q | C#6q. B5e A5h | B5q. A5e G5q B5q |" \
             " A5q. G5e F#5q A5q | G5q B5q A5q C#6q |"
    verse_beat = Grid(kick="x.......x.......", snare="....o.......o...", hat="x.x.x.x.x.x.x.x.")
    big = Grid(kick="x.....x.x.....x.", snare="....x.......x...", hat="x.X.x.X.x.X.x.X.")
    big_crash = big + Grid(crash="X...............")
    build = Grid(kick="x...x...x...x...", snare="1122334455667799", crash2="............X...")

    s.section("D | G/D | Bb C | A7",
              brass="f A4e3 A4e3 A4e3 D5q F#5q A5q | B5q. A5e G5q B5q | Bb5h C6h | A5q. G5e E5q C#5q",
              pad=Pat("mp Cw"), bass=Pat("f 1w"),
              timpani=[Pat("f 1q rq rh"), Pat("mf 1q rq rh"), Pat("f 1h 1h"), Pat("p < " + "1s " * 16 + "f")],
              drums=[Grid(kick="x...............", crash="X..............."), None,
                     Grid(kick="x.......x.......", crash2="X.......X......."),
                     Grid(tomH="x.x.x.x.........", tomM="........x.x.....", tomL="............x.xX")])
    s.section("D | A/C# | Bm | F#m | G | D/F# | Em7 | A7",
              horn="mf F#4q A4q D5q. E5e | C#5q. B4e A4h | B4q D5q F#5q. E5e | C#5q. A4e F#4h |"
                   " G4q B4q D5q. E5e | F#5q. E5e D5q A4q | G5q. F#5e E5q D5q | < E5q A4q C#5q E5q f",
              pizz=Pat("mp 1e 5e 8e 5e 1e 5e 8e 5e"), pad=Pat("p Cw"),
              bass=Pat("mp 1e 1e 1e 1e 1e 1e 1e 1e"),
              drums=[verse_beat + Grid(crash="X...............")] + rep(verse_beat, 6) + [build])
    s.section("D | G | Bm | A | G | D/F# | Em7 A7 | D",
              strings=("f " + chorus + " D6h. rq", -12), flute="mf " + chorus + " D6h. rq",
              brass=Pat("mf Cq* rq re Ce* Cq*"), piano=Pat("mf Ce Ce Ce Ce Ce Ce Ce Ce"),
              pad=Pat("mp Cw"), bass=Pat("f 1e 1e 8e 1e 1e 1e 8e 5e"),
              timpani=[Pat("f 1q rq rh"), None, None, None, Pat("f 1q rq rh"), None, None, None],
              drums=[big_crash] + rep(big, 6) + [POP_FILL])
    s.section("Bm | G | D | A | Bm | G | Em7 | A7",
              horn="mf B4q. C#5e D5q F#5q | G5q. F#5e D5h | A4q. B4e D5q F#5q | E5h. rq |"
                   " f B4q. C#5e D5q F#5q | B5q. A5e G5h | < G5q F#5q E5q D5q | C#5q E5q G5q A5q ff",
              pizz=Pat("mf 1e 5e 8e 5e 1e 5e 8e 5e"), pad=Pat("mf Cw"),
              bass=Pat("f 1q. 1e rq 5q"),
              timpani=rep(None, 7) + [Pat("p < " + "1s " * 16 + "ff")],
              drums=[Grid(kick="x.......x.......", rim="....x.......x...", ride="x.x.x.x.x.x.x.x.", crash="X...")]
              + rep(Grid(kick="x.......x.......", rim="....x.......x...", ride="x.x.x.x.x.x.x.x."), 5)
              + [Grid(kick="x...x...x...x...", snare="....x.......x...", ride="x.x.x.x.x.x.x.x."), build])
    s.section("D | G | Bm | A | G | D/F# | Em7 A7 | D",
              strings=("ff " + chorus + " D6w_", -12), flute="f " + chorus + " D6w_",
              horn="f rw | rw | rw | rw | B4w | A4w | B4h C#5h | D5w_",
              brass=rep(Pat("f Cq* rq re Ce* Cq*"), 7) + [Pat("f Cq* rq Ch_")],
              piano=rep(Pat("f Ce Ce Ce Ce Ce Ce Ce Ce"), 7) + [Pat("f Cw_")],
              pad=rep(Pat("mf Cw"), 7) + [Pat("mf Cw_")],
              bass=rep(Pat("f 1e 1e 8e 1e 1e 1e 8e 5e"), 7) + [Pat("f 1q. 1e 1h_")],
              timpani=[Pat("ff 1q rq rh")] + rep(None, 6) + [Pat("mf < " + "1s " * 15 + "1s_ ff")],
              drums=[big_crash] + rep(big, 6) + [Grid(kick="x.......", crash="X.......", snare="................")])
    return s


def song_last():
    """Farewell: a gentle waltz in F major."""
    s = Song("Farewell", tempo=84, meter=(3, 4), key=(-1, 0), seed=55, level_db=-0.3)
    s.part("flute", 73, 0, volume=114, pan=56, reverb=70, gate=0.95)
    s.part("oboe", 68, 1, volume=108, pan=72, reverb=70, gate=0.95)
    s.part("strings", 49, 2, volume=116, pan=40, reverb=80, gate=1.0)
    s.part("piano", 0, 3, volume=110, pan=70, reverb=60, gate=1.0, lo=41)
    s.part("cello", 42, 4, volume=110, pan=44, reverb=60, gate=1.0, lo=36)
    s.part("pad", 48, 5, volume=76, pan=20, reverb=90, gate=1.0, lo=53, hi=72, accents=False)
    s.part("celesta", 8, 6, volume=90, pan=96, reverb=80, gate=1.0)

    arp = Pat("mp 1e 5e 8e 10e 12e 10e")
    a_chords = "F | C/E | Dm | Am/C | Bb | F/A | Gm7 | C7"
    a2_chords = "F | C/E | Dm | Am/C | Bb | F/A | Gm7 . C7 | F"
    head = "F5h E5q | E5h C5q | D5q. E5e F5q | E5h. |"

    s.section("F | Bb/F | F | C7",
              celesta="mf C6q A5q F5q | D6q Bb5q F5q | C6q A5q F5q | Bb5q G5q E5q",
              piano=Pat("mf 1e 5e 8e 10e 12e 10e"), pad=Pat("p Ch."))
    s.section(a_chords, flute="mp " + head + " < D5h Bb4q | C5h A4q mf > Bb4q. A4e G4q | G4h. p",
              piano=arp, cello=Pat("p 1h 5q"), pad=Pat("pp Ch."))
    s.section(a2_chords, oboe="mp " + head + " < F5h D5q | C5h A4q mf > Bb4h G4q | F4h. p",
              piano=arp, cello=Pat("p 1h 5q"), pad=Pat("p Ch."))
    s.section("Dm | Am | Bb | F | Gm | Dm | Bb | C7",
              strings="mf A5h F5q | E5h C5q | D5h Bb4q | C5h. | < D5q G5q Bb5q | f A5h F5q |"
                      " > D5q. C5e D5q | G5h E5q mp",
              piano=Pat("mp 1q 8q 10q"), cello=Pat("mp 1h 5q"), pad=Pat("p Ch."))
    s.section(a2_chords, flute="mp " + head + " < F5h D5q | C5h A4q mf > Bb4h E5q | F5h._ p",
              celesta=("pp rh. | rh. | rh. | rh. | rh. | rh. | rh. | F5h._", 12),
              piano=rep(arp, 7) + [Pat("mp 1e 5e 8e 10e 12q_")],
              cello=rep(Pat("p 1h 5q"), 7) + [Pat("p 1h._")],
              pad=rep(Pat("p Ch."), 7) + [Pat("p Ch._")])
    return s


SONGS = {
    "open.mid": song_open,
    "normal.mid": song_normal,
    "gaisen.mid": song_gaisen,
    "demo.mid": song_demo,
    "last.mid": song_last,
}


# ============================================================================
# Signal helpers (plain lists of floats, one list per channel)
# ============================================================================

SR = 22050
TWO_PI = 2.0 * math.pi

# The level of the cues, dBFS RMS over the whole file: the fanfares and the closing cue sit here,
# a little above the music as the game renders it (its synth gain brings every track to about
# -22 dBFS), and the crowds below it.
CUE_LEVEL_DB = -20.5
# Every cue keeps this much room below full scale.
CUE_PEAK_DB = -1.0


def rbj(kind, f, q=0.707, gain_db=0.0):
    """Biquad coefficients (b0, b1, b2, a1, a2) after the usual audio-EQ recipes."""
    f = min(f, SR * 0.45)
    w = TWO_PI * f / SR
    cw, al = math.cos(w), math.sin(w) / (2 * q)
    if kind == "lp":
        b, a = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2), (1 + al, -2 * cw, 1 - al)
    elif kind == "hp":
        b, a = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2), (1 + al, -2 * cw, 1 - al)
    elif kind == "bp":
        b, a = (al, 0.0, -al), (1 + al, -2 * cw, 1 - al)
    elif kind == "peak":
        g = 10 ** (gain_db / 40)
        b, a = (1 + al * g, -2 * cw, 1 - al * g), (1 + al / g, -2 * cw, 1 - al / g)
    else:
        raise ValueError(kind)
    return (b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0])


def filt(x, c):
    b0, b1, b2, a1, a2 = c
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def periodic(fn, x):
    """Runs a decaying filter over a loop so that its output is itself a seamless loop:
    the second pass starts with the state the end of the loop leaves behind."""
    n = len(x)
    return fn(x + x)[n:]


COMBS = (1116, 1188, 1277, 1356, 1422, 1491)
ALLPASSES = (556, 441, 341)


def reverb(x, rt60=1.4, damp=0.35, spread=0):
    """A small room: parallel damped combs into series all-passes.  Returns the wet signal."""
    scale = SR / 44100.0
    n = len(x)
    out = [0.0] * n
    for d0 in COMBS:
        d = int((d0 + spread) * scale)
        fb = 10 ** (-3.0 * d / (SR * rt60))
        buf = [0.0] * d
        idx = 0
        store = 0.0
        keep = 1.0 - damp
        for i in range(n):
            o = buf[idx]
            store = o * keep + store * damp
            buf[idx] = x[i] + store * fb
            idx += 1
            if idx == d:
                idx = 0
            out[i] += o
    for d0 in ALLPASSES:
        d = int((d0 + spread) * scale)
        buf = [0.0] * d
        idx = 0
        for i in range(n):
            v = out[i]
            b = buf[idx]
            out[i] = b - v
            buf[idx] = v + b * 0.5
            idx += 1
            if idx == d:
                idx = 0
    g = 0.12
    return [v * g for v in out]


class Stereo:
    def __init__(self, n):
        self.n = n
        self.L = [0.0] * n
        self.R = [0.0] * n

    def add(self, sig, start, pan=0.5, gain=1.0, wrap=False):
        """Mixes a mono signal in at a sample offset; with wrap it continues from the start."""
        gl = gain * math.cos(pan * math.pi / 2)
        gr = gain * math.sin(pan * math.pi / 2)
        L, R, n = self.L, self.R, self.n
        for j, v in enumerate(sig):
            i = start + j
            if i >= n:
                if not wrap:
                    break
                i %= n
            L[i] += v * gl
            R[i] += v * gr


def peak(*chans):
    return max(max(abs(v) for v in c) for c in chans)


def rms(*chans):
    tot = sum(sum(v * v for v in c) for c in chans)
    return math.sqrt(tot / sum(len(c) for c in chans))


def scale(chans, g):
    return [[v * g for v in c] for c in chans]


def soft_limit(chans, knee=0.7):
    """Leaves quiet samples alone and bends loud ones smoothly below full scale."""
    room = 0.98 - knee
    out = []
    for c in chans:
        o = []
        for v in c:
            a = abs(v)
            if a > knee:
                a = knee + room * math.tanh((a - knee) / room)
                v = a if v > 0 else -a
            o.append(v)
        out.append(o)
    return out


def fade_edges(chans, fade_in=0.003, fade_out=0.08):
    n_in, n_out = int(fade_in * SR), int(fade_out * SR)
    for c in chans:
        n = len(c)
        for i in range(n_in):
            c[i] *= i / n_in
        for i in range(n_out):
            c[n - 1 - i] *= (i / n_out) ** 2
    return chans


def write_wav(path, chans):
    n = len(chans[0])
    inter = []
    for i in range(n):
        for c in chans:
            inter.append(max(-32767, min(32767, int(round(c[i] * 32767)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(chans))
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(struct.pack("<%dh" % len(inter), *inter))


# ============================================================================
# Instruments for the cues
# ============================================================================


def brass(freq, dur, vel, rng, mellow=0.0):
    """Additive brass: harmonics that open up as the note gets loud, a lip slide
    into pitch, a small overshoot on the attack and vibrato on held notes."""
    att = 0.022 + 0.03 * mellow
    rel = 0.09 + 0.07 * mellow
    nd = int(dur * SR)
    n = nd + int(rel * SR * 1.6)
    k_max = max(1, min(30, int(SR * 0.42 / freq)))
    tilt = 0.75 + 0.75 * mellow
    ratios = [0.0, 0.0] + [((k - 1) / k) ** tilt for k in range(2, k_max + 1)]
    loud = vel / 127.0
    vr = rng.uniform(5.0, 6.0)
    vd = 0.0035 + 0.002 * rng.random()
    ph = rng.random() * TWO_PI
    out = [0.0] * n
    e = 0.0
    e_end = None
    tau_a = att / 2.5
    tau_r = rel / 3.0
    exp, sin, cos = math.exp, math.sin, math.cos
    for i in range(n):
        t = i / SR
        if i < nd:
            e = (1.0 - exp(-t / tau_a)) * (1.0 + 0.18 * exp(-t / 0.06))
        else:
            if e_end is None:
                e_end = e
            e = e_end * exp(-(t - dur) / tau_r)
        br = 0.5 + 0.47 * min(1.0, e * loud)
        vib = vd * sin(TWO_PI * vr * t) * min(1.0, max(0.0, (t - 0.18) / 0.25))
        f = freq * (1.0 - 0.025 * exp(-t / 0.03)) * (1.0 + vib)
        ph += TWO_PI * f / SR
        s1 = sin(ph)
        c2 = 2.0 * cos(ph)
        sp, sc, a, acc = 0.0, s1, 1.0, s1
        for k in range(2, k_max + 1):
            sn = c2 * sc - sp
            sp, sc = sc, sn
            a *= br * ratios[k]
            acc += a * sn
        out[i] = acc * e
    noise_n = int(0.04 * SR)  # a breath of air on the attack
    for i in range(min(noise_n, n)):
        out[i] += (rng.random() * 2 - 1) * 0.08 * (1 - i / noise_n)
    g = loud ** 1.5 * 0.25
    return [v * g for v in out]


TIMPANI_MODES = ((1.0, 1.0, 1.4), (1.504, 0.5, 0.9), (1.742, 0.28, 0.6), (1.995, 0.32, 0.7),
                 (2.245, 0.16, 0.45), (2.494, 0.11, 0.4), (2.8, 0.07, 0.3))


def timpani(freq, vel, rng, length=1.6):
    n = int(length * SR)
    out = [0.0] * n
    for ratio, a, tau in TIMPANI_MODES:
        f = freq * ratio
        if f > SR * 0.45:
            continue
        w = TWO_PI * f / SR
        r = math.exp(-1.0 / (tau * SR))
        c1, c2 = 2 * r * math.cos(w), r * r
        y1, y2 = a * math.sin(w), 0.0
        out[1] += y1
        for i in range(2, n):
            y = c1 * y1 - c2 * y2
            y2, y1 = y1, y
            out[i] += y
    thump = filt([(rng.random() * 2 - 1) * math.exp(-i / (0.025 * SR)) for i in range(int(0.15 * SR))],
                 rbj("lp", 260, 0.8))
    for i, v in enumerate(thump):
        out[i] += v * 1.6
    g = (vel / 127.0) ** 1.4 * 0.5
    return [v * g for v in out]


def snare(vel, rng):
    n = int(0.16 * SR)
    noise = filt([(rng.random() * 2 - 1) * math.exp(-i / (0.045 * SR)) for i in range(n)], rbj("bp", 3200, 0.7))
    g = (vel / 127.0) ** 1.5 * 0.6
    return [g * (noise[i] * 1.4 + 0.5 * math.sin(TWO_PI * 190 * i / SR) * math.exp(-i / (0.03 * SR)))
            for i in range(n)]


def cymbal(vel, rng, length=2.4):
    n = int(length * SR)
    raw = [(rng.random() * 2 - 1) for _ in range(n)]
    bright = filt(raw, rbj("hp", 3800, 0.7))
    body = filt(raw, rbj("bp", 6200, 1.5))
    g = (vel / 127.0) ** 1.5 * 0.35
    out = []
    for i in range(n):
        t = i / SR
        e = min(1.0, t / 0.002) * (0.7 * math.exp(-t / 0.9) + 0.3 * math.exp(-t / 0.15))
        out.append(g * e * (bright[i] + 0.6 * body[i]))
    return out


GLOCK_MODES = ((1.0, 1.0, 1.1), (2.756, 0.3, 0.3), (5.404, 0.12, 0.12))


def glock(freq, vel, rng, length=1.4):
    n = int(length * SR)
    out = [0.0] * n
    for ratio, a, tau in GLOCK_MODES:
        f = freq * ratio
        if f > SR * 0.45:
            continue
        ph = rng.random() * TWO_PI
        w = TWO_PI * f / SR
        for i in range(n):
            out[i] += a * math.sin(ph + w * i) * math.exp(-i / (tau * SR))
    for i in range(int(0.003 * SR)):
        out[i] *= i / (0.003 * SR)
    g = (vel / 127.0) ** 1.3 * 0.3
    return [v * g for v in out]


def midi_hz(p):
    return 440.0 * 2 ** ((p - 69) / 12.0)


INSTRUMENTS = {
    "trumpet": lambda p, d, v, r: brass(midi_hz(p), d, v, r, 0.0),
    "trombone": lambda p, d, v, r: brass(midi_hz(p), d, v, r, 0.45),
    "horn": lambda p, d, v, r: brass(midi_hz(p), d, v, r, 0.9),
    "tuba": lambda p, d, v, r: brass(midi_hz(p), d, v, r, 0.7),
    "timpani": lambda p, d, v, r: timpani(midi_hz(p), v, r, 0.5 if d < 0.2 else 1.6),
    "snare": lambda p, d, v, r: snare(v, r),
    "cymbal": lambda p, d, v, r: cymbal(v, r),
    "glock": lambda p, d, v, r: glock(midi_hz(p), v, r),
}


def render_score(tempo, voices, tail, seed, wet=0.22):
    """voices: (instrument, text in the note language, pan 0..1, gain).  Returns [L, R]."""
    rng = random.Random(seed)
    spt = 60.0 / (tempo * PPQ)
    placed = []
    end = 0.0
    for inst, text, pan, gain in voices:
        ph = parse(text)
        for ev in ph.events:
            dur = ev.dur * spt
            if ev.art == "*":
                dur *= 0.45
            elif ev.art != "_":
                dur *= 0.85
            for p in ev.value:
                placed.append((inst, ev.start * spt, dur, p, ev.vel, pan, gain))
        end = max(end, ph.length * spt)
    mix = Stereo(int((end + tail) * SR))
    for inst, t, dur, p, vel, pan, gain in placed:
        sig = INSTRUMENTS[inst](p, dur, vel, rng)
        mix.add(sig, int(t * SR), pan + rng.uniform(-0.04, 0.04), gain)
    chans = [mix.L, mix.R]
    wl, wr = reverb(mix.L, 1.6, spread=0), reverb(mix.R, 1.6, spread=23)
    chans = [[d + wet * w for d, w in zip(c, wc)] for c, wc in ((mix.L, wl), (mix.R, wr))]
    chans = fade_edges([filt(c, rbj("hp", 30)) for c in chans])
    chans = scale(chans, 10 ** (CUE_LEVEL_DB / 20) / rms(*chans))
    if peak(*chans) > 10 ** (CUE_PEAK_DB / 20):
        raise ValueError("a cue peaks at %.1f dBFS at its level" % (20 * math.log10(peak(*chans))))
    return chans


def cue_fanfare1():
    """A short bright call in C: triplet pick-ups climbing to a held top C."""
    return render_score(140, [
        ("trumpet", "f G4e3 G4e3 G4e3 C5q E5e3 E5e3 E5e3 G5q | E5e. C5s G5q ff C6h_", 0.62, 1.0),
        ("trumpet", "f E4e3 E4e3 E4e3 G4q C5e3 C5e3 C5e3 E5q | C5e. G4s D5q ff G5h_", 0.45, 0.85),
        ("trumpet", "f C4e3 C4e3 C4e3 E4q G4e3 G4e3 G4e3 C5q | G4e. E4s B4q ff E5h_", 0.75, 0.8),
        ("trombone", "f C3e3 C3e3 C3e3 C3q C3e3 C3e3 C3e3 C3q | C3e. C3s G2q ff C3h_", 0.35, 1.1),
        ("timpani", "rw | rq f G2q mp < C3s C3s C3s C3s C3s C3s C3s C3s ff", 0.5, 0.9),
        ("cymbal", "rw | rh f C4h", 0.55, 0.6),
    ], tail=0.45, seed=101)


def cue_fanfare2():
    """The big-race call in D: a rising triad, a flat-six / flat-seven lift and a full held D chord."""
    return render_score(150, [
        ("trumpet", "f A4e3 A4e3 A4e3 D5q F#5q A5q | F5e3 F5e3 F5e3 Bb5q G5e3 G5e3 G5e3 C6q | ff D6h._", 0.6, 1.0),
        ("trumpet", "f F#4e3 F#4e3 F#4e3 A4q D5q F#5q | D5e3 D5e3 D5e3 F5q E5e3 E5e3 E5e3 G5q | ff A5h._", 0.7, 0.85),
        ("trumpet", "f D4e3 D4e3 D4e3 F#4q A4q D5q | Bb4e3 Bb4e3 Bb4e3 D5q C5e3 C5e3 C5e3 E5q | ff F#5h._", 0.5, 0.8),
        ("horn", "mf F#4w | F4h E4h | f F#4h._", 0.25, 0.9),
        ("horn", "mf D4w | D4h C4h | f A4h._", 0.3, 0.9),
        ("trombone", "f D3q. D3e D3q D3q | Bb2h C3h | ff D3h._", 0.4, 1.0),
        ("tuba", "f D2w | Bb1h C2h | ff D2h._", 0.5, 1.0),
        ("timpani", "f rq D3q A2q D3q | Bb2q rq C3q rq | f < D3s D3s D3s D3s D3s D3s D3s D3s D3s D3s D3s D3s ff",
         0.45, 0.9),
        ("snare", "rw | pp < " + "C4t " * 32 + "f | rh.", 0.55, 0.7),
        ("cymbal", "rw | rw | ff C4h.", 0.6, 0.8),
    ], tail=0.5, seed=202)


def cue_stop():
    """A short 'ta-da': a clipped G chord, a full C chord, and a glockenspiel sparkle."""
    return render_score(150, [
        ("trumpet", "f [G4 B4 D5]e* ff [G4 C5 E5]h_", 0.6, 0.8),
        ("trombone", "f [G2 G3]e* ff [C3 C4]h_", 0.4, 0.9),
        ("glock", "re f C6s E6s G6s ff C7q.", 0.8, 1.0),
        ("timpani", "re f C3q", 0.5, 0.8),
        ("cymbal", "re mp C4q", 0.55, 0.5),
    ], tail=0.55, seed=303)


# --- crowd -------------------------------------------------------------------

VOWELS = {"a": (800, 1200, 2600), "i": (300, 2300, 3000), "u": (340, 1300, 2300),
          "e": (480, 1900, 2550), "o": (480, 850, 2500)}
FORMANT_BW = (90.0, 110.0, 160.0)
FORMANT_GAIN = (1.0, 0.55, 0.25)


def voice(segs, rng, breath=0.05):
    """A buzzing voice through three vowel formants.  segs: (seconds, vowel from, vowel to,
    f0 from, f0 to, amplitude, attack, release, consonant hiss); amplitude 0 is silence."""
    total = sum(int(s[0] * SR) for s in segs)
    out = [0.0] * total
    ph = rng.random()
    lp = 0.0
    x1 = x2 = 0.0
    y11 = y12 = y21 = y22 = y31 = y32 = 0.0
    rnd = rng.random
    pos = 0
    g2, g3 = FORMANT_GAIN[1], FORMANT_GAIN[2]
    for dur, v0, v1, fa, fb, amp, att, rel, hiss in segs:
        m = int(dur * SR)
        if amp <= 0 or m == 0:
            pos += m
            continue
        va, vb = VOWELS[v0], VOWELS[v1]
        att_n, rel_n = max(1, int(att * SR)), max(1, int(rel * SR))
        cons_n = int(0.03 * SR)
        for blk in range(0, m, 64):
            fr = blk / m
            cs = [rbj("bp", va[k] + (vb[k] - va[k]) * fr, (va[k] + (vb[k] - va[k]) * fr) / FORMANT_BW[k])
                  for k in range(3)]
            b1, _, _, a11, a21 = cs[0]
            b2, _, _, a12, a22 = cs[1]
            b3, _, _, a13, a23 = cs[2]
            for i in range(blk, min(blk + 64, m)):
                ph += (fa + (fb - fa) * i / m) / SR
                if ph >= 1.0:
                    ph -= 1.0
                lp += (2.0 * ph - 1.0 - lp) * 0.25
                e = 1.0
                if att and i < att_n:
                    e = i / att_n
                if rel and m - i < rel_n:
                    e *= (m - i) / rel_n
                nz = breath + (hiss if i < cons_n else 0.0)
                src = (lp + (rnd() * 2.0 - 1.0) * nz) * e
                d = src - x2
                x2, x1 = x1, src
                o1 = b1 * d - a11 * y11 - a21 * y12
                y12, y11 = y11, o1
                o2 = b2 * d - a12 * y21 - a22 * y22
                y22, y21 = y21, o2
                o3 = b3 * d - a13 * y31 - a23 * y32
                y32, y31 = y31, o3
                out[pos + i] = amp * (o1 + g2 * o2 + g3 * o3)
        pos += m
    return out


def talker(rng, seconds, f0):
    """Someone chatting: syllables in words, words in phrases, falling pitch across a phrase."""
    silence = lambda d: (d, "a", "a", 0, 0, 0, 0, 0, 0)
    segs = [silence(rng.uniform(0.0, 0.4))]
    t = segs[0][0]
    while True:
        phrase = rng.uniform(0.7, 2.0)
        p = 0.0
        while p < phrase:
            for _ in range(rng.randint(1, 4)):
                d = rng.uniform(0.08, 0.2)
                if t + p + d > seconds:
                    return segs
                fall = 1.12 - 0.25 * p / phrase
                fa = f0 * fall * rng.uniform(0.93, 1.07)
                v0 = rng.choice("aiueo")
                v1 = rng.choice("aiueo") if rng.random() < 0.4 else v0
                segs.append((d, v0, v1, fa, fa * rng.uniform(0.9, 1.08), rng.uniform(0.5, 1.0), 0.015, 0.03, 0.3))
                p += d
            gap = rng.uniform(0.02, 0.12)
            segs.append(silence(gap))
            p += gap
        pause = rng.uniform(0.15, 0.6)
        segs.append(silence(pause))
        t += p + pause
        if t >= seconds:
            return segs


def cheer(rng, f0):
    """One shout: 'yeah', 'woo', 'oh' or 'hey', with the pitch thrown up and let fall."""
    kind = rng.choice(("yeah", "woo", "oh", "hey"))
    d = rng.uniform(0.5, 1.3)
    if kind == "yeah":
        return [(0.25 * d, "i", "e", f0 * 0.9, f0 * 1.12, 1, 0.06, 0, 0.2),
                (0.75 * d, "e", "a", f0 * 1.12, f0 * 0.85, 1, 0, 0.25, 0)]
    if kind == "woo":
        return [(0.35 * d, "u", "u", f0 * 0.85, f0 * 1.18, 1, 0.08, 0, 0.1),
                (0.65 * d, "u", "o", f0 * 1.18, f0 * 1.02, 1, 0, 0.3, 0)]
    if kind == "oh":
        return [(d, "o", "o", f0 * 1.05, f0 * 0.8, 1, 0.07, 0.3, 0.05)]
    return [(0.45 * d, "e", "i", f0 * 1.1, f0 * 0.95, 1, 0.03, 0.12, 0.35)]


def whistle(rng):
    """A finger whistle or a two-note 'wolf' whistle; each part is (seconds, pitch curve)."""
    kind = rng.choice(("wolf", "long", "rise"))
    if kind == "wolf":
        parts = [(0.22, lambda x: 1300 + 1600 * x), (0.08, None),
                 (0.5, lambda x: 1500 + 1200 * math.sin(math.pi * x / 0.72) if x < 0.36
                  else 2700 - 1400 * (x - 0.36) / 0.64)]
    elif kind == "long":
        f = rng.uniform(2300, 3100)
        parts = [(rng.uniform(0.6, 1.1), lambda x: f * (1 - 0.07 * x))]
    else:
        parts = [(rng.uniform(0.3, 0.5), lambda x: 1600 + 1400 * x)]
    out = []
    ph = 0.0
    a_n, r_n = int(0.015 * SR), int(0.04 * SR)
    for dur, curve in parts:
        m = int(dur * SR)
        if curve is None:
            out.extend([0.0] * m)
            continue
        for i in range(m):
            f = curve(i / m) * (1 + 0.012 * math.sin(TWO_PI * 6.0 * i / SR))
            ph += TWO_PI * f / SR
            e = min(1.0, i / a_n, (m - i) / r_n)
            out.append(e * (math.sin(ph) + 0.08 * math.sin(2 * ph) + 0.04 * (rng.random() * 2 - 1)))
    return out


def clap(rng):
    n = int(0.09 * SR)
    raw = [0.0] * n
    t0 = 0
    for _ in range(rng.randint(2, 3)):  # a clap is a few quick bursts of air
        for i in range(t0, n):
            raw[i] += (rng.random() * 2 - 1) * math.exp(-(i - t0) / (0.005 * SR))
        t0 += int(rng.uniform(0.003, 0.009) * SR)
    for i in range(n):
        raw[i] += (rng.random() * 2 - 1) * 0.3 * math.exp(-i / (0.015 * SR))
    return filt(raw, rbj("bp", rng.uniform(900, 2300), 1.1))


def wobble(rng, n, depth):
    """A slow random swell that repeats exactly every n samples."""
    waves = [(c, rng.random() * TWO_PI, rng.uniform(0.5, 1.0)) for c in (1, 2, 3, 5, 7)]
    norm = sum(a for _, _, a in waves)
    return [1.0 + depth * sum(a * math.sin(TWO_PI * c * i / n + p) for c, p, a in waves) / norm for i in range(n)]


CROWDS = {
    # loop seconds, bed level, talkers, cheers, whistles, clappers, brightness, room,
    # loudness (dB RMS against CUE_LEVEL_DB: rising, the roar just under the fanfares)
    1: dict(seconds=5.0, bed=0.05, talkers=18, cheers=0, whistles=0, clappers=0, lp=2600, wet=0.9, rel_db=-13),
    2: dict(seconds=5.0, bed=0.08, talkers=22, cheers=7, whistles=1, clappers=8, lp=4200, wet=0.7, rel_db=-6),
    3: dict(seconds=6.0, bed=0.16, talkers=16, cheers=34, whistles=5, clappers=26, lp=6500, wet=0.6, rel_db=-1),
}


def crowd(level):
    cfg = CROWDS[level]
    rng = random.Random(400 + level)
    n = int(cfg["seconds"] * SR)
    mix = Stereo(n)
    # a bed of many far-away voices: speech-shaped noise that swells slowly
    for buf in (mix.L, mix.R):
        white = [rng.random() * 2 - 1 for _ in range(n)]
        shaped = periodic(lambda x: filt(filt(filt(x, rbj("lp", 1500, 0.6)), rbj("hp", 170)),
                                         rbj("peak", 550, 1.0, 7.0)), white)
        swell = wobble(rng, n, 0.25)
        for i in range(n):
            buf[i] += shaped[i] * swell[i] * cfg["bed"] * 6
    for _ in range(cfg["talkers"]):
        f0 = rng.uniform(95, 150) if rng.random() < 0.55 else rng.uniform(180, 260)
        sig = voice(talker(rng, cfg["seconds"] - rng.uniform(0.3, 0.7), f0), rng)
        mix.add(sig, rng.randrange(n), rng.random(), rng.uniform(0.25, 0.6), wrap=True)
    for _ in range(cfg["cheers"]):
        f0 = rng.uniform(170, 300) if rng.random() < 0.55 else rng.uniform(300, 480)
        sig = voice(cheer(rng, f0), rng, breath=0.12)
        mix.add(sig, rng.randrange(n), rng.random(), rng.uniform(0.3, 0.9), wrap=True)
    for _ in range(cfg["whistles"]):
        mix.add(whistle(rng), rng.randrange(n), rng.random(), rng.uniform(0.04, 0.09), wrap=True)
    if cfg["clappers"]:
        bank = [clap(rng) for _ in range(16)]
        for _ in range(cfg["clappers"]):
            count = max(1, round(cfg["seconds"] * rng.uniform(3.0, 5.0)))  # whole claps per loop
            period = n / count
            off = rng.random() * period
            pan, g = rng.random(), rng.uniform(0.2, 0.5)
            for j in range(count):
                t = int(off + j * period + rng.gauss(0, 0.04 * period)) % n
                mix.add(rng.choice(bank), t, pan, g * rng.uniform(0.7, 1.0), wrap=True)
    # the stands: reverb and tone, both run round the loop so the seam stays clean
    wl = periodic(lambda x: reverb(x, 1.8, spread=0), mix.L)
    wr = periodic(lambda x: reverb(x, 1.8, spread=23), mix.R)
    chans = [[d + cfg["wet"] * w for d, w in zip(c, wc)] for c, wc in ((mix.L, wl), (mix.R, wr))]
    tone = lambda x: filt(filt(x, rbj("lp", cfg["lp"], 0.7)), rbj("hp", 40))
    chans = [periodic(tone, c) for c in chans]
    chans = scale(chans, 10 ** ((CUE_LEVEL_DB + cfg["rel_db"]) / 20) / rms(*chans))
    return soft_limit(chans)


CUES = {
    "people1.wav": lambda: crowd(1),
    "people2.wav": lambda: crowd(2),
    "people3.wav": lambda: crowd(3),
    "fanfale1.wav": cue_fanfare1,
    "fanfale2.wav": cue_fanfare2,
    "Stop.wav": cue_stop,
}


# ============================================================================
# Reading the files back
# ============================================================================


def read_midi(data):
    """Parses a Standard MIDI File into header fields, notes and track ends."""
    if data[:4] != b"MThd":
        raise ValueError("no MThd")
    hlen, fmt, ntracks, div = struct.unpack(">IHHH", data[4:14])
    pos = 8 + hlen
    notes, tempos, programs, ends, expressions = [], [], set(), [], {}
    for tr in range(ntracks):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError("track %d has no MTrk" % tr)
        (tlen,) = struct.unpack(">I", data[pos + 4:pos + 8])
        p, stop = pos + 8, pos + 8 + tlen
        pos = stop
        tick, status, sounding, ended = 0, 0, {}, False
        while p < stop:
            delta = 0
            while True:
                b = data[p]
                p += 1
                delta = (delta << 7) | (b & 0x7F)
                if b < 0x80:
                    break
            tick += delta
            b = data[p]
            if b >= 0x80:
                status = b
                p += 1
            kind = status & 0xF0
            if status == 0xFF:
                mtype = data[p]
                p += 1
                ln = 0
                while True:
                    c = data[p]
                    p += 1
                    ln = (ln << 7) | (c & 0x7F)
                    if c < 0x80:
                        break
                if mtype == 0x51:
                    tempos.append((tick, int.from_bytes(data[p:p + 3], "big")))
                if mtype == 0x2F:
                    ended = True
                    ends.append(tick)
                p += ln
            elif status in (0xF0, 0xF7):
                ln = 0
                while True:
                    c = data[p]
                    p += 1
                    ln = (ln << 7) | (c & 0x7F)
                    if c < 0x80:
                        break
                p += ln
            elif kind in (0xC0, 0xD0):
                if kind == 0xC0:
                    programs.add((status & 15, data[p]))
                p += 1
            else:
                a, v = data[p], data[p + 1]
                p += 2
                if kind == 0xB0 and a == 11:
                    expressions[status & 15] = v
                key = (status & 15, a)
                if kind == 0x90 and v > 0:
                    if key in sounding:
                        raise ValueError("note %s struck again while sounding at %d" % (key, tick))
                    sounding[key] = (tick, v)
                elif kind in (0x80, 0x90):
                    if key not in sounding:
                        raise ValueError("note-off with no note-on: %s at %d" % (key, tick))
                    t0, v0 = sounding.pop(key)
                    notes.append((t0, tick, key[0], a, v0))
        if sounding:
            raise ValueError("track %d leaves notes sounding: %s" % (tr, sorted(sounding)))
        if not ended:
            raise ValueError("track %d has no end-of-track" % tr)
    return dict(format=fmt, ppq=div, notes=notes, tempos=tempos, programs=programs, end=max(ends),
                expressions=expressions)


def ticks_to_seconds(tick, tempos, ppq):
    secs, last_t, mpqn = 0.0, 0, 500000
    for t, m in sorted(tempos):
        if t >= tick:
            break
        secs += (t - last_t) * mpqn / 1e6 / ppq
        last_t, mpqn = t, m
    return secs + (tick - last_t) * mpqn / 1e6 / ppq


def check_midi(path):
    with open(path, "rb") as f:
        m = read_midi(f.read())
    problems = []
    if m["format"] not in (0, 1):
        problems.append("format %d" % m["format"])
    if not m["tempos"]:
        problems.append("no tempo")
    if len({ch for ch, _ in m["programs"]}) < 3:
        problems.append("fewer than three instruments")
    notes = m["notes"]
    secs = ticks_to_seconds(m["end"], m["tempos"], m["ppq"])
    if secs < 30:
        problems.append("only %.1f s long" % secs)
    if min(n[0] for n in notes) > m["ppq"]:
        problems.append("silent opening")
    if max(n[1] for n in notes) != m["end"]:
        problems.append("silent tail: last note-off %d, end %d" % (max(n[1] for n in notes), m["end"]))
    tuned = [n for n in notes if n[2] != 9]
    first = min((n for n in tuned if n[0] < m["ppq"]), key=lambda n: n[3], default=None)
    last = min((n for n in tuned if n[0] < m["end"] <= n[1]), key=lambda n: n[3], default=None)
    if first and last and first[3] % 12 != last[3] % 12:
        problems.append("ends on a different bass note than it starts (loops badly)")
    if len({n[4] for n in notes}) < 12:
        problems.append("flat dynamics")
    # The level trim lowers the whole piece; a part left out would change the mix.
    trims = {m["expressions"].get(ch, 127) for ch in {n[2] for n in notes}}
    if len(trims) > 1:
        problems.append("parts trimmed unequally: expression %s" % sorted(trims))
    level = 40 * math.log10(min(trims) / 127)
    return "%.1f s, %d notes, level %+.1f dB" % (secs, len(notes), level), problems


LIMITS = {  # seconds allowed, whether it loops
    "people1.wav": (3.0, 6.0, True), "people2.wav": (3.0, 6.0, True), "people3.wav": (3.0, 6.0, True),
    "fanfale1.wav": (3.0, 4.2, False), "fanfale2.wav": (4.0, 5.2, False), "Stop.wav": (1.0, 2.2, False),
}


def seamless(c, sr):
    """True when the wrap from the last sample to the first looks like any other point of
    the sound: no bigger step in the smoothed wave, no bigger jump in short-time level."""
    n = len(c)
    k = 8  # smooth over a few samples so that hiss does not hide a step in the wave
    sm = [sum(c[(i - j) % n] for j in range(k)) / k for i in range(n)]
    steps = sorted(abs(sm[i] - sm[i - 1]) for i in range(1, n))
    if abs(sm[0] - sm[-1]) > steps[-1]:
        return False
    w = sr // 20
    m = n // w
    levels = [math.sqrt(sum(v * v for v in c[n - (m - i) * w:n - (m - i - 1) * w]) / w) + 1 for i in range(m)]
    jumps = [abs(20 * math.log10(levels[i] / levels[i - 1])) for i in range(1, m)]
    head = math.sqrt(sum(v * v for v in c[:w]) / w) + 1
    return abs(20 * math.log10(head / levels[-1])) <= max(jumps)


def check_wav(path):
    name = os.path.basename(path)
    lo, hi, loops = LIMITS[name]
    with wave.open(path, "rb") as w:
        ch, width, sr, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    problems = []
    if width != 2 or sr not in (22050, 44100):
        return "%d-bit %d Hz" % (width * 8, sr), ["not 16-bit at 22050/44100 Hz"]
    samples = struct.unpack("<%dh" % (n * ch), raw)
    chans = [samples[c::ch] for c in range(ch)]
    secs = n / sr
    size = os.path.getsize(path)
    if not lo <= secs <= hi:
        problems.append("%.2f s outside %.1f..%.1f" % (secs, lo, hi))
    if size > 600 * 1024:
        problems.append("%d KB" % (size // 1024))
    top = max(max(abs(v) for v in c) for c in chans)
    if top >= 32767:
        problems.append("clips")
    level = math.sqrt(sum(v * v for c in chans for v in c) / (n * ch)) / 32768
    if level < 10 ** (-50 / 20):
        problems.append("nearly silent")
    for c in chans:
        if abs(sum(c) / n) > 32768 * 1e-3:
            problems.append("DC offset")
            break
    for c in chans:
        if loops and not seamless(c, sr):
            problems.append("the loop point stands out")
            break
        if not loops and max(abs(c[0]), abs(c[-1])) > 300:
            problems.append("starts or ends with a click")
            break
    peak_db = 20 * math.log10(top / 32768) if top else -99
    if peak_db > CUE_PEAK_DB:
        problems.append("peaks above %.0f dBFS" % CUE_PEAK_DB)
    rms_db = 20 * math.log10(max(level, 1e-9))
    crowd = CROWDS.get(int(name[6])) if name.startswith("people") else None
    want = CUE_LEVEL_DB + (crowd["rel_db"] if crowd else 0)
    if abs(rms_db - want) > 0.5:
        problems.append("rms %.1f dBFS, not %.1f" % (rms_db, want))
    return "%.2f s, %d ch, %d Hz, %d KB, peak %.1f dBFS, rms %.1f dBFS" % (
        secs, ch, sr, size // 1024, peak_db, 20 * math.log10(max(level, 1e-9))), problems


def notation_cases():
    """The note language's behaviour on small inputs: (what, got, expected)."""
    def lengths(text):
        return [(e.start, e.dur) for e in parse(text).events]

    def fails(text):
        try:
            parse(text)
        except ValueError:
            return True
        return False

    return [
        ("triplets and dots", lengths("C4e3 C4e3 C4e3 D4q."), [(0, 160), (160, 160), (320, 160), (480, 720)]),
        ("tie joins", lengths("C4q~ C4e D4e"), [(0, 720), (720, 240)]),
        ("tie across a bar", lengths("C4h. D4q~ | D4q E4h."), [(0, 1440), (1440, 960), (2400, 1440)]),
        ("short bar rejected", fails("C4q D4q | E4h"), True),
        ("tie to another note rejected", fails("C4q~ D4q"), True),
        ("open tie rejected", fails("C4q~"), True),
        ("open crescendo rejected", fails("p < C4q"), True),
        ("crescendo rises", [e.vel for e in parse("p < C4q C4q C4q f").events], [52, 67, 81]),
        ("chord token", parse("[C4 E4 G4]h").events[0].value, (60, 64, 67)),
        ("slash chord bass", Chord("C/E").degree("1", 36), 40),
        ("seventh", Chord("G7").degree("7", 36), 53),
        ("triad seventh is the octave", Chord("G").degree("7", 36), 55),
        ("fifth below", Chord("Am").degree("l5", 45), 40),
        ("minor third", Chord("Ebm").degree("3", 48), 54),
    ]


def run_checks(out):
    failed = 0
    for what, got, want in notation_cases():
        if got != want:
            print("notation: %s: got %r, want %r" % (what, got, want))
            failed += 1
    for name in list(SONGS) + list(CUES):
        path = os.path.join(out, name)
        if not os.path.exists(path):
            print("%-13s missing" % name)
            failed += 1
            continue
        try:
            summary, problems = (check_midi if name.endswith(".mid") else check_wav)(path)
        except (ValueError, IndexError, struct.error, wave.Error) as e:
            summary, problems = "unreadable", [str(e)]
        print("%-13s %s%s" % (name, summary, "" if not problems else "  <-- " + "; ".join(problems)))
        failed += bool(problems)
    return failed


def main(argv=None):
    ap = argparse.ArgumentParser(description="Makes (or checks) the music and sound cues of ペコリナ.")
    ap.add_argument("--out", default=DEFAULT_OUT, help="folder to write to (default: assets/sound)")
    ap.add_argument("--only", nargs="+", metavar="FILE", help="make only these files")
    ap.add_argument("--check", action="store_true", help="check the files instead of making them")
    args = ap.parse_args(argv)
    if args.check:
        return 1 if run_checks(args.out) else 0
    names = args.only or list(SONGS) + list(CUES)
    for name in names:
        if name not in SONGS and name not in CUES:
            ap.error("unknown file %s" % name)
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        path = os.path.join(args.out, name)
        if name in SONGS:
            with open(path, "wb") as f:
                f.write(song_to_midi(SONGS[name]()))
        else:
            write_wav(path, CUES[name]())
        print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
