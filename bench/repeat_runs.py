#!/usr/bin/env python3
"""Runs a benchmark program several times, each in a fresh process, and prints per benchmark
the median, lowest and highest rate and their spread, with the machine's load before and after.

The rate is the benchmark's `insns_per_cpu_s` counter when it has one, else its
`items_per_second` (both per CPU-second). With --cpu every run is held on that CPU, so runs
of two builds compare on the same core. Usage: repeat_runs.py [--runs N] [--cpu K] PROGRAM [ARGS...]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

RATE_COUNTERS = ("insns_per_cpu_s", "items_per_second")


def load():
    try:
        with open("/proc/loadavg", encoding="ascii") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "unknown"


def one_run(argv, cpu):
    pin = (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None
    out = subprocess.run(argv + ["--benchmark_format=json"], stdout=subprocess.PIPE, check=False, preexec_fn=pin)
    if out.returncode != 0:
        raise RuntimeError(f"{argv[0]} exited with status {out.returncode}")
    rates = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        # A benchmark that repeats itself reports its figure as the "best" aggregate.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "best":
            continue
        name = b.get("run_name", b["name"]) + (f" ({b['label']})" if b.get("label") else "")
        rate = next((b[c] for c in RATE_COUNTERS if c in b), None)
        agree = b.get("paths_agree")
        if rate is not None:
            rates[name] = (rate, agree)
    return rates


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--cpu", type=int, default=None, help="hold every run on this CPU")
    p.add_argument("program", nargs=argparse.REMAINDER)
    a = p.parse_args(argv)
    if not a.program or a.runs < 1:
        p.error("a program to run is required")
    before = load()
    runs = []
    try:
        for _ in range(a.runs):
            runs.append(one_run(a.program, a.cpu))
    except (RuntimeError, ValueError, KeyError, OSError) as e:
        print(f"repeat_runs: {e}", file=sys.stderr)
        return 1
    print(f"{os.path.basename(a.program[0])}: {a.runs} processes, load {before} before, {load()} after, "
          f"{os.cpu_count()} CPUs" + (f", held on CPU {a.cpu}" if a.cpu is not None else ""))
    status = 0
    for name in runs[0]:
        values = [r[name][0] for r in runs if name in r]
        agree = all(r[name][1] in (None, 1) for r in runs if name in r)
        med = statistics.median(values)
        spread = (max(values) - min(values)) / med * 100 if med else 0.0
        each = " ".join(f"{v / 1e6:.1f}" for v in values)
        print(f"  {name:<48} median {med / 1e6:8.2f} M/s  min {min(values) / 1e6:8.2f}  max {max(values) / 1e6:8.2f}"
              f"  spread {spread:5.1f} %  paths agree: {'yes' if agree else 'NO'}  runs: {each}")
        if not agree:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
