// Firefox for the page's Python tests: puppeteer-core drives the system's Firefox over
// WebDriver BiDi (no browser of its own is downloaded), and this bridge takes one JSON
// request a line on stdin and answers each with one JSON line on stdout.
//   {"id": 1, "op": "evaluate", "script": "return 1 + 1;", "args": []}  ->  {"id": 1, "value": 2}
// Scripts are function bodies with `arguments`, as WebDriver's executeScript takes them;
// "evaluateAsync" passes a callback as the last argument and answers with what it is given.
"use strict";

const readline = require("readline");
const puppeteer = require("puppeteer-core");

const KEYS = { Tab: "Tab", Space: " ", Enter: "Enter", x: "x", Backspace: "Backspace",
               ArrowRight: "ArrowRight" };

async function main() {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: !process.env.DISPLAY,
    userDataDir: process.env.PROFILE,
    protocolTimeout: 120000,
    extraPrefsFirefox: {
      "intl.accept_languages": "ru",
      "app.update.enabled": false,
      "browser.shell.checkDefaultBrowser": false,
      "datareporting.policy.dataSubmissionEnabled": false,
      "network.captive-portal-service.enabled": false,
      "network.connectivity-service.enabled": false,
    },
  });
  // The tab Firefox starts with is never made the focused one (document.hasFocus() stays
  // false, no focus event fires), and there Space and Enter reach a button without pressing
  // it; a tab opened over BiDi is focused, headless or not.
  let page = await browser.newPage();
  let size = null;
  const ops = {
    version: () => browser.version(),
    viewport: (r) => {
      size = { width: r.width, height: r.height, deviceScaleFactor: r.scale || 1 };
      return page.setViewport(size);
    },
    goto: async (r) => {
      // A Tab in the test before may have left the focus in the browser's own bar, and
      // nothing the page or BiDi does hands it back; a fresh tab has it.
      if (!(await page.evaluate(() => document.hasFocus()))) {
        const old = page;
        page = await browser.newPage();
        await old.close();
        if (size) {
          await page.setViewport(size);
        }
      }
      await page.goto(r.url, { waitUntil: "load" });
      return null;
    },
    evaluate: (r) => page.evaluate((body, args) => new Function(body).apply(null, args), r.script, r.args),
    evaluateAsync: (r) => page.evaluate((body, args) => new Promise((done) => {
      new Function(body).apply(null, args.concat([done]));
    }), r.script, r.args),
    click: async (r) => {
      for (let k = 0; k < r.times; k++) {
        await page.mouse.click(r.x, r.y);
      }
      return null;
    },
    press: async (r) => {
      for (let k = 0; k < r.times; k++) {
        if (r.shift) {
          await page.keyboard.down("Shift");
        }
        await page.keyboard.press(KEYS[r.key]);
        if (r.shift) {
          await page.keyboard.up("Shift");
        }
      }
      return null;
    },
    screenshot: (r) => page.screenshot({ path: r.path }).then(() => null),
    quit: () => browser.close().then(() => null),
  };

  const lines = readline.createInterface({ input: process.stdin });
  let queue = Promise.resolve();
  lines.on("line", (line) => {
    const request = JSON.parse(line);
    queue = queue.then(async () => {
      let reply;
      try {
        const value = await ops[request.op](request);
        reply = { id: request.id, value: value === undefined ? null : value };
      } catch (error) {
        reply = { id: request.id, error: String((error && error.stack) || error) };
      }
      process.stdout.write(JSON.stringify(reply) + "\n");
      if (request.op === "quit") {
        process.exit(0);
      }
    });
  });
  lines.on("close", () => browser.close().finally(() => process.exit(0)));
  process.stdout.write(JSON.stringify({ id: 0, value: "ready" }) + "\n");
}

main().catch((error) => {
  process.stdout.write(JSON.stringify({ id: 0, error: String((error && error.stack) || error) }) + "\n");
  process.exit(1);
});
