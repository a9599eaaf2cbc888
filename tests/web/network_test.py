#!/usr/bin/python3
"""The page makes no network request while it loads and while a run goes on, by the
browser's own log: every request Chromium's network layer reports for the tab, through
the performance log of the WebDriver session. The one file the page may load is itself;
data: URLs are part of the file. Once more with every host resolving to nowhere, as on a
computer without network, where the page must work the same."""

import json
import time
import unittest

import browser

# Network events that start or carry a request of some kind.
REQUESTS = ("Network.requestWillBeSent", "Network.webSocketCreated",
            "Network.webTransportCreated", "Network.eventSourceMessageReceived",
            "Network.requestIntercepted", "Network.signedExchangeReceived")


class NoNetwork(browser.PageTest):
    performance_log = True

    def setUp(self):
        pass  # the page is loaded inside the test, with the log running

    def requests(self):
        seen = []
        for entry in self.browser.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] in REQUESTS:
                params = message["params"]
                url = params.get("request", {}).get("url") or params.get("url") or "?"
                seen.append((message["method"], url))
            elif message["method"] == "Network.loadingFailed":
                seen.append((message["method"], message["params"].get("errorText", "?")))
        return seen

    def test_load_and_run(self):
        # A request the page's own content policy refuses never reaches the log, yet the
        # page tried: such refusals are counted as well.
        script = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "window.__refused = [];"
            "document.addEventListener('securitypolicyviolation', e =>"
            " window.__refused.push(e.violatedDirective + ' ' + e.blockedURI));")})
        self.browser.driver.get_log("performance")  # what came before the page
        self.browser.open()
        self.browser.click("bbStart")
        self.browser.click("bbNext", 30)
        self.browser.click("TabSheet2Tab")
        self.browser.click("TabSheet1Tab")
        self.browser.click("bbStop")
        self.browser.click("bbAuto")
        # Two ticks, however long a busy machine makes them take.
        deadline = time.monotonic() + 60
        while len([e for e in self.browser.driver.execute_script(
                "return window.__arrayLoops.tickLog;") if e["source"] == "tick"]) < 2:
            self.assertLess(time.monotonic(), deadline, "no two ticks came")
            time.sleep(0.05)
        self.browser.click("bbStop")
        seen = self.requests()

        page = browser.page_url()
        # The log works: it saw the page itself being loaded.
        self.assertIn(("Network.requestWillBeSent", page), seen)
        foreign = [(kind, url) for kind, url in seen
                   if not (url == page or url.startswith("data:"))]
        self.assertEqual(foreign, [], "requests beyond the page file itself")

        # Nor does the page keep a record of resources fetched by other means.
        entries = self.browser.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name);")
        self.assertEqual([e for e in entries if not e.startswith("data:")], [])
        self.assertEqual(self.browser.driver.execute_script("return window.__refused;"), [],
                         "requests refused by the page's content policy")
        self.browser.cdp("Page.removeScriptToEvaluateOnNewDocument",
                         {"identifier": script["identifier"]})


class NoNetworkOffline(NoNetwork):
    """The same with every host name resolving to nowhere, as on a computer offline."""

    extra_flags = ("--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9")


if __name__ == "__main__":
    unittest.main()
