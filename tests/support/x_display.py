"""An X server of a test's own, without a window manager, and the end of a program on it."""

import os
import shutil
import subprocess


def start_xvfb(screen):
    """Xvfb on a display number of its own choosing, so parallel runs never collide; the
    server and the display's name.

    No reset: by default Xvfb resets when its last client leaves and refuses the next one
    meanwhile, which a probe connecting just before the program would trigger."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        [shutil.which("Xvfb") or "Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number.isdigit():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def stop(program, server=None, grace=10):
    """Ends the program if it still runs, given `grace` seconds to go by itself, then the X
    server, where one is given: a server that outlives several programs is ended apart."""
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    if server is not None:
        server.terminate()
        server.wait()
