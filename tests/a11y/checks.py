"""The tally of the end-to-end screen-reader tests: one line per check, and the exit code."""


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        # The failed checks again at the end, where a log cut short in the middle keeps them.
        self.failures = []

    def expect(self, ok, what, detail=""):
        print(("ok   " if ok else "FAIL ") + what + ("" if ok or not detail else ": " + detail),
              flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            self.failures.append(what + ("" if not detail else ": " + detail))
        return ok

    def equal(self, actual, expected, what):
        return self.expect(actual == expected, what, "got %r, want %r" % (actual, expected))

    def exit_code(self):
        for failure in self.failures:
            print("failed: " + failure[:600])
        print("%d passed, %d failed" % (self.passed, self.failed))
        return 0 if self.failed == 0 and self.passed > 0 else 1
