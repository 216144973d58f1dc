#!/usr/bin/env python3
"""Prints every speed and memory goal next to its figure: met, MISSED, or not measured.

    goals.py BENCH_JSON FIGURES_TXT [MORE_FIGURES_TXT...]

BENCH_JSON is Google Benchmark's output, FIGURES_TXT the "name value unit" lines of
game_figures.py (and of bench/web_figures.mjs). A missed goal is reported, never hidden, and does not fail the run: the figures
are what the run is for.
"""
import json
import sys

# (figure, comparison, goal, unit, what it stands for)
GOALS = [
    ("logic_frame_p99", "<=", 60, "us", "logic cost of a gameplay frame headless, p99"),
    ("headless_speed", ">=", 800, "x", "headless speed against real time (wall clock, autoplay)"),
    ("window_frame_over_empty", "<=", 2.0, "x", "windowed gameplay frame against an empty frame"),
    ("window_frame_p99_over_median", "<=", 1.5, "x", "windowed gameplay frame, p99 over median"),
    ("window_longest_over_median", "<=", 2.5, "x",
     "longest frame of the whole windowed session over the gameplay median"),
    ("startup_game_over_bare", "<=", 1.3, "x", "start-up against a bare SDL window"),
    ("scene_switch_max_frame", "<=", 100, "ms", "longest frame of the menu-to-run switch"),
    ("window_peak_rss", "<=", 110, "MB", "peak memory in the window"),
    ("headless_peak_rss", "<=", 30, "MB", "peak memory headless"),
    ("headless_rss_growth", "<=", 1024, "KB", "memory growth over the long headless run"),
    ("write_p99_us", "<=", 1000, "us", "one committed settings write, p99"),
    # A phone on a mobile network (bench/web/phone_figures.mjs): first visit, cache empty, 4x
    # slower CPU, 915 x 412 at 2.625.
    ("web_phone_bytes_all", "<=", 3e6, "bytes", "bytes sent for the whole game"),
    ("web_phone_bytes_before_menu", "<=", 1.2e6, "bytes", "bytes sent before the menu can be tapped"),
    ("web_phone_slow4g_drawn_ms", "<=", 1000, "ms", "Slow 4G: the loading screen drawn"),
    ("web_phone_slow4g_menu_ms", "<=", 8000, "ms", "Slow 4G: the menu can be tapped"),
    ("web_phone_slow4g_run_ms", "<=", 12000, "ms", "Slow 4G: a run ready after a tap on Play"),
    ("web_phone_9mbit_menu_ms", "<=", 3500, "ms", "9 Mbit/s: the menu can be tapped"),
    ("web_phone_offline_menu_ms", "<=", 3000, "ms",
     "second visit offline: the menu can be tapped (-1: it failed)"),
    ("web_phone_run_frames_over_33ms", "<=", 0, "frames", "frames over 33 ms in 20 s of a run"),
]

# Figures printed beside the goals, without a verdict, for what a missed goal is measured against.
CONTEXT = [
    ("window_picture_screen_frame_median", "ms",
     "one opaque picture over the whole screen, then present: the least a frame that shows a "
     "picture on every pixel costs on this renderer"),
    ("window_frame_over_picture_screen", "x", "windowed gameplay frame against that frame"),
]


# Which run of bench/run gives each figure, by the figure's name, so that a figure that is not
# there points at the run that failed or was skipped (its error is above, on stderr). The first
# prefix that matches wins.
RUNS = [
    ("write_p", "the settings store benchmark of build-bench/bench"),
    ("logic_", "the headless game runs of bench/game_figures.py (quillmarsh --headless)"),
    ("headless_", "the headless game runs of bench/game_figures.py (quillmarsh --headless)"),
    ("window_peak_rss", "the windowed memory run of bench/game_figures.py (quillmarsh in Xvfb)"),
    ("window_max_objects", "the windowed memory run of bench/game_figures.py (quillmarsh in Xvfb)"),
    ("window_", "the windowed session of bench/game_figures.py (bench_window_session in Xvfb)"),
    ("scene_switch_", "the windowed session of bench/game_figures.py (bench_window_session in Xvfb)"),
    ("startup_", "the start-up runs of bench/game_figures.py (bench_bare_window and quillmarsh)"),
    ("web_phone_", "the phone runs of bench/web_figures.mjs (bench/web/phone_figures.mjs)"),
    ("web_", "the browser runs of bench/web_figures.mjs"),
]


def run_of(name):
    for prefix, run in RUNS:
        if name.startswith(prefix):
            return run
    return "no run known for it"


def figures_from(json_path, text_paths):
    found = {}
    with open(json_path) as f:
        for bench in json.load(f).get("benchmarks", []):
            for key, value in bench.items():
                if key.startswith("write_p") and isinstance(value, (int, float)):
                    found[key] = value
    for text_path in text_paths:
        with open(text_path) as f:
            for text in f:
                parts = text.split()
                if len(parts) == 3:
                    try:
                        found[parts[0]] = float(parts[1])
                    except ValueError:
                        pass
    return found


def main():
    found = figures_from(sys.argv[1], sys.argv[2:])
    for name, comparison, goal, unit, what in GOALS:
        if name not in found:
            print(f"goal {name} {comparison} {goal} {unit}: not measured ({what}); it comes from "
                  f"{run_of(name)}, which gave no such figure")
            continue
        value = found[name]
        met = value <= goal if comparison == "<=" else value >= goal
        if value < 0:  # a figure that could not be taken
            met = False
        verdict = "met" if met else "MISSED"
        print(f"goal {name} {comparison} {goal} {unit}: {value:.4g} {verdict} ({what})")
    for name, unit, what in CONTEXT:
        if name in found:
            print(f"beside the goals: {name} {found[name]:.4g} {unit} ({what})")


if __name__ == "__main__":
    main()
