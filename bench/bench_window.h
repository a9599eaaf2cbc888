#pragma once

// The window as the program sets it up, for the benchmarks that drive it in-process.

#include <QApplication>
#include <QPushButton>

#include "look.h"
#include "tform1.h"

inline void PrepareApplication() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  look::EnsureFonts();
}

inline QPushButton* Button(TForm1& form, const char* name) {
  return form.findChild<QPushButton*>(QLatin1String(name));
}

// Lets the window process what is pending, painting included.
inline void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}
