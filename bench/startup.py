#!/usr/bin/python3
"""Start-up of the program against two floors of the same size and style, on the current X
display: a bare window, and a window that registers the program's fonts and shows one
caption and one text box. Interleaved runs through startup_probe, medians and ratios.

usage: startup.py <startup_probe> <bare_window> <text_window> <array-loops> [runs]"""
import statistics
import subprocess
import sys

TARGET_CPU = 1.15  # against the text floor
TARGET_RSS = 1.05


def measure(probe, program):
    out = subprocess.run([probe, program], check=True, capture_output=True, text=True)
    ms, kib, cpu = out.stdout.split()
    return float(ms), float(cpu), int(kib) / 1024


def main():
    probe, bare, text, program = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 15
    programs = [("bare window", bare), ("text window", text), ("array-loops", program)]
    for _, exe in programs:  # warm the file cache for all
        measure(probe, exe)
        measure(probe, exe)
    figures = {name: [] for name, _ in programs}
    for _ in range(runs):  # interleaved, so drift on a shared machine hits all alike
        for name, exe in programs:
            figures[name].append(measure(probe, exe))
    medians = {name: [statistics.median(column) for column in zip(*rows)]
               for name, rows in figures.items()}
    print(f"start-up, {runs} interleaved runs each (median):")
    for name, (ms, cpu, rss) in medians.items():
        print(f"  {name:13} first frame {ms:7.1f} ms   CPU {cpu:6.1f} ms   peak RSS {rss:6.1f} MiB")
    ms, cpu, rss = medians["array-loops"]
    for floor in ("bare window", "text window"):
        fms, fcpu, frss = medians[floor]
        print(f"  against the {floor}: time {ms / fms:.2f}x   CPU {cpu / fcpu:.2f}x   "
              f"memory {rss / frss:.2f}x")
    print(f"  targets against the text window: CPU <= {TARGET_CPU:.2f}x, "
          f"memory <= {TARGET_RSS:.2f}x")


if __name__ == "__main__":
    main()
