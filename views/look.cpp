#include "look.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>
#include <array>
#include <cmath>

namespace look {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Debian's fonts-wine ships Tahoma for Wine's own use, outside fontconfig's folders.
constexpr std::array<const char*, 2> kTahomaFiles = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// Stand-ins, nearest first. Liberation Sans comes before DejaVu Sans because it is the
// narrower of the two, so the longest program line still fits the code panel.
constexpr std::array<const char*, 2> kSansFallbacks = {"Liberation Sans", "DejaVu Sans"};
constexpr std::array<const char*, 4> kMonoFaces = {"Courier New", "Liberation Mono",
                                                   "DejaVu Sans Mono", "FreeMono"};

// The metrics of the Tahoma the layout was designed with, for when its OS/2 table cannot
// be read.
using demo::kTahomaUnitsPerEm;
using demo::kTahomaWinAscent;
using demo::kTahomaWinDescent;

bool HasFamily(const QString& family) {
  // Only real families count: fontconfig would happily substitute anything for a name.
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

bool HasCyrillic(const QString& family) {
  return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

QColor SystemColor(QPalette::ColorRole role) {
  return QGuiApplication::palette().color(QPalette::Active, role);
}

bool IsTahoma(const QFont& font) {
  return QFontInfo(font).family().compare(kTahoma, Qt::CaseInsensitive) == 0;
}

struct WinMetrics {
  int ascent;
  int descent;
};

// The Windows ascent and descent in pixels, each rounded on its own, as Windows rounds them
// when it lays out a line of text.
WinMetrics TahomaWinMetrics(const QFont& font) {
  int unitsPerEm = kTahomaUnitsPerEm;
  int winAscent = kTahomaWinAscent;
  int winDescent = kTahomaWinDescent;
  const QRawFont raw = QRawFont::fromFont(font);
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  // usWinAscent and usWinDescent sit at bytes 74 and 76 of OS/2, unitsPerEm at 18 of head.
  if (os2.size() >= 78 && head.size() >= 20) {
    const auto* os2Data = reinterpret_cast<const uchar*>(os2.constData());
    const auto* headData = reinterpret_cast<const uchar*>(head.constData());
    const int upm = qFromBigEndian<quint16>(headData + 18);
    if (upm > 0) {
      unitsPerEm = upm;
      winAscent = qFromBigEndian<quint16>(os2Data + 74);
      winDescent = qFromBigEndian<quint16>(os2Data + 76);
    }
  }
  const double pixels = QFontInfo(font).pixelSize();
  return {static_cast<int>(std::lround(winAscent * pixels / unitsPerEm)),
          static_cast<int>(std::lround(winDescent * pixels / unitsPerEm))};
}

QString SansFamily() {
  if (HasFamily(kTahoma)) {
    return kTahoma;
  }
  for (const char* name : kSansFallbacks) {
    if (HasFamily(QLatin1String(name))) {
      return QLatin1String(name);
    }
  }
  return {};
}

QString MonoFamily() {
  for (const char* name : kMonoFaces) {
    QString family = QLatin1String(name);
    if (HasFamily(family) && HasCyrillic(family)) {
      return family;
    }
  }
  return {};
}

// The fonts on offer change only through EnsureFonts, so once the application exists one
// look-up serves every font the window asks for.
template <QString (*Find)()>
QString Remembered() {
  if (QGuiApplication::instance() == nullptr) {
    return Find();
  }
  static const QString found = Find();
  return found;
}

}  // namespace

QColor MarkColor(demo::Mark mark) {
  switch (mark) {
    case demo::Mark::Read:
      return Color(demo::Colour::Read);
    case demo::Mark::Written:
      return Color(demo::Colour::Yellow);
    case demo::Mark::None:
      break;
  }
  return clInfoBk();
}

QColor clInfoBk() {
  return SystemColor(QPalette::ToolTipBase);
}

QColor clBtnFace() {
  return SystemColor(QPalette::Button);
}

QColor clWindowText() {
  return SystemColor(QPalette::WindowText);
}

void EnsureFonts() {
  static bool done = false;
  // The font database needs the application object; try again once it exists.
  if (done || QGuiApplication::instance() == nullptr) {
    return;
  }
  done = true;
  if (HasFamily(kTahoma)) {
    return;
  }
  for (const char* file : kTahomaFiles) {
    QFontDatabase::addApplicationFont(QLatin1String(file));
  }
}

QFont Tahoma(int pixelSize, bool bold) {
  EnsureFonts();
  QFont font;
  const QString family = Remembered<SansFamily>();
  if (family.isEmpty()) {
    font.setFamily(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
  } else {
    font.setFamily(family);
  }
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QFont CourierNew(int pixelSize, bool bold) {
  EnsureFonts();
  QFont font;
  const QString family = Remembered<MonoFamily>();
  if (family.isEmpty()) {
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
  } else {
    font.setFamily(family);
  }
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

int LineHeight(const QFont& font) {
  if (IsTahoma(font)) {
    const WinMetrics metrics = TahomaWinMetrics(font);
    return metrics.ascent + metrics.descent;
  }
  return QFontMetrics(font).height();
}

int LineAscent(const QFont& font) {
  if (IsTahoma(font)) {
    return TahomaWinMetrics(font).ascent;
  }
  return QFontMetrics(font).ascent();
}

}  // namespace look
