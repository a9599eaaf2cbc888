#pragma once

// The colours and fonts of the demonstration, in one place. Colours are given in the
// program's own terms; the two system colours come from the palette, not from constants.

#include <QColor>
#include <QFont>

#include "scene.h"

namespace look {

inline const QColor clWhite{255, 255, 255};
inline const QColor clYellow{255, 255, 0};  // current line, written cell
inline const QColor clBlue{0, 0, 255};      // active block
inline const QColor clBlack{0, 0, 0};
inline const QColor LineNumberColor{0xE9, 0xE9, 0xE9};
inline const QColor ReadColor{255, 194, 128};  // read cell: light orange
inline const QColor clMaroon{128, 0, 0};       // cell text
inline const QColor clCream{255, 251, 240};    // output screen
inline const QColor clSilver{192, 192, 192};

// The tooltip background: the neutral cell colour.
QColor clInfoBk();
// The button face: the window's background.
QColor clBtnFace();
QColor clWindowText();

// The face of a memory cell with the mark.
QColor MarkColor(demo::Mark mark);

// Makes Tahoma available: the system's own if it has one, otherwise the copy that Debian's
// fonts-wine keeps outside fontconfig's folders. Safe to call more than once.
void EnsureFonts();

// Tahoma (or a similar sans-serif face when there is none) with a character height in pixels.
QFont Tahoma(int pixelSize, bool bold);
// Courier New, which fontconfig maps to Liberation Mono, or another bold monospaced face.
QFont CourierNew(int pixelSize, bool bold);

// The height of one text line in this font as the original layout measured it: the
// face's Windows ascent plus descent for Tahoma (29 px at 24 px), otherwise Qt's own height.
int LineHeight(const QFont& font);
// The distance from the top of such a line to its baseline: the Windows ascent for Tahoma
// (24 px at 24 px), otherwise Qt's own ascent.
int LineAscent(const QFont& font);

}  // namespace look
