#!/usr/bin/python3
"""Start-up of the Windows program under Wine against its floor, a bare window with the same
controls and texts (bench/windows/bare_window.cpp), and, where given, against another build of
the program: interleaved launches, each program in turn, in one warm prefix with one Wine
server kept running, on an Xvfb of its own. Each launch is measured at two moments: when its
window is first on the display, which is what a learner waits for, and once the program has
gone idle after showing it (its CPU time grows by less than 0.5 ms in 200 ms). At each: the
time since the launch, the CPU time of its process (all threads, from the scheduler's
nanosecond counts) and its peak resident memory (VmHWM). No screen reader listens, so the
accessible objects are not asked for.

usage: wine_startup.py EXE_DIR [RUNS] [OTHER_ARRAY_LOOPS_EXE]"""
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "windows"))
import wine_session  # noqa: E402

TARGET_CPU = 1.05
TARGET_RSS = 1.03
MOMENTS = ("window first shown", "idle after showing it")


def cpu_ms(pid):
    total = 0
    for task in Path("/proc/%d/task" % pid).iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError):
            pass
    return total / 1e6


def peak_mib(pid):
    for line in Path("/proc/%d/status" % pid).read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    return 0.0


def window_shown(display):
    tree = subprocess.run(["xwininfo", "-display", display, "-root", "-tree"],
                          capture_output=True, text=True).stdout
    return any(wine_session.TITLE in line and "x606+" in line for line in tree.splitlines())


def measure(env, display, exe):
    """(ms, CPU ms, peak MiB) when the window is first shown, and the same once idle."""
    start = time.monotonic()
    app = subprocess.Popen([wine_session.wine_binary(), str(exe)], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not window_shown(display):
            if app.poll() is not None or time.monotonic() - start > 120:
                sys.exit("%s showed no window" % exe)
        shown = ((time.monotonic() - start) * 1e3, cpu_ms(app.pid), peak_mib(app.pid))
        used = shown[1]
        while True:
            time.sleep(0.2)
            now = cpu_ms(app.pid)
            if now - used < 0.5:
                break
            used = now
        idle = ((time.monotonic() - start) * 1e3, used, peak_mib(app.pid))
        return shown, idle
    finally:
        app.kill()
        app.wait()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    exe_dir = Path(sys.argv[1]).resolve()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    programs = [("bare window", exe_dir / "bare_window_win.exe"),
                ("array-loops", exe_dir / "array-loops.exe")]
    if len(sys.argv) > 3:
        programs.append(("other build", Path(sys.argv[3]).resolve()))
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
                measure(env, display.name, exe)
                measure(env, display.name, exe)
            figures = {name: [] for name, _ in programs}
            for _ in range(runs):  # interleaved, so drift on a shared machine hits all alike
                for name, exe in programs:
                    figures[name].append(measure(env, display.name, exe))
        finally:
            wine_session.stop_server(prefix)
    print(f"start-up under Wine, {runs} interleaved launches each (median; range of CPU):")
    for which, moment in enumerate(MOMENTS):
        medians = {name: [statistics.median(launch[which][k] for launch in rows)
                          for k in range(3)] for name, rows in figures.items()}
        print(f" {moment}:")
        for name, (ms, cpu, rss) in medians.items():
            cpus = [launch[which][1] for launch in figures[name]]
            print(f"  {name:12} at {ms:7.1f} ms   CPU {cpu:6.1f} ms "
                  f"({min(cpus):.1f}-{max(cpus):.1f})   peak RSS {rss:6.1f} MiB")
        floor = medians["bare window"]
        for name, (ms, cpu, rss) in medians.items():
            if name != "bare window":
                print(f"  {name} against the bare window: time {ms / floor[0]:.2f}x   "
                      f"CPU {cpu / floor[1]:.2f}x   memory {rss / floor[2]:.2f}x")
    print(f" targets against the bare window: CPU <= {TARGET_CPU:.2f}x, "
          f"memory <= {TARGET_RSS:.2f}x")


if __name__ == "__main__":
    main()
