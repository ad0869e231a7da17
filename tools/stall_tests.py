#!/usr/bin/env python3
"""Stops the test programs of a ctest run now and then, while the programs they start run on.

A system test that reads a passing state of the guest passes on an idle machine and fails when
its process is starved; stopping the test process (SIGSTOP, then SIGCONT) gives that starvation
on purpose. The stopped processes are ctest's own children (one test program per suite); what
they start (the program under test, an X server, a tool) is not stopped.

  stall_tests.py --parent PID --max SECONDS [--seed S]

Each test program, once seen, runs for a random time of up to SECONDS, is stopped for a random
time of up to SECONDS, and so on until it ends. The n-th test program seen draws its times from
a generator seeded with (seed, n), so a seed repeats the schedule of each program (which suite is
n-th depends on ctest's order). Ends when PID is gone, or on SIGTERM or SIGINT; every program it
stopped is continued first. A summary goes to stderr.
"""

import argparse
import os
import random
import signal
import sys
import time

TICK = 0.02  # seconds between looks at the process table


def children(parent):
    """The pids whose parent is parent (Linux's /proc: each thread's children list where the
    kernel keeps one, else a walk over every process)."""
    try:
        out = []
        for task in os.listdir(f"/proc/{parent}/task"):
            with open(f"/proc/{parent}/task/{task}/children") as f:
                out.extend(int(pid) for pid in f.read().split())
        return out
    except FileNotFoundError:
        pass
    except OSError:
        return []
    out = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name is in parentheses and may hold spaces: the fields follow the last ')'.
        fields = stat[stat.rfind(b")") + 2:].split()
        if len(fields) > 1 and int(fields[1]) == parent:
            out.append(int(name))
    return out


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


class Stalled:
    """One test program's schedule."""

    def __init__(self, pid, rng, bound, now):
        self.pid = pid
        self.rng = rng
        self.bound = bound
        self.stopped = False
        self.since = now
        self.until = now + rng.uniform(0, bound)
        self.stalls = 0
        self.stalled_time = 0.0

    def step(self, now):
        if now < self.until:
            return
        try:
            os.kill(self.pid, signal.SIGCONT if self.stopped else signal.SIGSTOP)
        except ProcessLookupError:
            return
        if self.stopped:
            self.stalled_time += now - self.since
        else:
            self.stalls += 1
        self.stopped = not self.stopped
        self.since = now
        self.until = now + self.rng.uniform(0, self.bound)

    def release(self, now):
        if self.stopped:
            try:
                os.kill(self.pid, signal.SIGCONT)
            except ProcessLookupError:
                pass
            self.stalled_time += now - self.since
            self.stopped = False


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--parent", type=int, required=True, help="pid of the ctest run")
    parser.add_argument("--max", type=float, required=True, help="longest stop and longest run between stops, seconds")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if args.max <= 0:
        parser.error("--max wants a time above 0")

    ending = []
    signal.signal(signal.SIGTERM, lambda *_: ending.append(1))
    signal.signal(signal.SIGINT, lambda *_: ending.append(1))

    seen = {}  # pid -> Stalled
    done = []
    try:
        while not ending and alive(args.parent):
            now = time.monotonic()
            for pid in children(args.parent):
                if pid not in seen:
                    rng = random.Random(f"{args.seed}:{len(seen) + len(done)}")
                    seen[pid] = Stalled(pid, rng, args.max, now)
            for pid in list(seen):
                s = seen[pid]
                if not alive(pid):
                    done.append(seen.pop(pid))
                    continue
                s.step(now)
            time.sleep(TICK)
    finally:
        now = time.monotonic()
        for s in seen.values():
            s.release(now)
        done.extend(seen.values())
    stalls = sum(s.stalls for s in done)
    stalled = sum(s.stalled_time for s in done)
    print(f"stall_tests: seed {args.seed}, stops of up to {args.max:g} s: {stalls} stops of {len(done)} test "
          f"programs, {stalled:.0f} s stopped in all", file=sys.stderr)


if __name__ == "__main__":
    main()
