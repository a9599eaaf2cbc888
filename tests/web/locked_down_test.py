#!/usr/bin/python3
"""The page where the browser is locked down: its own content policy, with no
'unsafe-inline' and no 'unsafe-eval', refuses nothing the page does; without WebAssembly
(Chromium's --js-flags=--jitless, as hardened browsers run, or with the WebAssembly object
taken away) the core's JavaScript build runs whole runs; with JavaScript off, the window says
so in Russian. The page has its one heading, unseen."""

import re
import unittest

import browser

END = "Программа закончена..."

# Counts every refusal of the page's policy, from before the page's first script.
WATCH_POLICY = (
    "window.__refused = [];"
    "document.addEventListener('securitypolicyviolation', e =>"
    " window.__refused.push(e.violatedDirective + ' ' + e.blockedURI));")
NO_WEBASSEMBLY = "delete window.WebAssembly;"


class Run:
    def whole_run(self):
        self.browser.click("bbStart")
        self.browser.click("bbNext", 91)
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.IDLE, "the run ended")
        self.assertEqual(state["screen"].rstrip("\n").split("\n")[-1], END)
        self.assertEqual(self.browser.driver.execute_script(
            "return window.__arrayLoops.stepCount;"), 92)

    def core(self):
        return self.browser.driver.execute_script("return window.__arrayLoops.core;")


class WithItsPolicy(Run, browser.PageTest):
    def setUp(self):
        self.watch = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument",
                                      {"source": WATCH_POLICY})
        self.browser.open()

    def tearDown(self):
        self.browser.cdp("Page.removeScriptToEvaluateOnNewDocument",
                         {"identifier": self.watch["identifier"]})

    def test_policy_holds_no_unsafe_source(self):
        policy = self.browser.driver.execute_script(
            "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]')"
            ".content;")
        self.assertNotIn("'unsafe-inline'", policy)
        self.assertNotIn("'unsafe-eval'", policy)
        self.assertRegex(policy, r"script-src 'sha256-[^']+' 'sha256-[^']+' 'wasm-unsafe-eval'")

    def test_a_run_breaks_no_rule(self):
        self.assertEqual(self.core(), "wasm")
        self.whole_run()
        self.browser.click("bbAuto")
        self.browser.click("bbStop")
        self.assertEqual(self.browser.driver.execute_script("return window.__refused;"), [])

    def test_one_heading_unseen(self):
        heading = self.browser.driver.execute_script(
            "const h = [...document.querySelectorAll('h1, h2, h3, h4, h5, h6')];"
            "return h.map(e => [e.tagName, e.textContent, e.getBoundingClientRect().width]);")
        self.assertEqual(len(heading), 1, heading)
        first_tab = self.browser.driver.execute_script(
            "return document.querySelector('[role=tab]').textContent;")
        self.assertEqual(heading[0][:2], ["H1", first_tab])
        self.assertLessEqual(heading[0][2], 1)


class WithoutJit(Run, browser.PageTest):
    extra_flags = ("--js-flags=--jitless",)

    def test_the_javascript_core_runs(self):
        self.assertEqual(self.core(), "js")
        self.whole_run()


class WithoutWebAssembly(Run, browser.PageTest):
    def setUp(self):
        self.gone = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument",
                                     {"source": NO_WEBASSEMBLY})
        self.browser.open()

    def tearDown(self):
        self.browser.cdp("Page.removeScriptToEvaluateOnNewDocument",
                         {"identifier": self.gone["identifier"]})

    def test_the_javascript_core_runs(self):
        self.assertEqual(self.core(), "js")
        self.whole_run()


class WithoutJavaScript(browser.PageTest):
    def setUp(self):
        pass  # loaded inside the test, with scripts off

    def test_the_window_says_so(self):
        self.browser.cdp("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.browser.driver.get(browser.page_url())
            message = self.browser.driver.execute_script(
                "const m = document.getElementById('NoScript');"
                "if (!m) return null;"
                "const r = m.getBoundingClientRect();"
                "const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
                "return [m.textContent, r.width, r.height, m.contains(at),"
                " getComputedStyle(document.getElementById('bbStart')).pointerEvents];")
        finally:
            self.browser.cdp("Emulation.setScriptExecutionDisabled", {"value": False})
        self.assertIsNotNone(message, "no message in the window")
        text, width, height, on_top, pointer = message
        self.assertTrue(re.search(r"JavaScript", text) and re.search(r"[а-яё]{4}", text), text)
        self.assertGreater(width * height, 0)
        self.assertTrue(on_top, "the message is covered")
        self.assertEqual(pointer, "none", "the buttons still look as if they could be pressed")


if __name__ == "__main__":
    unittest.main()
