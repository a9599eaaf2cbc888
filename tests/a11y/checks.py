"""The tally of the end-to-end screen-reader tests: one line per check, and the exit code."""


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def expect(self, ok, what, detail=""):
        print(("ok   " if ok else "FAIL ") + what + ("" if ok or not detail else ": " + detail),
              flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok

    def equal(self, actual, expected, what):
        return self.expect(actual == expected, what, "got %r, want %r" % (actual, expected))

    def exit_code(self):
        print("%d passed, %d failed" % (self.passed, self.failed))
        return 0 if self.failed == 0 and self.passed > 0 else 1
