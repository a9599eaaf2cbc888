"""The page's two other browser engines, behind the same methods as browser.Browser.

Firefox: the system's firefox-esr, driven over WebDriver BiDi by puppeteer-core (installed
from the committed npm files, with no browser download of its own) through
firefox_bridge.js. WebKit: Debian's MiniBrowser with --automation on a virtual X display,
driven by WebKitWebDriver through selenium. Each starts its processes in a session of their
own and ends the whole group on close(), as browser.Browser does with Chromium's.
"""

import json
import os
import subprocess
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

import browser

HERE = os.path.dirname(os.path.abspath(__file__))
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def node_modules():
    folder = os.environ.get("ARRAY_LOOPS_NODE_MODULES")
    if not folder or not os.path.isdir(os.path.join(folder, "puppeteer-core")):
        raise AssertionError("ARRAY_LOOPS_NODE_MODULES must name the node_modules folder that "
                             "`npm ci` fills from tests/web/npm (got %r); run the tests "
                             "through ctest" % folder)
    return folder


class _Bridge:
    """The part of selenium's driver the tests use, answered by firefox_bridge.js."""

    def __init__(self, process):
        self.process = process
        self.next_id = 0
        self.call_timeout = 120
        ready = self._reply(0)
        if ready != "ready":
            raise RuntimeError("the Firefox bridge did not start: %r" % ready)

    def _reply(self, wanted):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox bridge ended")
        reply = json.loads(line)
        if reply.get("id") != wanted:
            raise RuntimeError("the Firefox bridge answered out of turn: %r" % reply)
        if "error" in reply:
            raise RuntimeError("Firefox: " + reply["error"])
        return reply["value"]

    def call(self, op, **request):
        self.next_id += 1
        request.update(id=self.next_id, op=op)
        self.process.stdin.write((json.dumps(request) + "\n").encode("utf-8"))
        self.process.stdin.flush()
        return self._reply(self.next_id)

    def execute_script(self, script, *args):
        return self.call("evaluate", script=script, args=list(args))

    def execute_async_script(self, script, *args):
        return self.call("evaluateAsync", script=script, args=list(args))

    def get(self, url):
        self.call("goto", url=url)

    def save_screenshot(self, path):
        self.call("screenshot", path=path)

    def set_script_timeout(self, seconds):
        self.call_timeout = seconds

    def quit(self):
        self.call("quit")


class _Engine(browser.Browser):
    """What differs from Chromium: how the engine starts, and how clicks and keys reach it."""

    touch = False

    def __init__(self, width=browser.WINDOW[0], height=browser.WINDOW[1], **_):
        self.folder = tempfile.mkdtemp(prefix="array-loops-%s-" % self.name)
        self.driver = None
        self.server = None
        self.display = None
        try:
            self._start_engine()
            self.set_viewport(width, height)
        except BaseException:
            self.close()
            raise

    def _env(self):
        home = os.path.join(self.folder, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_RUNTIME_DIR=self.folder, TMPDIR=self.folder, LANG="ru_RU.UTF-8")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def cdp(self, command, params=None):
        raise unittest.SkipTest("%s has no DevTools protocol: %s" % (self.name, command))

    def version(self):
        raise NotImplementedError


class Firefox(_Engine):
    name = "firefox"

    def _start_engine(self):
        env = self._env()
        env.update(NODE_PATH=node_modules(), FIREFOX=FIREFOX,
                   PROFILE=os.path.join(self.folder, "profile"),
                   PUPPETEER_SKIP_DOWNLOAD="1", MOZ_CRASHREPORTER_DISABLE="1")
        self.log_path = os.path.join(self.folder, "bridge.log")
        self._log = open(self.log_path, "wb")
        self.server = subprocess.Popen(
            ["/usr/bin/node", os.path.join(HERE, "firefox_bridge.js")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, env=env,
            start_new_session=True)
        try:
            self.driver = _Bridge(self.server)
        except RuntimeError as e:
            raise RuntimeError("%s; its log: %s" % (e, self._log_tail()))

    def set_viewport(self, width, height, device_scale=1, mobile=False):
        self.driver.call("viewport", width=width, height=height, scale=device_scale)

    def click(self, element_id, times=1):
        x, y = self.middle(element_id)
        self.driver.call("click", x=x, y=y, times=times)

    def press(self, name, times=1, shift=False):
        if name in ("Space", "Enter") and not self.driver.call(
                "evaluate", script="return document.hasFocus();", args=[]):
            # Tab past the page's last control takes the focus out to the browser's own bar,
            # and further Tabs bring it back only onto the control it left, never round to
            # the first; activeElement still names that control, yet a key presses nothing.
            raise unittest.SkipTest("Tab took the focus out of the page in Firefox; %s would "
                                    "press nothing" % name)
        self.driver.call("press", key=name, times=times, shift=shift)

    def version(self):
        return self.driver.call("version")

    def close(self):
        super().close()
        if getattr(self, "_log", None):
            self._log.close()


class WebKit(_Engine):
    name = "webkit"
    KEYS = {"Tab": Keys.TAB, "Space": " ", "Enter": Keys.ENTER, "x": "x",
            "Backspace": Keys.BACKSPACE, "ArrowRight": Keys.ARROW_RIGHT}

    def _start_engine(self):
        env = self._env()
        # The virtual display: Xvfb picks a free number and tells it on a pipe.
        read, write = os.pipe()
        self.display = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1400x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, env=env, start_new_session=True)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        env["DISPLAY"] = ":" + number
        env["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1"
        url = self._start_driver("WebKitWebDriver", [WEBKIT_DRIVER, "--host=127.0.0.1"], env)
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        self.driver = webdriver.Remote(command_executor=url, options=options)
        self.driver.set_script_timeout(120)

    def set_viewport(self, width, height, device_scale=1, mobile=False):
        # The window's frame and toolbar take what they take: the window grows by that much,
        # reckoned once the page has taken the size before, which a busy machine delays.
        self.driver.set_window_size(width, height)
        deadline = time.monotonic() + 60
        while True:
            inner = self.settled_inner()
            if inner == [width, height]:
                return
            if time.monotonic() > deadline:
                raise RuntimeError("MiniBrowser's viewport stays %r, not %r" % (
                    inner, [width, height]))
            size = self.driver.get_window_size()
            self.driver.set_window_size(size["width"] + width - inner[0],
                                        size["height"] + height - inner[1])

    def settled_inner(self):
        """The page's viewport once two readings a moment apart agree (at most a few s)."""
        inner = None
        for _ in range(50):
            time.sleep(0.1)
            now = self.driver.execute_script("return [innerWidth, innerHeight];")
            if now == inner:
                break
            inner = now
        return inner

    def click(self, element_id, times=1):
        x, y = self.middle(element_id)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(round(x)), int(round(y)))
        for _ in range(times):
            actions.pointer_action.click()
        actions.perform()

    def press(self, name, times=1, shift=False):
        chain = ActionChains(self.driver)
        for _ in range(times):
            if shift:
                chain.key_down(Keys.SHIFT)
            chain.send_keys(self.KEYS[name])
            if shift:
                chain.key_up(Keys.SHIFT)
        chain.perform()

    def version(self):
        return self.driver.capabilities.get("browserVersion")

    def close(self):
        super().close()
        if self.display is not None:
            self.display.terminate()
            try:
                self.display.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.display.kill()
                self.display.wait()
            self.display = None


ENGINES = {"firefox": Firefox, "webkit": WebKit}
