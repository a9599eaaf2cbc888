#!/usr/bin/python3
"""Start-up of the program against a bare Qt window of the same size, on the current X
display: interleaved runs through startup_probe, medians and ratios."""
import statistics
import subprocess
import sys


def measure(probe, program, runs):
    times, rss = [], []
    for _ in range(runs):
        out = subprocess.run([probe, program], check=True, capture_output=True, text=True)
        ms, kib = out.stdout.split()
        times.append(float(ms))
        rss.append(int(kib))
    return times, rss


def main():
    probe, bare, program = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    measure(probe, bare, 2)  # warm the file cache for both
    measure(probe, program, 2)
    bare_t, bare_m, prog_t, prog_m = [], [], [], []
    for _ in range(runs):  # interleaved, so drift on a shared machine hits both alike
        t, m = measure(probe, bare, 1)
        bare_t += t
        bare_m += m
        t, m = measure(probe, program, 1)
        prog_t += t
        prog_m += m
    bt, pt = statistics.median(bare_t), statistics.median(prog_t)
    bm, pm = statistics.median(bare_m), statistics.median(prog_m)
    print(f"start-up, {runs} interleaved runs each (median):")
    print(f"  bare window   first frame {bt:7.1f} ms   peak RSS {bm / 1024:6.1f} MiB")
    print(f"  array-loops   first frame {pt:7.1f} ms   peak RSS {pm / 1024:6.1f} MiB")
    print(f"  ratio         time {pt / bt:.2f}x (target <= 1.30)   memory {pm / bm:.2f}x "
          f"(target <= 1.25)")


if __name__ == "__main__":
    main()
