"""A desktop of its own with the real Orca screen reader listening, for end-to-end tests.

    with OrcaSession() as session:
        program = session.launch(["/path/to/program", "--flag"])
        session.focus_window("^" + re.escape(title) + "$")
        mark = session.mark()
        session.key("space")
        spoken = session.await_speech(mark, lambda lines: ...)

Everything lives in one private folder: an X display on a number of its own, a session
D-Bus, the AT-SPI bus, speech-dispatcher on a private socket with the espeak-ng module and
ALSA sending its sound to the null device, and Orca with a debug log of its own. What Orca
speaks is read from that log (the lines "SPEECH OUTPUT: '...'"). The program under test is
any command line, so the same session serves the window and a browser showing the web page.

On leaving, every process the session started, and everything those started in turn, is
ended with SIGKILL (Orca ignores SIGTERM and SIGINT) and the folder is removed.
"""

import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time

# Tells the processes of one session from everything else on the machine.
MARKER = "ARRAY_LOOPS_ORCA_SESSION"

# The text stands in quotes; the voice follows it.
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*\{.*\}\s*$")
INTERRUPT_LINE = "DEFAULT: Interrupting presentation"
# What Orca reads of a page by itself (Say All, on load by default) it logs piece by piece.
SAY_ALL_LINE = re.compile(r"WEB SAY ALL: \[[^]]*\] '(.*)' \(\d+-\d+, current: \d+\)\s*$")
# A live region's text that Orca drops because it equals the one before it.
DUPLICATE_LINE = "WEB: Event is believed to be duplicate message"

# Orca has its speech server, its scripts and its event listeners when it writes this line.
ORCA_READY = "ORCA: Starting registry"

# Reopens Orca's debug file line-buffered: Orca opens it block-buffered, which leaves it
# unreadable while Orca runs.
CUSTOMIZATIONS = """\
import orca.debug as _debug
if _debug.debugFile:
    _name = _debug.debugFile.name
    _debug.debugFile.flush()
    _debug.debugFile = open(_name, "a", buffering=1, encoding="utf-8")
"""

SANITIZER_OPTIONS = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")

# ALSA's default device swallows every sample.
ASOUNDRC = "pcm.!default { type null }\n"


class SessionError(RuntimeError):
    pass


def _await(check, seconds, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(step)
    return check()


def _descendants_and_marked(roots, token):
    """Every process below the roots, and every process that carries the session's marker."""
    children = {}
    found = set()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        pid = int(entry)
        try:
            with open("/proc/%d/stat" % pid, "rb") as f:
                stat = f.read().decode("utf-8", "replace")
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
            children.setdefault(ppid, []).append(pid)
            with open("/proc/%d/environ" % pid, "rb") as f:
                if (MARKER + "=" + token).encode() in f.read().split(b"\0"):
                    found.add(pid)
        except (OSError, ValueError):
            continue
    todo = list(roots) + list(found)
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            if child not in found:
                found.add(child)
                todo.append(child)
    found.update(roots)
    found.discard(os.getpid())
    return found


class OrcaSession:
    def __init__(self, keep_folder=None, screen="1280x1024", settings=None):
        # ORCA_SESSION_KEEP=1 keeps the folder, Orca's log with it, for a look afterwards.
        if keep_folder is None:
            keep_folder = os.environ.get("ORCA_SESSION_KEEP") == "1"
        self.keep_folder = keep_folder
        self.folder = tempfile.mkdtemp(prefix="orca-session-")
        self.token = "%d-%d" % (os.getpid(), random.randrange(1 << 30))
        self.processes = []
        self.log_path = os.path.join(self.folder, "orca.log")
        self.env = None
        self.display = None
        self.screen = screen
        # Orca's settings that differ from its defaults: {name: value}.
        self.settings = dict(settings or {})

    # --- start and stop -------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _path(self, *parts):
        return os.path.join(self.folder, *parts)

    def _spawn(self, argv, log, env=None, pipe_stdout=False):
        """Starts a process in a session of its own, its output going to the log file."""
        with open(self._path(log), "ab") as out:
            process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE if pipe_stdout else out,
                                       stderr=out, start_new_session=True)
        self.processes.append(process)
        return process

    def _start(self):
        for tool in ("Xvfb", "dbus-daemon", "speech-dispatcher", "orca", "xdotool"):
            if shutil.which(tool) is None:
                raise SessionError("%s is missing (see scripts/debian-packages.txt)" % tool)
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            raise SessionError("%s is missing (see scripts/debian-packages.txt)" % launcher)

        home = self._path("home")
        runtime = self._path("run")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write(ASOUNDRC)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "TMPDIR": self.folder,
            # Orca's own words (role names, "unavailable") in English, whatever the machine.
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            MARKER: self.token,
        }
        self.env = env
        self._start_display()
        self._start_session_bus()
        self._spawn([launcher, "--launch-immediately"], "a11y-bus.log")
        if not _await(lambda: self._bus_has("org.a11y.Bus"), 10):
            raise SessionError("the accessibility bus did not start")
        self._start_speech()
        self._start_orca()

    def _start_display(self):
        for _ in range(8):
            number = 1000 + random.randrange(29000)
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            # -noreset: a server resets when its last client leaves, and refuses clients meanwhile.
            server = self._spawn(["Xvfb", ":%d" % number, "-screen", "0", self.screen + "x24",
                                  "-nolisten", "tcp", "-noreset"], "xvfb.log")
            display = ":%d" % number
            probe = dict(self.env, DISPLAY=display)
            ok = _await(lambda: server.poll() is None and subprocess.run(
                ["xdpyinfo"], env=probe, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0, 10, 0.1)
            if ok:
                self.display = display
                self.env["DISPLAY"] = display
                return
            self._kill([server.pid])
        raise SessionError("Xvfb did not start")

    def _start_session_bus(self):
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--print-address=1"], "session-bus.log", pipe_stdout=True)
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not address:
            raise SessionError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _bus_has(self, name):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        return "boolean true" in result.stdout

    def _start_speech(self):
        conf = self._path("speechd")
        shutil.copytree("/etc/speech-dispatcher", conf, symlinks=False)
        with open(os.path.join(conf, "speechd.conf"), "a") as f:
            f.write('\nAudioOutputMethod "alsa"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n')
        socket = self._path("speechd.sock")
        os.makedirs(self._path("speechd-log"))
        self._spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                     "--communication-method", "unix_socket", "--socket-path", socket,
                     "--config-dir", conf, "--log-dir", self._path("speechd-log"),
                     "--pid-file", self._path("speechd.pid")], "speechd.log")
        if not _await(lambda: os.path.exists(socket), 10):
            raise SessionError("speech-dispatcher did not open its socket")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket

    def _start_orca(self):
        prefs = self._path("orca-prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(CUSTOMIZATIONS)
            if self.settings:
                f.write("import orca.settings as _settings\n")
            for name, value in sorted(self.settings.items()):
                f.write("_settings.%s = %r\n" % (name, value))
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                capture_output=True, text=True,
                                stdin=subprocess.DEVNULL).stdout.split()
        if others:
            # Orca refuses to start beside another Orca of the same user.
            raise SessionError("another Orca of this user is running (pid %s)" % " ".join(others))
        self.orca = self._spawn(["orca", "-u", prefs, "--debug-file=" + self.log_path],
                                "orca.out")
        if not _await(lambda: ORCA_READY in self.log_text() or self.orca.poll() is not None, 30):
            raise SessionError("Orca did not get ready")
        if self.orca.poll() is not None:
            raise SessionError("Orca ended with %d at start-up" % self.orca.returncode)
        # Orca logs what it would say even without a speech server; this line is its
        # speech server taking it.
        if not _await(lambda: "SPEECH DISPATCHER: Speaking" in self.log_text(), 10):
            raise SessionError("Orca does not reach speech-dispatcher")
        # The registry then hands Orca the applications that are there, Orca itself first,
        # and Orca's event loop takes them.
        if not _await(lambda: "EVENT MANAGER: " in self.log_text().split(ORCA_READY, 1)[-1], 30):
            raise SessionError("Orca's event loop took no event")

    def _kill(self, pids):
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass

    def close(self):
        """Ends everything the session started, by process id, with SIGKILL."""
        roots = [p.pid for p in self.processes]
        for _ in range(3):
            pids = _descendants_and_marked(roots, self.token)
            if not pids:
                break
            self._kill(pids)
            for process in self.processes:
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    pass
            time.sleep(0.1)
            roots = []
        left = _descendants_and_marked([], self.token)
        if left:
            raise SessionError("processes of the session survived: %s" % sorted(left))
        if self.keep_folder:
            print("info the session's folder is kept: %s" % self.folder, flush=True)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    # --- the program under test -----------------------------------------------------------

    def launch(self, argv, env=None):
        """Starts the program under test on the session's display and buses; the options of
        the sanitizers, if any are set, reach it too."""
        own = {name: os.environ[name] for name in SANITIZER_OPTIONS if name in os.environ}
        return self._spawn(list(argv), "program.log", env=dict(self.env, **own, **(env or {})))

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, check=True,
                              capture_output=True, text=True, stdin=subprocess.DEVNULL).stdout

    def focus_window(self, name_pattern, seconds=20):
        """Gives the input focus to the visible window whose name matches the regular
        expression (there is no window manager to do it)."""
        found = []

        def search():
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                     name_pattern], env=self.env, capture_output=True,
                                    text=True, stdin=subprocess.DEVNULL)
            found[:] = result.stdout.split()
            return bool(found)

        if not _await(search, seconds, 0.2):
            raise SessionError("no visible window whose name matches %r" % name_pattern)
        self.xdotool("windowfocus", "--sync", found[0])
        return found[0]

    def key(self, *names):
        self.xdotool("key", *names)

    # --- what Orca said -------------------------------------------------------------------

    def log_text(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def mark(self):
        """A point in Orca's log; what is spoken after it is read with spoken_since()."""
        return len(self.log_lines())

    def log_lines(self):
        return self.log_text().split("\n")

    def events_since(self, mark):
        """('speech', text) for every utterance, ('read', text) for every piece of a Say All,
        ('interrupt', '') for every time Orca cut its speech short and ('duplicate', '') for
        every live region text it dropped as a repeat, in order, since the mark."""
        events = []
        for line in self.log_lines()[mark:]:
            match = SPEECH_LINE.search(line)
            read = SAY_ALL_LINE.search(line)
            if match:
                events.append(("speech", match.group(1)))
            elif read:
                events.append(("read", read.group(1)))
            elif INTERRUPT_LINE in line:
                events.append(("interrupt", ""))
            elif DUPLICATE_LINE in line:
                events.append(("duplicate", ""))
        return events

    def spoken_since(self, mark):
        return [text for kind, text in self.events_since(mark) if kind == "speech"]

    def await_speech(self, mark, done, seconds=10, settle=0.6):
        """Waits until done(utterances since the mark) holds, then until Orca has said nothing
        new for settle seconds, for what belongs to the same moment (on a busy machine the
        pieces of one reading come further apart), at most seconds longer; returns the
        utterances."""
        _await(lambda: done(self.spoken_since(mark)), seconds, 0.05)
        # How many utterances there were, and since when.
        heard = [len(self.spoken_since(mark)), time.monotonic()]

        def silent():
            count = len(self.spoken_since(mark))
            if count != heard[0]:
                heard[:] = [count, time.monotonic()]
            return time.monotonic() - heard[1] >= settle

        _await(silent, seconds, 0.05)
        return self.spoken_since(mark)


    def speech_timed(self, mark, seconds, step=0.05, until=None):
        """Watches Orca's log for the given seconds, or until until(what was heard) holds;
        returns (when Orca spoke it, text) for every utterance since the mark, the time on
        time.monotonic()'s clock as the log showed it, within a step."""
        heard = []
        deadline = time.monotonic() + seconds
        while True:
            now = time.monotonic()
            spoken = self.spoken_since(mark)
            heard.extend((now, text) for text in spoken[len(heard):])
            if now >= deadline or (until is not None and until(heard)):
                return heard
            time.sleep(step)
