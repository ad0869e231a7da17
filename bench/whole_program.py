#!/usr/bin/env python3
"""Runs the real program on the synthetic BIOS image and reports frames per CPU-second and guest
cycles per frame, median of several runs, with the machine's load.

Three contents: the boot (the synthetic game's disc, from the reset vector through the game's
start-up, the first FRAMES frames), the match (the synthetic game's demonstration match: FRAMES
frames of its in-play frame loop, measured from the loop's first frame) and a test executable in
a loop (tests/system/programs/vblank_count.c: a vertical-blank event handler counting frames
while the program spins; FRAMES frames measured from the moment it reached its loop). Each runs
headless and unpaced; the boot and the loop also in a window on a private Xvfb display with the
software renderer, paced as a player sees it, where frames per second of wall time are reported
too (the boot then from frame FRAMES on, as the BIOS boot skip before the game runs unpaced).
Every case gives the CPU milliseconds per frame of each of the program's threads. The program is
driven through its debug port: frames, guest cycles and CPU times are read together at each poll.

Usage: whole_program.py [--program build/release/corvantis] [--frames N] [--runs R] [--cpu K]
(the window cases need Xvfb, which scripts/setup installs)
"""

import argparse
import json
import os
import re
import select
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


def thread_seconds(pid):
    """CPU seconds by thread name (threads of one name summed; a pool's numbered threads, such
    as llvmpipe-0 ... llvmpipe-14, count as one name ending in "-*")."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm", encoding="utf-8", errors="replace") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/stat", encoding="ascii") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # the thread ended meanwhile
        pool = re.fullmatch(r"(.*)-\d+", name)
        if pool:
            name = pool.group(1) + "-*"
        out[name] = out.get(name, 0.0) + (int(fields[11]) + int(fields[12])) / TICKS
    return out


class Display:
    """A private Xvfb: no TCP, a random cookie valid for whichever display number it picks."""

    def __init__(self, folder):
        self.auth = os.path.join(folder, "Xauthority")
        cookie = os.urandom(16)
        name = b"MIT-MAGIC-COOKIE-1"
        entry = b"\xff\xff" + b"\0\0" + b"\0\0" + len(name).to_bytes(2, "big") + name + \
            len(cookie).to_bytes(2, "big") + cookie
        fd = os.open(self.auth, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "wb") as f:
            f.write(entry)
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-auth", self.auth,
                                      "-screen", "0", "1280x1024x24", "-noreset"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        text = b""
        deadline = time.monotonic() + 30
        with os.fdopen(read_end, "rb", buffering=0) as f:
            while not text.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([f], [], [], 1)
                if ready:
                    piece = f.read(16)
                    if not piece:
                        break
                    text += piece
        if not text.strip().isdigit():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + text.strip().decode()

    def env(self):
        return {"DISPLAY": self.name, "XAUTHORITY": self.auth, "SDL_VIDEODRIVER": "x11"}

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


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


def one_run(program, folder, disc, case, frames, cpu, display=None):
    port = free_port()
    argv = [program, "--debug-port", str(port), "--disc", disc, "--memcard-dir", os.path.join(folder, "cards")]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if display:
        argv += ["--renderer", "software"]
        env.update(display.env())
    else:
        argv.insert(1, "--headless")
        env["SDL_VIDEODRIVER"] = "offscreen"
    # A window's presenter (Mesa's software GL threads) needs CPUs of its own: only headless runs
    # are held on one.
    pin = (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None and not display else None
    proc = subprocess.Popen(argv, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=pin)
    try:
        start = None
        deadline = time.monotonic() + START_SECONDS
        while start is None:
            if proc.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{case}: the program ended or did not start (status {proc.poll()})")
            from_start = case == "boot" and not display
            if from_start:
                start = (0, 0, 0.0) if ask(port, {"cmd": "ping", "id": 0}) else None
            elif case == "boot":
                # The BIOS boot skip before the game runs unpaced: in a window the boot is
                # measured from frame FRAMES on.
                now = sample(port, proc.pid)
                start = now if now and now[0] >= frames else None
            elif (match_reached if case == "match" else loop_reached)(port):
                start = sample(port, proc.pid)
            if start is not None:
                # The headless boot counts CPU time from the process's start, every other case
                # from the sample; frames per second count from the first frame reported.
                first = sample(port, proc.pid) if from_start else start
                start_wall = time.monotonic()
                start_threads = {} if from_start else thread_seconds(proc.pid)
            if start is None:
                time.sleep(POLL_SECONDS)
        deadline = time.monotonic() + RUN_SECONDS
        while True:
            now = sample(port, proc.pid)
            if now and now[0] >= start[0] + frames:
                wall, threads = time.monotonic() - start_wall, thread_seconds(proc.pid)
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
    per_thread = {n: (t - start_threads.get(n, 0.0)) * 1000 / done for n, t in threads.items()}
    return {"rate": done / seconds if seconds > 0 else float("inf"), "cycles": cycles / done,
            "fps": (now[0] - first[0]) / wall if first and wall > 0 else 0.0, "threads": per_thread}


def run_case(a, folder, case, windowed):
    disc = prepare(folder, case)
    if not windowed:
        return [one_run(a.program, folder, disc, case, a.frames, a.cpu) for _ in range(a.runs)]
    display = Display(folder)
    try:
        return [one_run(a.program, folder, disc, case, a.frames, a.cpu, display) for _ in range(a.runs)]
    finally:
        display.close()


def print_threads(runs):
    """Median CPU-ms per frame of each thread that used at least 0.05 ms a frame."""
    names = sorted({n for r in runs for n in r["threads"]})
    rows = []
    for n in names:
        ms = statistics.median(r["threads"].get(n, 0.0) for r in runs)
        if ms >= 0.05:
            rows.append((ms, n))
    for ms, n in sorted(rows, reverse=True):
        print(f"    {n:<16} {ms:7.2f}")


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", default=os.path.join(ROOT, "build", "release", "corvantis"))
    p.add_argument("--frames", type=int, default=600)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--cpu", type=int, default=None, help="hold every headless run on this CPU")
    a = p.parse_args(argv)
    if a.frames < 1 or a.runs < 1:
        p.error("frames and runs must be positive")
    a.program = os.path.abspath(a.program)
    if not os.access(a.program, os.X_OK):
        p.error(f"{a.program}: no such program")
    status = 0
    for case, windowed in (("boot", False), ("match", False), ("loop", False), ("boot", True), ("loop", True)):
        before = load()
        try:
            with tempfile.TemporaryDirectory(prefix="corv_bench_") as folder:
                runs = run_case(a, folder, case, windowed)
        except (RuntimeError, OSError, subprocess.SubprocessError) as e:
            print(f"whole_program: {e}", file=sys.stderr)
            status = 1
            continue
        rates = [r["rate"] for r in runs]
        per_frame = [r["cycles"] for r in runs]
        med = statistics.median(rates)
        spread = (max(rates) - min(rates)) / med * 100 if med else 0.0
        what = {"boot": "boot (synthetic game)", "match": "demonstration match (synthetic game), in-play loop",
                "loop": "vblank_count.c in its loop"}[case]
        if windowed:
            what += ", in a window (Xvfb, software renderer, paced)"
            what += f", frames {a.frames} to {2 * a.frames}" if case == "boot" else ""
        else:
            what += ", headless (unpaced)"
        print(f"whole program, {what}: {a.frames} frames, {a.runs} processes, load {before} before, {load()} after"
              + (f", held on CPU {a.cpu}" if a.cpu is not None and not windowed else ""))
        print(f"  frames per CPU-second: median {med:9.1f}  min {min(rates):9.1f}  max {max(rates):9.1f}"
              f"  spread {spread:5.1f} %  runs: {' '.join(f'{r:.1f}' for r in rates)}")
        print(f"  guest cycles per frame: median {statistics.median(per_frame):12.0f}")
        if windowed:
            fps = [r["fps"] for r in runs]
            print(f"  frames per second (wall): median {statistics.median(fps):7.2f}  min {min(fps):7.2f}"
                  f"  max {max(fps):7.2f}")
        print("  CPU-ms per frame by thread (median):")
        print_threads(runs)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
