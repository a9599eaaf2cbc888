#pragma once

#include <QImage>
#include <QtGlobal>

#include "interfaces.h"

// Draws the button pictures and the program icon. Only make-pictures and the tests use this;
// the program itself loads the PNGs that make-pictures wrote into the repository.
namespace drawing {

// The side of a button picture at 100 %; the 200 % version is drawn at twice this.
inline constexpr int kButtonSide = 24;

// A picture of kButtonSide * scale pixels on a transparent background, 32 bits with
// transparency (QImage::Format_ARGB32); every pixel of it is either transparent or opaque.
QImage DrawButton(demo::Button button, int scale);

// The program icon, side x side pixels, 32 bits with transparency (QImage::Format_ARGB32).
QImage DrawIcon(int side);

}  // namespace drawing
