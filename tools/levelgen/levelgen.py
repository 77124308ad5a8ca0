#!/usr/bin/env python3
"""Writes the stage sources Resources/levels/sNNNN.txt from stage 11 on.

Stages 1-10 are written by hand and bring in everything up to the moon on
the stages of INTRO, so stage 11 finds all of those in place. Every later stage features one mechanic
already introduced (each enters on the stage whose help page shows it) and,
further in, mixes in a second one. Difficulty climbs through the game and
drops back for a few stages after each new mechanic; the numbers are held to
the stage report (scripts/stage-report.sh), in which the automatic player wins
every stage in most seeds. The output depends only
on the stage number, so running it again rewrites the same files.

    tools/levelgen/levelgen.py [--out Resources/levels] [--last 200]
"""
import argparse
import os
import random

# The stage on which each mechanic enters (its help page opens there).
INTRO = {
    "line": 2, "bomb": 3, "plane": 4, "rainbow": 5, "chain": 6, "ice": 6,
    "acorn": 7, "jelly": 8, "moon": 9, "crate": 13, "warp": 16, "fence": 18,
    "timer": 19, "chick": 20, "stone": 25, "hay": 26, "twogoals": 32,
}
BOARD_MECHANICS = ["chain", "ice", "acorn", "jelly", "moon", "crate", "warp",
                   "fence", "timer", "chick", "stone", "hay"]
FIRST_GENERATED = 11


def introduced(stage):
    return [m for m in BOARD_MECHANICS if INTRO[m] <= stage]


def newest_intro(stage):
    return max(s for s in INTRO.values() if s <= stage)


def difficulty(stage):
    """0 (easy) to 1 (hard): a slow climb, eased after each new mechanic."""
    overall = (stage - 1) / 199.0
    since = stage - newest_intro(stage)
    ease = 0.35 if since == 0 else 0.25 if since == 1 else 0.12 if since == 2 else 0.0
    wave = ((stage * 7) % 10) / 10.0 * 0.2  # small stage-to-stage variation
    return max(0.0, min(1.0, 0.15 + overall * 0.7 + wave - ease))


class Stage:
    def __init__(self, number):
        self.number = number
        self.rng = random.Random(number * 7919)
        self.cells = ["?"] * 81
        self.goals = []
        self.moon = []
        self.bars = {}
        self.warps = []
        self.notes = []
        self.hole_row = None
        self.keep = set()  # cells later mechanics leave alone

    def free(self, rows=range(9), avoid_bottom=False):
        out = []
        for r in rows:
            for c in range(9):
                g = r * 9 + c
                if self.cells[g] == "?" and g not in self.keep and not (avoid_bottom and r == 8):
                    out.append(g)
        return out

    def scatter(self, code, count, rows=range(9)):
        spots = self.free(rows)
        self.rng.shuffle(spots)
        placed = spots[:count]
        for g in placed:
            self.cells[g] = code(g) if callable(code) else code
        return len(placed)


def build(number):
    st = Stage(number)
    rng = st.rng
    d = difficulty(number)
    colours = 4 if number < 30 else 5 if number < 110 else 6
    if number - newest_intro(number) <= 1 and colours > 4:
        colours -= 1
    moves = int(round(30 - 8 * d))
    pool = introduced(number)
    newest = [m for m in pool if INTRO[m] == newest_intro(number)]
    if number == newest_intro(number) and newest:
        feature = newest[0] if len(newest) == 1 else rng.choice(newest)
    else:
        weights = [1.0 + 2.0 * (INTRO[m] / max(1, number)) for m in pool]
        feature = rng.choices(pool, weights)[0]
    extras = []
    if number >= 40 and number - newest_intro(number) > 2:
        count = 1 if number < 120 else 2
        others = [m for m in pool if m != feature]
        rng.shuffle(others)
        extras = others[:count]
    # A moon's column and a board cut by a gap leave fewer matches: one colour less.
    if colours > 5 and ("moon" in [feature] + extras or "warp" in [feature] + extras):
        colours = 5
    goals = []

    # Shapes: holes only at the bottom of columns, so every cell still fills from above.
    if number >= 11 and rng.random() < 0.3 and "warp" not in [feature] + extras \
            and "moon" not in [feature] + extras and "acorn" not in [feature] + extras:
        depth = 1 + int(d * 2)
        for c in (0, 8) if rng.random() < 0.5 else (0, 1, 7, 8):
            for r in range(9 - depth, 9):
                st.cells[r * 9 + c] = "#"
        st.notes.append("cut corners")

    def apply(mech, primary):
        # A mixed-in mechanic comes in lighter, so crowded boards still offer moves.
        scale = 1.0 if primary else 0.5
        if mech in ("chain", "ice", "jelly"):
            letter = {"chain": "c", "ice": "f", "jelly": "j"}[mech]
            top = 3 if mech == "jelly" else 2
            n = int((4 + d * 10) * scale)
            st.scatter(lambda g: "?" + letter + ("" if rng.random() < 0.6 else str(rng.randint(2, top))),
                       n, range(1, 9))
            st.notes.append({"chain": "chains", "ice": "ice", "jelly": "jelly"}[mech])
            if primary:
                goals.append((rng.randrange(colours), 10 + int(d * 16)))
        elif mech == "acorn":
            n = 2 + int(d * 3 * scale)
            placed = st.scatter("9", n, range(0, 3))
            st.notes.append("acorns")
            if primary:
                goals.append((9, placed))
        elif mech == "moon":
            n = 1 + int(d * 1.5 * scale)
            # Two exits, neither in a corner, where few matches reach.
            exits = sorted(rng.sample(range(73, 80), 2))
            # Moons start above the exits and their columns stay clear of
            # anything that stands still: a moon comes down by clearing what
            # lies under it, not by a long walk along the bottom row.
            spots = [r * 9 + e % 9 for r in range(0, 2) for e in exits if st.cells[r * 9 + e % 9] == "?"]
            rng.shuffle(spots)
            placed = 0
            for g in spots[:n]:
                st.cells[g] = "90"
                placed += 1
            st.keep.update(r * 9 + e % 9 for r in range(0, 9) for e in exits)
            st.moon = exits
            st.notes.append("moon")
            if primary:
                goals.append((90, placed))
        elif mech in ("crate", "stone", "hay"):
            base = {"crate": 101, "stone": 111, "hay": 121}[mech]
            top = {"crate": 3, "stone": 2, "hay": 2}[mech]
            n = max(2, int((4 + d * 10) * scale))
            placed = st.scatter(lambda g: str(base + rng.randrange(top) if rng.random() < 0.3 + d * 0.6 else base),
                                n, range(2, 9))
            st.notes.append({"crate": "crates", "stone": "stones", "hay": "hay bales"}[mech])
            if primary:
                # Hay bales take no hit from a match next door, only from special pieces.
                need = placed // 2 if mech == "hay" else placed - int((1 - d) * 2)
                goals.append((base, max(1, need)))
        elif mech == "warp":
            row = rng.choice([3, 4, 5])
            if st.hole_row is None and all(st.cells[row * 9 + c] == "?" for c in range(9)) \
                    and all(st.cells[(row - 1) * 9 + c] == "?" for c in range(9)):
                st.hole_row = row
                for c in range(9):
                    st.cells[row * 9 + c] = "#"
                    st.warps.append(((row - 1) * 9 + c, (row + 1) * 9 + c))
                st.notes.append("warps over a gap")
            if primary:
                goals.append((rng.randrange(colours), 12 + int(d * 14)))
        elif mech == "fence":
            r0, c0 = rng.randint(1, 5), rng.randint(1, 5)
            for r in range(r0, r0 + 3):
                for c in range(c0, c0 + 3):
                    sides = []
                    if r == r0: sides.append("up")
                    if r == r0 + 2: sides.append("down")
                    if c == c0: sides.append("left")
                    if c == c0 + 2: sides.append("right")
                    if sides and st.cells[r * 9 + c] != "#":
                        st.bars.setdefault(r * 9 + c, []).extend(sides)
            st.notes.append("fences")
            if primary:
                goals.append((rng.randrange(colours), 12 + int(d * 14)))
        elif mech == "timer":
            st.scatter("63", 1 + int(d * 2 * scale), range(1, 8))
            st.notes.append("egg timers")
            if primary:
                goals.append((rng.randrange(colours), 14 + int(d * 16)))
        elif mech == "chick":
            n = 1 + int(d * 2 * scale)
            # A chick's chain or ice is broken by special pieces alone: one level mostly.
            placed = st.scatter(lambda g: "7" + rng.choice(["c", "f"]) + ("1" if rng.random() < 0.75 else "2"),
                                n, range(1, 8))
            st.notes.append("chicks")
            if primary:
                goals.append((7, placed))

    # The warp takes a whole row and the moon its columns; lay them first so
    # the other pieces avoid them.
    order = sorted([(feature, True)] + [(m, False) for m in extras], key=lambda x: (x[0] != "warp", x[0] != "moon"))
    for mech, primary in order:
        apply(mech, primary)
    if number >= INTRO["twogoals"] and len(goals) == 1 and (number == INTRO["twogoals"] or rng.random() < 0.5 + d * 0.3):
        kinds = [k for k, _ in goals]
        candidates = [c for c in range(colours) if c not in kinds]
        goals.append((rng.choice(candidates), 8 + int(d * 10)))
    if number < INTRO["twogoals"]:
        goals = goals[:1]
    st.goals = goals[:2]
    return st, colours, moves, feature


def render(number):
    st, colours, moves, feature = build(number)
    out = ["// Stage %d: %s." % (number, ", ".join(dict.fromkeys(st.notes)) or "plain board"),
           "colors %d" % colours, "moves %d" % moves]
    out += ["goal %d x %d" % g for g in st.goals]
    out += ["", "board"]
    for r in range(9):
        out.append("  " + " ".join("%-4s" % st.cells[r * 9 + c] for c in range(9)).rstrip())
    tail = []
    if st.moon:
        tail.append("moon " + " ".join(str(g) for g in st.moon))
    for g in sorted(st.bars):
        tail.append("bar %d %s" % (g, " ".join(st.bars[g])))
    for a, b in st.warps:
        tail.append("warp %d to %d" % (a, b))
    if tail:
        out += [""] + tail
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "Resources", "levels"))
    parser.add_argument("--last", type=int, default=200)
    args = parser.parse_args()
    for number in range(FIRST_GENERATED, args.last + 1):
        with open(os.path.join(args.out, "s%04d.txt" % number), "w") as f:
            f.write(render(number))


if __name__ == "__main__":
    main()
