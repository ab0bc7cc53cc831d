#!/usr/bin/env python3
"""Kill test of the preference store: no value whose write had returned is lost to a kill -9.

A child (`trackwright console` on one data directory) sets "progress" to 1, 2, 3, ... and prints each
number once its `prefs set` has returned. The child is killed with SIGKILL at a random moment (while it
starts, opens the store or writes); then a fresh console opens the store and reads "progress". Every
round must find the store opening without damage and holding at least the last number the child printed
(and no more than the last one it was sent). The directory is kept from round to round, so later rounds
also open a store left by a kill.

    scripts/kill_test.py [ROUNDS] [--binary PATH]      (default 1000 rounds, build/default/src/trackwright)

Prints the figures and exits 1 on any loss.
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


def read_progress(binary, data):
    out = subprocess.run([binary, "console", "--data-dir", data], input="prefs get int progress -1\n",
                         capture_output=True, text=True, timeout=60).stdout.split("\n")
    return int(out[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("rounds", nargs="?", type=int, default=1000)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/default/src/trackwright"))
    parser.add_argument("--max-delay", type=float, default=0.4, help="latest kill, seconds after the start")
    args = parser.parse_args()

    data = tempfile.mkdtemp(prefix="trackwright-kill-")
    rng = random.Random(int(os.environ.get("KILL_TEST_SEED", "12345")))
    lost = 0
    acked_total = 0
    no_ack_rounds = 0
    started = time.time()
    try:
        stored = read_progress(args.binary, data)
        for round_no in range(1, args.rounds + 1):
            first = max(stored, 0) + 1
            lines = "".join(f"prefs set int progress {n}\necho {n}\n" for n in range(first, first + 20000))
            child = subprocess.Popen(["stdbuf", "-oL", args.binary, "console", "--data-dir", data],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)
            acked = [0]

            def feed():
                try:
                    child.stdin.write(lines)
                    child.stdin.close()
                except (BrokenPipeError, ValueError):
                    pass

            def drain():
                for line in child.stdout:
                    line = line.strip()
                    if line.isdigit():
                        acked[0] = int(line)

            feeder = threading.Thread(target=feed, daemon=True)
            reader = threading.Thread(target=drain, daemon=True)
            feeder.start()
            reader.start()
            time.sleep(rng.uniform(0.0, args.max_delay))
            child.send_signal(signal.SIGKILL)
            child.wait()
            reader.join()
            feeder.join(timeout=5)

            after = read_progress(args.binary, data)
            last_ack = acked[0]
            if last_ack == 0:
                no_ack_rounds += 1
            acked_total += max(0, last_ack - first + 1)
            floor = last_ack if last_ack else stored
            if after < floor or after >= first + 20000:
                lost += 1
                print(f"round {round_no}: LOST: last acknowledged {last_ack}, stored {after}", flush=True)
            stored = after
            if round_no % 100 == 0:
                print(f"{round_no} rounds, progress {stored}, {lost} lost", flush=True)
        damaged = sum(1 for name in os.listdir(data) if ".damaged-" in name)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print(f"kill test: {args.rounds} kills in {time.time() - started:.0f} s, {acked_total} acknowledged sets, "
          f"{no_ack_rounds} kills before the first set returned, {damaged} stores found damaged, "
          f"{lost} rounds lost a value")
    return 1 if lost or damaged else 0


if __name__ == "__main__":
    sys.exit(main())
