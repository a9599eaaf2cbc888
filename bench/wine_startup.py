#!/usr/bin/python3
"""Start-up of the Windows program under Wine against its floor, a bare window with the same
controls and texts (bench/windows/bare_window.cpp), and, where given, against another build of
the program: interleaved launches through startup_probe (the time to the first complete
frame, the CPU time the program's process had used by then, its peak resident memory), each
program in turn, in one warm prefix with one Wine server kept running, on an Xvfb of its own.
No screen reader listens, so the accessible objects are not asked for.

usage: wine_startup.py STARTUP_PROBE EXE_DIR [RUNS] [OTHER_ARRAY_LOOPS_EXE]"""
import os
import statistics
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "windows"))
import wine_session  # noqa: E402

TARGET_CPU = 1.15
TARGET_RSS = 1.05


def measure(probe, env, exe):
    out = subprocess.run([probe, wine_session.wine_binary(), str(exe)], env=env, check=True,
                         capture_output=True, text=True, timeout=120)
    ms, kib, cpu = out.stdout.split()
    return float(ms), float(cpu), int(kib) / 1024


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    probe, exe_dir = sys.argv[1], Path(sys.argv[2]).resolve()
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    programs = [("bare window", exe_dir / "bare_window_win.exe"),
                ("array-loops", exe_dir / "array-loops.exe")]
    if len(sys.argv) > 4:
        programs.append(("other build", Path(sys.argv[4]).resolve()))
    wine_session.ARCH = wine_session.program_arch(exe_dir)
    prefix = exe_dir / "wineprefix-bench"
    if not (prefix / "system.reg").exists():
        wine_session.prepare(prefix)
    server = "/usr/lib/wine/wineserver" if os.access("/usr/lib/wine/wineserver", os.X_OK) \
        else "wineserver"
    with wine_session.Display() as display:
        env = wine_session.environment(prefix, display.name)
        subprocess.run([server, "-p"], env=env, check=True)
        try:
            for _, exe in programs:  # a warm Wine and file cache for all
                measure(probe, env, exe)
                measure(probe, env, exe)
            figures = {name: [] for name, _ in programs}
            for _ in range(runs):  # interleaved, so drift on a shared machine hits all alike
                for name, exe in programs:
                    figures[name].append(measure(probe, env, exe))
        finally:
            wine_session.stop_server(prefix)
    medians = {name: [statistics.median(column) for column in zip(*rows)]
               for name, rows in figures.items()}
    print(f"start-up under Wine, {runs} interleaved launches each (median; range of CPU):")
    for name, (ms, cpu, rss) in medians.items():
        cpus = [row[1] for row in figures[name]]
        print(f"  {name:12} first frame {ms:7.1f} ms   CPU {cpu:6.1f} ms "
              f"({min(cpus):.1f}-{max(cpus):.1f})   peak RSS {rss:6.1f} MiB")
    floor = medians["bare window"]
    for name, (ms, cpu, rss) in medians.items():
        if name != "bare window":
            print(f"  {name} against the bare window: time {ms / floor[0]:.2f}x   "
                  f"CPU {cpu / floor[1]:.2f}x   memory {rss / floor[2]:.2f}x")
    print(f"  targets against the bare window: CPU <= {TARGET_CPU:.2f}x, "
          f"memory <= {TARGET_RSS:.2f}x")


if __name__ == "__main__":
    main()
