#!/usr/bin/python3
"""Writes the shared expectations of the Windows tests as a C++ header: the table of presses
and the focus they leave (tests/support/focus_presses.json) and the words of the listing's
rows and the memory cells (tests/support/spoken_words.json), so that the driver and the
screen-reader client, which run under Wine, read the same data as the other front ends' tests.

    expectations.py FOCUS_PRESSES_JSON SPOKEN_WORDS_JSON OUT_HEADER
"""

import json
import sys
from pathlib import Path


def literal(text):
    # JSON's escapes of these texts are C++'s too; the source is UTF-8.
    return json.dumps(text, ensure_ascii=False)


def main():
    presses_file, words_file, out = sys.argv[1:4]
    sequences = json.loads(Path(presses_file).read_text(encoding="utf-8"))["sequences"]
    words = json.loads(Path(words_file).read_text(encoding="utf-8"))
    if len(words["rows"]) != 15 or len(words["cells"]) != 12 or set(words["marks"]) != set("NRW"):
        sys.exit("%s: expected 15 rows, 12 cells and the marks N, R, W" % words_file)
    lines = [
        "// Written by tests/windows/expectations.py from %s and %s."
        % (Path(presses_file).name, Path(words_file).name),
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <iterator>",
        "",
        "namespace shared {",
        "",
        "struct Press {",
        "  const char* key;  // Space, Tab, Shift+Tab or tick",
        "  int times;",
        "  const char* buttons;  // Start, Next, Stop, Auto, Pause: 1 can be pressed",
        "  const char* focus;",
        "};",
        "struct Sequence {",
        "  const char* name;",
        "  const Press* presses;",
        "  std::size_t count;",
        "};",
        "",
    ]
    for k, sequence in enumerate(sequences):
        lines.append("inline constexpr Press kPresses%d[] = {" % k)
        for p in sequence["presses"]:
            lines.append("    {%s, %d, %s, %s}," % (literal(p["key"]), p.get("times", 1),
                                                    literal(p["buttons"]), literal(p["focus"])))
        lines.append("};")
    lines.append("inline constexpr Sequence kFocusSequences[] = {")
    for k, sequence in enumerate(sequences):
        lines.append("    {%s, kPresses%d, std::size(kPresses%d)}," % (literal(sequence["name"]), k, k))
    lines += [
        "};",
        "",
        "// A row's words, line 1 first; then, where they hold, the current line's and the",
        "// active block's.",
        "inline constexpr const char* kRowWords[] = {%s};" % ", ".join(map(literal, words["rows"])),
        "inline constexpr char kCurrentLineWords[] = %s;" % literal(words["current"]),
        "inline constexpr char kActiveBlockWords[] = %s;" % literal(words["active"]),
        "// A cell's variable, i first; and the words of the marks: none, read, written.",
        "inline constexpr const char* kCellVariables[] = {%s};"
        % ", ".join(map(literal, words["cells"])),
        "inline constexpr const char* kMarkWords[] = {%s};"
        % ", ".join(literal(words["marks"][m]) for m in "NRW"),
        "",
        "}  // namespace shared",
        "",
    ]
    Path(out).parent.mkdir(parents=True, exist_ok=True)
    Path(out).write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
