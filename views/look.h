#pragma once

// The colours and fonts of the demonstration, in one place. Colours are given in the
// program's own terms; the system colours come from the window's palette, not from constants.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>

#include "facts.h"
#include "scene.h"

namespace look {

// A fixed colour of the core's palette.
inline QColor Color(demo::Colour colour) {
  const demo::Rgb rgb = demo::RgbOf(colour);
  return {rgb.red, rgb.green, rgb.blue};
}

// The window keeps its own light look whatever palette the desktop hands it: its colours are
// a code the learner reads (yellow is the current line, orange a read cell), and a dark
// palette under them would leave half a window unreadable. Only when the desktop asks for
// high contrast does it draw in the desktop's colours, by the roles of demo::high_contrast.
bool HighContrast();
void SetHighContrast(bool on);

// The desktop's colour for a role of the high-contrast table.
QColor SystemColour(demo::high_contrast::System system);
// The palette the window draws with: its style's own light palette, or in high contrast one
// made of the desktop's colours (panels and captions as buttons, text boxes as the window).
// Every role is set, so nothing of the desktop's palette shows through otherwise.
QPalette WindowPalette();

// The icon, its disabled picture greyed against the window's palette: Qt greys it against the
// application's, which is the desktop's.
QIcon InWindowColours(const QIcon& icon);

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

// The height of one text line in this font as the window's layout counts it: the face's
// Windows ascent plus descent for Tahoma (29 px at 24 px), where Windows puts one line under
// the next, otherwise Qt's own height.
int LineHeight(const QFont& font);
// The distance from the top of such a line to its baseline: the Windows ascent for Tahoma
// (24 px at 24 px), otherwise Qt's own ascent.
int LineAscent(const QFont& font);

}  // namespace look
