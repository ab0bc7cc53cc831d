#!/usr/bin/env python3
"""Two copies of the game save layouts of the same name at the same moment; none may be lost silently.

Two `trackwright console` children share one data directory, both in the track editor. Round after round
each lays its own layout (different parts), types the same new name ("race<N>") and, at one signal, both
press save. Every round must end with exactly one layout kept under the name, holding the parts of the
instance whose save was kept, with that instance's picture; the other instance must have been told,
with "a track with this name was just saved elsewhere" (or, when it came after the other save was
done, "A track named ... exists already").

    scripts/two_instance_saves.py [ROUNDS] [--binary PATH]      (default 200 rounds)

Prints the figures and exits 1 on a layout lost silently or a picture that is not its layout's.
"""
import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PALETTE = "/GameController/Canvas/PanelTrackPartChoice/PanelToDragSpritesList/"
NAME_FIELD = "/GameController/Canvas/TopBar/InputFieldTrackName"
SAVE = "/GameController/Canvas/TopBar/ButtonSaveRailTrack"
RACE_MESSAGE = "a track with this name was just saved elsewhere"
# What each instance lays: (palette entry, tile).
LAYOUTS = [[("railCurve_1", 31), ("railStraight_1", 32)], [("railCurve_3", 107), ("railEnd_1", 64)]]


class Editor:
    def __init__(self, binary, data, who):
        self.who = who
        self.proc = subprocess.Popen([binary, "console", "--data-dir", data], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, *lines):
        self.proc.stdin.write("".join(l + "\n" for l in lines))
        self.proc.stdin.flush()

    def until(self, marker):
        """The lines printed up to the echo of `marker`."""
        out = []
        while True:
            line = self.lines.get(timeout=120)
            if line is None:
                raise RuntimeError(f"instance {self.who} ended")
            if line == marker:
                return out
            out.append(line)

    def lay(self, name):
        lines = []
        for part, tile in LAYOUTS[self.who]:
            lines += [f'click "{PALETTE}{part}"', f'click "/StationPanel/base({tile})"']
        self.send(*lines, f'type {NAME_FIELD} "{name}"', "echo laid")
        self.until("laid")

    def save(self):
        self.send(f"click {SAVE}", "frames 2",
                  "call ~KXTrainGameController:KXTrainGameController.messageText", "echo saved")

    def saved(self):
        out = [l for l in self.until("saved") if l and not l.startswith("error:")]
        return out[-1] if out else ""


def expected_bytes(who):
    return "".join(f"base({tile})#{part}\n" for part, tile in sorted(LAYOUTS[who], key=lambda p: p[1]))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("rounds", nargs="?", type=int, default=200)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/default/src/trackwright"))
    args = parser.parse_args()

    data = tempfile.mkdtemp(prefix="trackwright-two-")
    tracks = os.path.join(data, "tracks")
    editors = [Editor(args.binary, data, who) for who in (0, 1)]
    kept = told_race = told_exists = lost = wrong_picture = both_kept = 0
    try:
        for e in editors:
            e.send("load createTrackScenePlayMode", "frames 3", "echo ready")
            e.until("ready")
        # Each instance's picture, saved alone once, is what its layouts must show.
        reference = []
        for e in editors:
            e.lay(f"reference{e.who}")
            e.save()
            e.saved()
            reference.append(read(os.path.join(tracks, f"RailAndRoad_reference{e.who}.png")))
        assert reference[0] != reference[1], "the two layouts must draw differently"

        for n in range(args.rounds):
            name = f"race{n}"
            for e in editors:
                e.lay(name)
            for e in editors:  # both at once: each is waiting on its input
                e.save()
            messages = [e.saved() for e in editors]
            winners = [who for who in (0, 1) if messages[who] == ""]
            for who in (0, 1):
                if messages[who] == RACE_MESSAGE:
                    told_race += 1
                elif messages[who] == f'A track named "{name}" exists already: choose another name':
                    told_exists += 1
                elif messages[who]:
                    print(f"round {n}: instance {who} said {messages[who]!r}", flush=True)
            layout = os.path.join(tracks, f"RailAndRoad_{name}")
            if len(winners) != 1:
                both_kept += len(winners) > 1
                lost += len(winners) > 1
                print(f"round {n}: {len(winners)} saves kept, messages {messages}", flush=True)
                continue
            kept += 1
            winner = winners[0]
            if not os.path.exists(layout) or read(layout).decode() != expected_bytes(winner):
                lost += 1
                print(f"round {n}: the kept layout is not instance {winner}'s", flush=True)
            picture = layout + ".png"
            if os.path.exists(picture) and read(picture) != reference[winner]:
                wrong_picture += 1
                print(f"round {n}: the picture is not instance {winner}'s layout", flush=True)
            elif not os.path.exists(picture):
                print(f"round {n}: no picture", flush=True)
            for e in editors:  # the refused instance still shows its layout; start each round afresh
                e.send("load createTrackScenePlayMode", "frames 2", "echo fresh")
                e.until("fresh")
            if (n + 1) % 50 == 0:
                print(f"{n + 1} rounds, {lost} lost, {wrong_picture} wrong pictures", flush=True)
        listed = sorted(f for f in os.listdir(tracks) if f.startswith("RailAndRoad_race") and
                        not f.endswith(".png"))
    finally:
        for e in editors:
            try:
                e.send("quit")
                e.proc.stdin.close()
            except (BrokenPipeError, ValueError):
                pass
            e.proc.wait(timeout=30)
        shutil.rmtree(data, ignore_errors=True)
    print(f"two instances, {args.rounds} rounds of one name saved by both at once: {kept} saves kept, "
          f"{told_race} refused with \"{RACE_MESSAGE}\", {told_exists} refused as existing already, "
          f"{lost} lost silently; {len(listed)} layouts listed, {wrong_picture} with a picture not their own")
    return 1 if lost or wrong_picture or both_kept else 0


if __name__ == "__main__":
    sys.exit(main())
