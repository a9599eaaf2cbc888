"""Headless Chromium through WebDriver, for the page's tests and benchmarks.

Browser() starts chromedriver in a process group of its own and Chromium with a fresh
profile in a private temporary folder; close() (or leaving the with-block) ends the whole
group and removes the folder, so nothing is left behind. read_state() reads in one call
what the learner sees: the listing's rows, the cells, the screen, the buttons and the live
region. The desktop window's own facts (colours, captions, words, the announcements of a
run) come from the desktop_facts program; the shared tables from tests/support.
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection
from selenium.webdriver.common.by import By

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(os.path.dirname(HERE), "support")
DEFAULT_PAGE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "build-web", "array-loops.html")

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
    "--disable-dev-shm-usage", "--mute-audio", "--lang=ru",
    "--font-render-hinting=none", "--force-device-scale-factor=1",
]

WINDOW = (1056, 606)
CELLS = ["z_i"] + ["za%d" % k for k in range(11)]
BUTTONS = ["bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"]
IDLE, MANUAL, AUTOMATIC = "10010", "01101", "00101"


def page_path():
    """The built page; its absence fails the test that asks, with the way to build it."""
    path = os.environ.get("ARRAY_LOOPS_WEB_PAGE") or DEFAULT_PAGE
    if not os.path.isfile(path):
        raise AssertionError(
            "the web page %s is missing: build it with `./dev.sh web` (or point "
            "ARRAY_LOOPS_WEB_PAGE at it) before running the browser tests" % path)
    return os.path.abspath(path)


def page_url():
    return "file://" + page_path()


def shared(name):
    with open(os.path.join(SUPPORT, name), encoding="utf-8") as f:
        return json.load(f)


_facts = None


def desktop_facts():
    """What the desktop window shows and says, printed by the desktop_facts program."""
    global _facts
    if _facts is None:
        exe = os.environ.get("ARRAY_LOOPS_DESKTOP_FACTS")
        if not exe or not os.access(exe, os.X_OK):
            raise AssertionError("ARRAY_LOOPS_DESKTOP_FACTS must name the built desktop_facts "
                                 "program (got %r); run the tests through ctest" % exe)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        out = subprocess.run([exe], check=True, capture_output=True, env=env,
                             stdin=subprocess.DEVNULL, timeout=60).stdout
        _facts = json.loads(out.decode("utf-8"))
    return _facts


def screenshot_folder():
    folder = os.environ.get("ARRAY_LOOPS_SCREENSHOTS") or os.path.join(os.getcwd(), "screenshots")
    os.makedirs(folder, exist_ok=True)
    return folder


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# Everything the learner sees, in one round trip.
_READ_STATE = """
const byId = id => document.getElementById(id);
const style = e => getComputedStyle(e);
const rows = Array.from(byId('CodePanel').children);
return {
  rows: rows.map(r => ({text: r.textContent, back: style(r).backgroundColor, ink: style(r).color})),
  numbers: Array.from(byId('NPanel').children).map(
      r => ({text: r.textContent, back: style(r).backgroundColor, ink: style(r).color})),
  cells: arguments[0].map(id => ({text: byId(id).textContent,
                                  back: style(byId(id)).backgroundColor,
                                  ink: style(byId(id)).color})),
  screen: byId('mOut').value,
  buttons: arguments[1].map(id => byId(id).disabled ? '0' : '1').join(''),
  announcer: byId('Announcer') ? byId('Announcer').textContent : null,
};
"""


class Browser:
    """One headless Chromium with one tab, its viewport set to the given CSS size."""

    def __init__(self, width=WINDOW[0], height=WINDOW[1], performance_log=False, extra_flags=()):
        self.folder = tempfile.mkdtemp(prefix="array-loops-chromium-")
        self.driver = None
        self.server = None
        try:
            self._start(width, height, performance_log, extra_flags)
        except BaseException:
            self.close()
            raise

    def _start(self, width, height, performance_log, extra_flags):
        home = os.path.join(self.folder, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), TMPDIR=self.folder)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        url = self._start_driver("chromedriver", [CHROMEDRIVER, "--allowed-ips=127.0.0.1"], env)

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in FLAGS + list(extra_flags):
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + os.path.join(self.folder, "profile"))
        options.add_argument("--window-size=%d,%d" % (width, height))
        if performance_log:
            options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
            options.add_experimental_option("perfLoggingPrefs", {"enableNetwork": True,
                                                                 "enablePage": False})
        connection = ChromiumRemoteConnection(url, vendor_prefix="goog", browser_name="chrome",
                                              ignore_proxy=True)
        self.driver = webdriver.Remote(command_executor=connection, options=options)
        self.driver.set_script_timeout(120)
        self.set_viewport(width, height)

    def _start_driver(self, name, command, env):
        """Starts a WebDriver server on a free local port, logging to the browser's folder,
        and waits until it says it is ready; returns its address."""
        port = _free_port()
        self.log_path = os.path.join(self.folder, name + ".log")
        with open(self.log_path, "wb") as log:
            self.server = subprocess.Popen(
                command + ["--port=%d" % port], stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, env=env, start_new_session=True)
        url = "http://127.0.0.1:%d" % port
        direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))  # no proxy
        deadline = time.monotonic() + 30
        while True:
            try:
                with direct.open(url + "/status", timeout=2) as reply:
                    if json.load(reply).get("value", {}).get("ready"):
                        return url
            except OSError:
                pass
            if self.server.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("%s did not start; its log: %s" % (name, self._log_tail()))
            time.sleep(0.05)

    def _log_tail(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return "(none)"

    def set_viewport(self, width, height, device_scale=1, mobile=False):
        """The viewport in CSS pixels, at the given device pixels per CSS pixel; mobile: as a
        phone's or a tablet's browser shows a page (its viewport tag, a layout viewport that
        widens to what overflows, touch instead of a mouse)."""
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": device_scale,
                  "mobile": mobile, "screenWidth": width, "screenHeight": height,
                  "screenOrientation": {"type": "portraitPrimary" if height >= width
                                        else "landscapePrimary",
                                        "angle": 0 if height >= width else 90}})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5})
        self.touch = mobile

    def cdp(self, command, params=None):
        reply = self.driver.execute("executeCdpCommand", {"cmd": command, "params": params or {}})
        return reply["value"]

    def close(self):
        if self.driver is not None:
            try:
                self.driver.quit()
            except Exception:  # the group is ended below either way
                pass
            self.driver = None
        if self.server is not None:
            # The driver's group holds the browser; the crash handlers run in sessions of
            # their own but name the profile folder on their command lines.
            group = self.server.pid
            deadline = time.monotonic() + 15
            signalled = None
            while True:
                left = self._processes(group)
                if not left or time.monotonic() > deadline:
                    break
                sig = signal.SIGTERM if time.monotonic() < deadline - 10 else signal.SIGKILL
                if sig != signalled:
                    for pid in left:
                        try:
                            os.kill(pid, sig)
                        except ProcessLookupError:
                            pass
                    signalled = sig
                if self.server.poll() is None:
                    try:
                        self.server.wait(timeout=0.1)
                    except subprocess.TimeoutExpired:
                        pass
                else:
                    time.sleep(0.1)
            self.server.wait()
            self.server = None
        shutil.rmtree(self.folder, ignore_errors=True)

    def _processes(self, group):
        """Live processes of the driver's group, or naming our folder on their command line."""
        found = []
        marker = self.folder.encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            pid = int(entry)
            try:
                with open("/proc/%d/stat" % pid, "rb") as f:
                    fields = f.read().rsplit(b")", 1)[1].split()
                if fields[0] == b"Z":
                    continue
                if int(fields[2]) == group:
                    found.append(pid)
                    continue
                with open("/proc/%d/cmdline" % pid, "rb") as f:
                    if marker in f.read():
                        found.append(pid)
            except (OSError, IndexError, ValueError):
                pass
        return found

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # The page.

    def open(self, url=None):
        """Loads the page afresh and waits until its core has set the idle window up."""
        self.driver.get(url or page_url())
        self.wait_until_ready()

    def wait_until_ready(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.driver.execute_script(
                    "return document.readyState === 'complete' && !!window.__arrayLoops"
                    " && window.__arrayLoops.ready !== false"
                    " && document.getElementById('CodePanel') !== null"
                    " && document.getElementById('CodePanel').children.length > 0"):
                return
            time.sleep(0.02)
        raise AssertionError("the page did not become ready (window.__arrayLoops.ready and "
                             "the listing rows) within %d s" % timeout)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def middle(self, element_id):
        """The middle of the element in the viewport, scrolled into view, after checking that
        nothing covers that point."""
        x, y, hit = self.driver.execute_script(
            "const e = document.getElementById(arguments[0]);"
            "e.scrollIntoView({block: 'nearest', inline: 'nearest'});"
            "const r = e.getBoundingClientRect();"
            "const x = r.left + r.width / 2, y = r.top + r.height / 2;"
            "const at = document.elementFromPoint(x, y);"
            "return [x, y, !!at && (at === e || e.contains(at))];", element_id)
        if not hit:
            raise AssertionError("#%s cannot be clicked: something covers its middle" % element_id)
        return x, y

    def click(self, element_id, times=1):
        """Real left-button clicks at the middle of the element, through the browser's own
        input pipeline, after checking that nothing covers that point."""
        x, y = self.middle(element_id)
        if self.touch:
            for _ in range(times):
                self.tap(x, y)
            return
        for _ in range(times):
            for kind in ("mousePressed", "mouseReleased"):
                self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                      "button": "left", "clickCount": 1})

    def tap(self, x, y, hold=0.0):
        """A finger on the screen at x, y (viewport pixels), lifted after hold seconds."""
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart",
                                              "touchPoints": [{"x": x, "y": y}]})
        if hold:
            time.sleep(hold)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    KEYS = {"Tab": ("Tab", 9, ""), "Space": (" ", 32, " "), "Enter": ("Enter", 13, "\r"),
            "x": ("x", 88, "x"), "Backspace": ("Backspace", 8, ""),
            "ArrowRight": ("ArrowRight", 39, "")}

    def press(self, name, times=1, shift=False):
        """Real key presses to whatever has the focus, through the browser's input pipeline."""
        key, code, text = self.KEYS[name]
        for _ in range(times):
            down = {"type": "keyDown" if text else "rawKeyDown", "key": key,
                    "code": "Key" + key.upper() if len(key) == 1 and key != " " else name,
                    "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code,
                    "modifiers": 8 if shift else 0}
            if text:
                down["text"] = text
                down["unmodifiedText"] = text
            self.cdp("Input.dispatchKeyEvent", down)
            self.cdp("Input.dispatchKeyEvent", dict(down, type="keyUp", text="",
                                                    unmodifiedText=""))

    def focused(self):
        return self.driver.execute_script(
            "return document.activeElement ? document.activeElement.id : null;")

    def next_frame(self):
        """Returns once the page has rendered a frame after everything done so far."""
        self.driver.execute_async_script(
            "const done = arguments[0];"
            "requestAnimationFrame(() => requestAnimationFrame(() => done()));")

    def read_state(self):
        return self.driver.execute_script(_READ_STATE, CELLS, BUTTONS)

    def run(self, runs_before, next_clicks, stop_after=False):
        """Complete runs first, then Start and the given number of clicks on Next."""
        for _ in range(runs_before):
            self.click("bbStart")
            self.click("bbNext", 91)
        if next_clicks >= 0:
            self.click("bbStart")
            self.click("bbNext", next_clicks)
        if stop_after:
            self.click("bbStop")


def listing(state, colours):
    """The rows of the listing as the desktop tests read them: yellow, blue, black, other."""
    seen = {"yellow": [], "blue": [], "black": [], "otherBackground": [], "otherInk": []}
    for line, row in enumerate(state["rows"], start=1):
        if row["back"] == colours["clYellow"]:
            seen["yellow"].append(line)
        elif row["back"] != colours["clWhite"]:
            seen["otherBackground"].append(line)
        if row["ink"] == colours["clBlue"]:
            seen["blue"].append(line)
        elif row["ink"] == colours["clBlack"]:
            seen["black"].append(line)
        else:
            seen["otherInk"].append(line)
    return seen


def mark_of(cell, colours):
    """A cell's mark as a letter: N neutral, R read, W written, ? anything else."""
    return {colours["clInfoBk"]: "N", colours["ReadColor"]: "R",
            colours["clYellow"]: "W"}.get(cell["back"], "?")


def checkpoints():
    return shared("run_checkpoints.json")["checkpoints"]


def checkpoint(name):
    for row in checkpoints():
        if row["name"] == name:
            return row
    raise KeyError(name)


# The engine the tests run in: chromium, or firefox or webkit (tests/web/engines.py).
ENGINE = os.environ.get("ARRAY_LOOPS_ENGINE", "chromium")


def start(width, height, **chromium_only):
    if ENGINE == "chromium":
        return Browser(width, height, **chromium_only)
    import engines
    return engines.ENGINES[ENGINE](width, height)


class PageTest(unittest.TestCase):
    """One browser for the whole class, the page loaded afresh for every test."""

    viewport = WINDOW
    device_scale = 1
    mobile = False
    performance_log = False
    extra_flags = ()

    @classmethod
    def setUpClass(cls):
        page_path()
        cls.facts = desktop_facts()
        cls.colours = cls.facts["colours"]
        cls.browser = start(*cls.viewport, performance_log=cls.performance_log,
                            extra_flags=cls.extra_flags)
        if ENGINE != "chromium":
            print("%s %s" % (ENGINE, cls.browser.version()))
        if cls.device_scale != 1 or cls.mobile:
            try:
                cls.browser.set_viewport(*cls.viewport, device_scale=cls.device_scale,
                                         mobile=cls.mobile)
            except BaseException:
                cls.browser.close()
                raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.browser.open()

    def assertShows(self, row, state=None):
        """The page shows what a row of the checkpoint table says the window shows."""
        state = state or self.browser.read_state()
        rows = listing(state, self.colours)
        self.assertEqual(len(state["rows"]), 15)
        self.assertEqual(rows["yellow"], row["yellow"], "yellow rows")
        self.assertEqual(rows["otherBackground"], [], "rows neither white nor yellow")
        self.assertEqual(rows["blue"], row["blue"], "blue rows")
        self.assertEqual(rows["otherInk"], [], "rows neither blue nor black")
        cells = state["cells"]
        self.assertEqual(cells[0]["text"], row["iCaption"], "caption of i")
        self.assertEqual(mark_of(cells[0], self.colours), row["iMark"],
                         "mark of i (background %s)" % cells[0]["back"])
        self.assertEqual([c["text"] for c in cells[1:]], row["captions"], "captions of A")
        self.assertEqual("".join(mark_of(c, self.colours) for c in cells[1:]), row["marks"],
                         "marks of A (backgrounds %s)" % sorted({c["back"] for c in cells}))
        for cell in cells:
            self.assertEqual(cell["ink"], self.colours["clMaroon"], "cell text colour")
        self.assertEqual(state["screen"], row["screen"], "screen text")
        self.assertEqual(state["buttons"], row["buttons"], "buttons that can be pressed")
