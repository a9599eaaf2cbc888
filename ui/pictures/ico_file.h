#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace drawing {

// A Windows icon file holding the given square images, smallest first. Images of up to
// 48 pixels are stored as 32-bit bitmaps with an AND mask, so every Windows version reads
// them; larger ones as PNG, which is what Windows expects at 256 pixels.
QByteArray IcoFile(const QList<QImage>& images);

}  // namespace drawing
