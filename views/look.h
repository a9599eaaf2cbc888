#pragma once

// The colours and fonts of the demonstration, in one place. Colours are given in the
// program's own terms; the two system colours come from the palette, not from constants.

#include <QColor>
#include <QFont>

#include "facts.h"
#include "scene.h"

namespace look {

inline QColor ColorOf(demo::Rgb rgb) {
  return {rgb.red, rgb.green, rgb.blue};
}

inline const QColor clWhite = ColorOf(demo::palette::kWhite);
inline const QColor clYellow = ColorOf(demo::palette::kYellow);
inline const QColor clBlue = ColorOf(demo::palette::kBlue);
inline const QColor clBlack = ColorOf(demo::palette::kBlack);
inline const QColor LineNumberColor = ColorOf(demo::palette::kLineNumber);
inline const QColor ReadColor = ColorOf(demo::palette::kRead);
inline const QColor clMaroon = ColorOf(demo::palette::kMaroon);
inline const QColor clCream = ColorOf(demo::palette::kCream);
inline const QColor clSilver = ColorOf(demo::palette::kSilver);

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
