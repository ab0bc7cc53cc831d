#!/usr/bin/env python3
"""Kill test of the preference store: no value whose write had returned is lost to a kill -9, and no
outcome that writes several keys is ever stored in part.

Three kinds of round, each a child (`trackwright console` on one data directory) killed with SIGKILL,
then a fresh console that opens the store and reads it back:

  progress   the child sets "progress" to 1, 2, 3, ... and prints each number once its `prefs set` has
             returned; the store must open undamaged and hold at least the last number printed.
  daily      the child opens the menu and claims a daily reward; it is killed 0-30 ms after the claim
             begins ("DailyRewards: day 1 claimed" in its log). The claim, its 500 coins and the reward
             total must be stored all together or not at all.
  complete   the child loads level 1 and completes it; it is killed 0-30 ms after the completion begins
             ("selectedLevel_Prefs" in its log). The next level unlocked, the level's coins and the
             mileage must be stored all together or not at all.

The directory is kept from round to round, so later rounds also open a store left by a kill.

    scripts/kill_test.py [ROUNDS] [--mode progress|daily|complete|all] [--binary PATH] [--slow-writes MS]

`all` (the default) takes the three kinds in turn. On a fast disk a commit is over before a kill can reach
the child; --slow-writes (10 ms by default when strace is installed) holds every write of the store in the
outcome rounds so that the kills land inside the commits. Prints the figures and exits 1 on any loss, damage or
outcome stored in part.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LONG_AGO = "1000"  # a last daily claim in 1970: today's reward is claimable, and it is day 1


def console(binary, data, lines):
    out = subprocess.run([binary, "console", "--data-dir", data], input="".join(l + "\n" for l in lines),
                         capture_output=True, text=True, timeout=120).stdout.split("\n")
    return out


def read_keys(binary, data, reads):
    """Values of `prefs get` lines, one per read, as text."""
    return console(binary, data, [f"prefs get {r}" for r in reads])[:len(reads)]


class Child:
    """A console child fed `lines`; kills itself `delay` seconds after a log line holding `marker`."""

    def __init__(self, binary, data, lines, marker=None, delay=0.0, slow_writes_ms=0.0):
        command = ["stdbuf", "-oL", binary, "console", "--data-dir", data] + (["--verbose"] if marker else [])
        if slow_writes_ms > 0:
            # Each write of the store waits before it reaches the file, so that kills land inside commits
            # rather than between them (on a fast disk a commit is over before a kill can arrive).
            command = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64",
                       "-e", f"inject=pwrite64:delay_enter={int(slow_writes_ms * 1000)}"] + command
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE if marker else subprocess.DEVNULL,
                                     text=True, bufsize=1, start_new_session=True)
        self.acked = 0
        self.marked = False
        self.killed = threading.Event()
        threads = [threading.Thread(target=self._feed, args=(lines,), daemon=True),
                   threading.Thread(target=self._drain, daemon=True)]
        if marker:
            threads.append(threading.Thread(target=self._watch, args=(marker, delay), daemon=True))
        self.threads = threads
        for t in threads:
            t.start()

    def _feed(self, lines):
        try:
            self.proc.stdin.write("".join(l + "\n" for l in lines))
            self.proc.stdin.close()
        except (BrokenPipeError, ValueError):
            pass

    def _drain(self):
        for line in self.proc.stdout:
            line = line.strip()
            if line.isdigit():
                self.acked = int(line)

    def _watch(self, marker, delay):
        for line in self.proc.stderr:
            if marker in line and not self.marked:
                self.marked = True
                time.sleep(delay)
                self.kill()
        # Drained to the end, so the child never blocks on a full pipe.

    def kill(self):
        if not self.killed.is_set():
            self.killed.set()
            try:  # the whole group: the console, and its tracer when there is one
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def finish(self, timeout):
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            self.proc.wait()
        for t in self.threads:
            t.join(timeout=5)


class Figures:
    def __init__(self):
        self.rounds = {"progress": 0, "daily": 0, "complete": 0}
        self.lost = 0
        self.acked = 0
        self.no_ack = 0
        self.whole = {"daily": [0, 0], "complete": [0, 0]}  # [none stored, all stored]
        self.partial = {"daily": 0, "complete": 0}
        self.unmarked = 0


def progress_round(args, data, rng, fig, state):
    stored = state.setdefault("progress", max(int(read_keys(args.binary, data, ["int progress -1"])[0]), 0))
    first = stored + 1
    lines = [l for n in range(first, first + 20000) for l in (f"prefs set int progress {n}", f"echo {n}")]
    child = Child(args.binary, data, lines)
    time.sleep(rng.uniform(0.0, args.max_delay))
    child.kill()
    child.finish(30)
    after = int(read_keys(args.binary, data, ["int progress -1"])[0])
    if child.acked == 0:
        fig.no_ack += 1
    fig.acked += max(0, child.acked - first + 1)
    floor = child.acked if child.acked else stored
    if after < floor or after >= first + 20000:
        fig.lost += 1
        print(f"progress round: LOST: last acknowledged {child.acked}, stored {after}", flush=True)
    state["progress"] = max(after, 0)


def outcome_round(args, data, rng, fig, mode):
    coins = rng.randrange(0, 1_000_000)
    if mode == "daily":
        reward = rng.randrange(0, 1_000_000)
        setup = [f"prefs set string DailyRewards.lastClaim {LONG_AGO}", "prefs delete DailyRewards.lastDay",
                 f"prefs set int kTotalCoins {coins}", f"prefs set int MY_REWARD_KEY {reward}",
                 "load #1", "call ~DailyRewardsWindow:DailyRewardsWindow.claimButtonClick"]
        marker = "DailyRewards: day 1 claimed"
        reads = ["string DailyRewards.lastClaim", "int kTotalCoins -1", "int MY_REWARD_KEY -1"]
        before = [LONG_AGO, str(coins), str(reward)]
        # The day's amount comes from the scene; it is read back, not assumed.
        after_claim = lambda v: v[0] != LONG_AGO and v[1:] == [str(coins + 500),
                                                              str(reward + state_reward(args, data))]
    else:
        setup = ["prefs set int unlockLevel 1", "prefs set int Selected_level 1", "prefs set int Selected_Train 0",
                 f"prefs set int kTotalCoins {coins}", "prefs set int totalMillage_Train 999",
                 "load Level1", "call ~Gameplay_Script_Handler:Gameplay_Script_Handler.level_complete_dailoug"]
        marker = "selectedLevel_Prefs"
        reads = ["int unlockLevel -1", "int kTotalCoins -1", "int totalMillage_Train -1"]
        before = ["1", str(coins), "999"]
        after_claim = lambda v: v == ["2", str(coins + 10), "0"]
    child = Child(args.binary, data, setup + ["echo done"], marker, rng.uniform(0.0, args.outcome_delay),
                  args.slow_writes)
    child.finish(120)
    values = read_keys(args.binary, data, reads)
    if not child.marked:
        fig.unmarked += 1
        print(f"{mode} round: the child never began the outcome; stored {values}", flush=True)
    elif values == before:
        fig.whole[mode][0] += 1
    elif after_claim(values):
        fig.whole[mode][1] += 1
    else:
        fig.partial[mode] += 1
        print(f"{mode} round: STORED IN PART: before {before}, after {values}", flush=True)


_reward = {}


def state_reward(args, data):
    """The amount the scene's first day pays into "MY_REWARD_KEY" (read once from the menu scene)."""
    if "day1" not in _reward:
        _reward["day1"] = int(console(args.binary, data + "-probe",
                                      ["load #1", "get ~DailyRewardsWindow.rewards.0"])[0])
        shutil.rmtree(data + "-probe", ignore_errors=True)
    return _reward["day1"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("rounds", nargs="?", type=int, default=1000)
    parser.add_argument("--mode", choices=["progress", "daily", "complete", "all"], default="all")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/default/src/trackwright"))
    parser.add_argument("--max-delay", type=float, default=0.4, help="latest progress kill, s after the start")
    parser.add_argument("--outcome-delay", type=float, default=0.03,
                        help="latest outcome kill, s after the outcome began")
    parser.add_argument("--slow-writes", type=float, default=10.0 if shutil.which("strace") else 0.0,
                        metavar="MS", help="outcome rounds: hold each write of the store MS ms under strace, "
                                           "so that kills land inside commits (default 10 when strace is "
                                           "installed, else 0)")
    args = parser.parse_args()

    data = tempfile.mkdtemp(prefix="trackwright-kill-")
    rng = random.Random(int(os.environ.get("KILL_TEST_SEED", "12345")))
    modes = ["progress", "daily", "complete"] if args.mode == "all" else [args.mode]
    fig = Figures()
    state = {}
    started = time.time()
    try:
        for round_no in range(1, args.rounds + 1):
            mode = modes[(round_no - 1) % len(modes)]
            fig.rounds[mode] += 1
            if mode == "progress":
                progress_round(args, data, rng, fig, state)
            else:
                outcome_round(args, data, rng, fig, mode)
            if round_no % 100 == 0:
                print(f"{round_no} rounds, {fig.lost} lost, {sum(fig.partial.values())} stored in part",
                      flush=True)
        damaged = sum(1 for name in os.listdir(data) if ".damaged-" in name)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print(f"kill test: {args.rounds} kills in {time.time() - started:.0f} s, {damaged} stores found damaged")
    if fig.rounds["progress"]:
        print(f"  progress: {fig.rounds['progress']} kills, {fig.acked} acknowledged sets, {fig.no_ack} kills "
              f"before the first set returned, {fig.lost} rounds lost a value")
    for mode, what in (("daily", "daily claims"), ("complete", "level completions")):
        if fig.rounds[mode]:
            none, whole = fig.whole[mode]
            print(f"  {mode}: {fig.rounds[mode]} kills during {what}: {none} stored nothing, {whole} stored "
                  f"all, {fig.partial[mode]} stored in part")
    if fig.unmarked:
        print(f"  {fig.unmarked} children never began their outcome")
    return 1 if fig.lost or damaged or sum(fig.partial.values()) or fig.unmarked else 0


if __name__ == "__main__":
    sys.exit(main())
