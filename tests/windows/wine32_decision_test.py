#!/usr/bin/python3
"""Whether the machine runs Wine's 32-bit loader, as the build asks it: only a loader that
the kernel refuses as a 32-bit program means "no 32-bit programs here"; every other failure
stays a failure."""

import os
import stat
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import wine_session  # noqa: E402


class Loader32Decision(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def loader(self, content, executable=True):
        path = Path(tempfile.mkdtemp(dir=self.folder.name)) / "wine"
        path.write_bytes(content)
        if executable:
            path.chmod(path.stat().st_mode | stat.S_IXUSR)
        return str(path)

    def test_a_32_bit_program_the_kernel_refuses(self):
        # A 32-bit ELF file that no kernel executes: the same ENOEXEC a kernel without
        # 32-bit emulation gives the real loader.
        loader = self.loader(b"\x7fELF\x01\x01\x01" + b"\0" * 9 + b"\xff" * 48)
        self.assertEqual(wine_session.loader32(loader), "no-32-bit")

    def test_a_loader_that_answers(self):
        loader = self.loader(b"#!/bin/sh\necho wine-8.0\n")
        self.assertEqual(wine_session.loader32(loader), "runs")

    def test_other_failures_stay_failures(self):
        cases = {
            "refused, but not a 32-bit program": (b"\x7fELF\x02\x01\x01" + b"\xff" * 57, True),
            "ends with an error": (b"#!/bin/sh\necho broken >&2\nexit 3\n", True),
            "not executable": (b"#!/bin/sh\necho wine-8.0\n", False),
        }
        for name, (content, executable) in cases.items():
            with self.subTest(name):
                loader = self.loader(content, executable)
                with self.assertRaises(SystemExit) as caught:
                    wine_session.loader32(loader)
                self.assertIn(loader, str(caught.exception))
        with self.subTest("missing"):
            with self.assertRaises(SystemExit):
                wine_session.loader32(os.path.join(self.folder.name, "no-such-loader"))


if __name__ == "__main__":
    unittest.main()
