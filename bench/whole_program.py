#!/usr/bin/env python3
"""Runs the real program headless (unpaced) on the synthetic BIOS image and reports frames per
CPU-second and guest cycles per frame, median of several runs, with the machine's load.

Three cases: the boot (the synthetic game's disc, from the reset vector through the game's
start-up, the first FRAMES frames), the match (the synthetic game's demonstration match: FRAMES
frames of its in-play frame loop, measured from the loop's first frame) and a test executable
in a loop (tests/system/programs/vblank_count.c: a vertical-blank event handler counting frames
while the program spins; FRAMES frames measured from the moment it reached its loop). The program is driven through its debug
port: frames, guest cycles and the process's CPU time are read together at each poll.

Usage: whole_program.py [--program build/release/corvantis] [--frames N] [--runs R] [--cpu K]
"""

import argparse
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

from repeat_runs import load

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS = os.path.join(ROOT, "tools")
PROGRAMS = os.path.join(ROOT, "tests", "system", "programs")
RESULT = 0x80180000
RESULT_DONE = 0x600DF00D
REPLAY_FRAME = 0x8007BDB8   # the in-play loop's replay frame counter (the match case)
START_SECONDS = 120
RUN_SECONDS = 600
POLL_SECONDS = 0.02
TICKS = os.sysconf("SC_CLK_TCK")


def tool(argv):
    out = subprocess.run([sys.executable] + argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    if out.returncode != 0:
        raise RuntimeError(f"{os.path.basename(argv[0])} failed:\n{out.stdout.decode(errors='replace')}")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def ask(port, request):
    """One request line; the reply parsed, or None without a server."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
            s.sendall((json.dumps(request) + "\n").encode())
            reply = b""
            while True:
                piece = s.recv(65536)
                if not piece:
                    break
                reply += piece
    except OSError:
        return None
    try:
        return json.loads(reply)
    except ValueError:
        return None


def cpu_seconds(pid):
    """User and system time of the process, all its threads, in seconds."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def write_description(folder, exe):
    with open(os.path.join(folder, "game.toml"), "w", encoding="ascii") as f:
        f.write('[game]\nname = "Benchmark"\nid = "GAME.EXE"\nexe = "' + exe + '"\nload_address = "0x80010000"\n'
                'entry_pc = "80010000"\ntext_size = "0x800"\nstack_base = "0x801FFF00"\n'
                '[runtime]\nfast_boot = true\n[recompiler]\nseeds = "seeds.toml"\n')


def prepare(folder, case):
    """The work folder of a case (BIOS image, disc, game description); the disc's path."""
    os.makedirs(os.path.join(folder, "bios"), exist_ok=True)
    os.makedirs(os.path.join(folder, "cards"), exist_ok=True)
    tool([os.path.join(TOOLS, "make_bios_image.py"), "--out", os.path.join(folder, "bios", "zozodira.bin")])
    if case in ("boot", "match"):
        screens = ["--screens", "demo"] if case == "match" else []
        tool([os.path.join(TOOLS, "make_game_disc.py"), "--out-dir", folder, "--formats", "iso", *screens])
        return os.path.join(folder, "game.iso")
    exe = os.path.join(folder, "vblank_count.exe")
    tool([os.path.join(TOOLS, "make_test_exe.py"), "--source", os.path.join(PROGRAMS, "vblank_count.c"), "--out", exe])
    write_description(folder, exe)
    tool([os.path.join(TOOLS, "make_test_disc.py"), "--out-dir", os.path.join(folder, "discs"), "--name", "loop",
          "--formats", "iso", "--file=GAME.EXE=" + exe,
          "--system-cnf=BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n"])
    return os.path.join(folder, "discs", "loop.iso")


def sample(port, pid):
    """(frames, guest cycles, CPU seconds), or None while the server does not answer."""
    j = ask(port, {"cmd": "freeze_check", "id": 1, "window": 1})
    if not j or "frame_count" not in j:
        return None
    return j["frame_count"], j["psx_cycle_count"], cpu_seconds(pid)


def loop_reached(port):
    j = ask(port, {"cmd": "mem_words", "id": 2, "addr": f"0x{RESULT:08X}", "count": 1})
    return bool(j and j.get("words")) and int(j["words"][0], 16) == RESULT_DONE


def match_reached(port):
    """The in-play loop has counted its first frame (the counter starts at 0 on its entry)."""
    j = ask(port, {"cmd": "mem_words", "id": 2, "addr": f"0x{REPLAY_FRAME:08X}", "count": 1})
    return bool(j and j.get("words")) and 1 <= int(j["words"][0], 16) < 100


def one_run(program, folder, disc, case, frames, cpu):
    port = free_port()
    argv = [program, "--headless", "--debug-port", str(port), "--disc", disc,
            "--memcard-dir", os.path.join(folder, "cards")]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    pin = (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None
    proc = subprocess.Popen(argv, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=pin)
    try:
        start = None
        deadline = time.monotonic() + START_SECONDS
        while start is None:
            if proc.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{case}: the program ended or did not start (status {proc.poll()})")
            if case == "boot":
                start = (0, 0, 0.0) if ask(port, {"cmd": "ping", "id": 0}) else None
            elif (match_reached if case == "match" else loop_reached)(port):
                start = sample(port, proc.pid)
            if start is None:
                time.sleep(POLL_SECONDS)
        deadline = time.monotonic() + RUN_SECONDS
        while True:
            now = sample(port, proc.pid)
            if now and now[0] >= start[0] + frames:
                break
            if proc.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{case}: {frames} frames not reached (status {proc.poll()})")
            time.sleep(POLL_SECONDS)
        ask(port, {"cmd": "quit", "id": 99})
        proc.wait(timeout=60)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    done, cycles, seconds = (now[i] - start[i] for i in range(3))
    return done / seconds if seconds > 0 else float("inf"), cycles / done


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", default=os.path.join(ROOT, "build", "release", "corvantis"))
    p.add_argument("--frames", type=int, default=600)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--cpu", type=int, default=None, help="hold every run on this CPU")
    a = p.parse_args(argv)
    if a.frames < 1 or a.runs < 1:
        p.error("frames and runs must be positive")
    a.program = os.path.abspath(a.program)
    if not os.access(a.program, os.X_OK):
        p.error(f"{a.program}: no such program")
    status = 0
    for case in ("boot", "match", "loop"):
        before = load()
        try:
            with tempfile.TemporaryDirectory(prefix="corv_bench_") as folder:
                disc = prepare(folder, case)
                runs = [one_run(a.program, folder, disc, case, a.frames, a.cpu) for _ in range(a.runs)]
        except (RuntimeError, OSError, subprocess.SubprocessError) as e:
            print(f"whole_program: {e}", file=sys.stderr)
            status = 1
            continue
        rates = [r[0] for r in runs]
        per_frame = [r[1] for r in runs]
        med = statistics.median(rates)
        spread = (max(rates) - min(rates)) / med * 100 if med else 0.0
        what = {"boot": "boot (synthetic game)", "match": "demonstration match (synthetic game), in-play loop",
                "loop": "vblank_count.c in its loop"}[case]
        print(f"whole program, {what}: {a.frames} frames, {a.runs} processes, load {before} before, {load()} after"
              + (f", held on CPU {a.cpu}" if a.cpu is not None else ""))
        print(f"  frames per CPU-second: median {med:9.1f}  min {min(rates):9.1f}  max {max(rates):9.1f}"
              f"  spread {spread:5.1f} %  runs: {' '.join(f'{r:.1f}' for r in rates)}")
        print(f"  guest cycles per frame: median {statistics.median(per_frame):12.0f}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
