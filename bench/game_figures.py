#!/usr/bin/env python3
"""Whole-game figures for bench/run, one "name value unit" line each on stdout.

Runs the real game binary headless (logic frame cost, speed, memory over a long autoplayed run),
and, when a display is there (bench/run starts one with xvfb-run), the windowed figures: a timed
session of the real game against empty frames in the same process, the game's peak memory in
the window, and start-up against a bare SDL program, both stamped at their first presented frame
by the same preloaded probe.

    game_figures.py BUILD_DIR [--quick]

Full runs: logic over 10 game minutes, speed over 30, memory growth from minute 5 to minute 30,
60 s of timed windowed play, the window's peak memory over 3600 frames (several runs, so every
world's art is loaded). --quick: 2 minutes, speed over 5, growth from minute 1 to minute 5, 8 s of
play, 600 frames for the window's memory (a lower peak: fewer worlds seen).
"""
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FPS = 60  # the headless frame time is 1/60 s


def line(name, value, unit):
    print(f"{name} {value:.6g} {unit}", flush=True)


def note(text):
    print(f"game_figures: {text}", file=sys.stderr, flush=True)


def stats_of(output):
    for text in reversed(output.splitlines()):
        if text.startswith("{") and "frame_us" in text:
            return json.loads(text)
    raise SystemExit("game_figures: the game printed no --stats line")


def run_game(binary, args, scratch, env=None):
    """Runs the game to the end; returns (stats, wall seconds, cpu seconds)."""
    data = tempfile.mkdtemp(dir=scratch)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    began = time.monotonic()
    done = subprocess.run([binary, "--data-dir", data, "--stats", "--log", os.path.join(data, "log")]
                          + args, capture_output=True, text=True, env=env, check=False)
    wall = time.monotonic() - began
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        raise SystemExit(f"game_figures: {' '.join(args)} failed ({done.returncode}): "
                         f"{done.stderr[-2000:]}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return stats_of(done.stdout), wall, cpu


def headless(binary, scratch, quick):
    base = ["--headless", "--scene", "gameplay", "--autoplay", "--seed", "1"]
    minutes = 2 if quick else 10
    stats, wall, cpu = run_game(binary, base + ["--frames", str(minutes * 60 * FPS)], scratch)
    line("logic_frame_p50", stats["frame_us"]["p50"], "us")
    line("logic_frame_p99", stats["frame_us"]["p99"], "us")
    line("logic_frame_max", stats["frame_us"]["max"], "us")

    first, last = (1, 5) if quick else (5, 30)
    stats, wall, cpu = run_game(binary, base + ["--frames", str(last * 60 * FPS)], scratch)
    # Over the long run. Wall time counts whatever else the machine is doing; CPU time shows the
    # game's own cost.
    line("headless_speed", last * 60 / wall, "x_real_time")
    line("headless_speed_cpu", last * 60 / max(cpu, 1e-9), "x_real_time")
    rss, objects = stats["rss_kb"], stats["objects"]
    if stats["sample_every"] != 60 * FPS or len(rss) < last:
        raise SystemExit("game_figures: the game gave no per-minute samples")
    line("headless_peak_rss", stats["peak_rss_kb"] / 1024, "MB")
    line("headless_max_objects", stats["max_objects"], "objects")
    line("headless_rss_growth", rss[last - 1] - rss[first - 1], "KB")
    line("headless_objects_growth", objects[last - 1] - objects[first - 1], "objects")
    note(f"memory growth measured from game minute {first} to {last}; "
         f"rss_kb per minute {rss}; objects per minute {objects}")


def window_session(build, quick):
    seconds = "8" if quick else "60"
    # bench/run --long-frames MS: each slow frame of the session, with what it did, on stderr.
    long_frames = os.environ.get("QM_LONG_FRAMES")
    extra = ["--long-frames", long_frames] if long_frames else []
    done = subprocess.run([os.path.join(build, "bench_window_session"), "--seconds", seconds,
                           "--size", "1920x1080"] + extra, capture_output=True, text=True,
                          check=False)
    if done.returncode != 0:
        raise SystemExit(f"game_figures: bench_window_session failed: {done.stderr[-2000:]}")
    if long_frames:
        sys.stderr.write(done.stderr)
    sys.stdout.write(done.stdout)
    sys.stdout.flush()


def window_memory(binary, scratch, quick):
    with tempfile.NamedTemporaryFile("w", dir=scratch, suffix=".txt", delete=False) as script:
        # Window frames take real time, so when the menu is up is not known in advance: Play is
        # tapped every 100 frames while it shows (tap_if_shown does nothing while it does not). A
        # splash frame takes about a millisecond, so even the quick run needs enough frames to
        # outlast the splash's two seconds and the menu's entrance.
        script.writelines(f"{frame} tap_if_shown PlayBtn\n" for frame in range(100, 3000, 100))
    frames = 3000 if quick else 3600
    stats, _, _ = run_game(binary, ["--autoplay", "--screen", "1920x1080", "--seed", "1",
                                    "--frames", str(frames), "--input", script.name], scratch)
    if stats["max_objects"] < 150:
        raise SystemExit("game_figures: the windowed game never reached the run "
                         f"({stats['max_objects']} objects at most)")
    line("window_peak_rss", stats["peak_rss_kb"] / 1024, "MB")
    line("window_max_objects", stats["max_objects"], "objects")


def first_present_ms(command, probe, scratch):
    stamp = os.path.join(scratch, "first_present")
    if os.path.exists(stamp):
        os.remove(stamp)
    env = dict(os.environ, LD_PRELOAD=probe, QM_FIRST_PRESENT_FILE=stamp)
    began = time.monotonic_ns()
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=False, timeout=120)
    if not os.path.exists(stamp):
        raise SystemExit(f"game_figures: {command[0]} presented no frame")
    with open(stamp) as f:
        return (int(f.read()) - began) / 1e6


def startup(build, binary, scratch, quick):
    probe = os.path.join(build, "libfirst_present_probe.so")
    bare = [os.path.join(build, "bench_bare_window"), "--size", "1280x720"]
    data = tempfile.mkdtemp(dir=scratch)
    game = [binary, "--data-dir", data]  # the default window (1280x720) on the splash
    # Warm the file cache for both, then alternate so that both see the same machine.
    first_present_ms(bare, probe, scratch)
    first_present_ms(game, probe, scratch)
    bare_ms, game_ms = [], []
    for _ in range(5 if quick else 11):
        bare_ms.append(first_present_ms(bare, probe, scratch))
        game_ms.append(first_present_ms(game, probe, scratch))
    b, g = statistics.median(bare_ms), statistics.median(game_ms)
    line("startup_bare_window", b, "ms")
    line("startup_game", g, "ms")
    line("startup_game_over_bare", g / b, "ratio")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    build = sys.argv[1]
    quick = "--quick" in sys.argv[2:]
    binary = os.path.join(build, "quillmarsh")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    scratch = tempfile.mkdtemp(prefix="qm-bench-game-")
    runs = [("the headless game runs", lambda: headless(binary, scratch, quick))]
    if os.environ.get("DISPLAY"):
        runs += [
            ("the windowed session (bench_window_session)", lambda: window_session(build, quick)),
            ("the windowed memory run", lambda: window_memory(binary, scratch, quick)),
            ("the start-up runs", lambda: startup(build, binary, scratch, quick)),
        ]
    else:
        note("no display: the window figures are skipped (bench/run runs this under xvfb-run)")
    # A run that fails costs only its own figures: the others are still taken, and the failures
    # are named again at the end, which exits non-zero.
    failed = []
    try:
        for name, run in runs:
            try:
                run()
            except SystemExit as failure:
                note(f"{name} failed, so its figures are missing: {failure}")
                failed.append(name)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failed:
        raise SystemExit(f"game_figures: failed: {'; '.join(failed)}")


if __name__ == "__main__":
    main()
