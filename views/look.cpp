#include "look.h"

#include <QApplication>
#include <QByteArrayView>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QRawFont>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QtEndian>
#include <array>
#include <cmath>
#include <utility>

namespace look {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Debian's fonts-wine ships Tahoma for Wine's own use, outside fontconfig's folders. Its
// bold face has Tahoma Bold's advance widths, which the layout was measured with, but strokes
// no heavier than the regular face's: drawn as it is, bold text reads as regular text spaced
// out. So it is registered as a regular-weight face under the style name "Bold", and Qt
// emboldens its outlines whenever bold is asked for: bold strokes at the bold widths.
constexpr const char* kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* kTahomaBoldFile = "/usr/share/wine/fonts/tahomabd.ttf";
const QString kBoldStyle = QStringLiteral("Bold");

// Set once the light bold face is registered: bold Tahoma is then asked for by style name.
bool emboldenedTahoma = false;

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

bool highContrast = false;

// Every role of every group counts as set, so a widget given it inherits nothing.
QPalette Whole(QPalette palette) {
  palette.setResolveMask(~QPalette::ResolveMask{0});
  return palette;
}

// The style's own palette, which is the light one the window was designed in.
QPalette LightPalette() {
  return Whole(QApplication::style()->standardPalette());
}

QColor SystemColor(QPalette::ColorRole role) {
  return LightPalette().color(QPalette::Active, role);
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

// The font with its weight class, style bits and bold flag set to regular, so that Qt treats
// it as a face it must embolden. Returns nothing when the tables are not where they belong.
QByteArray AsRegularWeight(QByteArray data) {
  constexpr qsizetype kDirectory = 12;
  constexpr qsizetype kRecord = 16;
  if (data.size() < kDirectory) {
    return {};
  }
  auto* bytes = reinterpret_cast<uchar*>(data.data());
  const int tables = qFromBigEndian<quint16>(bytes + 4);
  bool os2Done = false;
  bool headDone = false;
  for (int k = 0; k < tables && kDirectory + (k + 1) * kRecord <= data.size(); ++k) {
    const uchar* record = bytes + kDirectory + k * kRecord;
    const QByteArrayView tag(reinterpret_cast<const char*>(record), 4);
    const quint32 offset = qFromBigEndian<quint32>(record + 8);
    const quint32 length = qFromBigEndian<quint32>(record + 12);
    if (offset > static_cast<quint64>(data.size()) || length > data.size() - offset) {
      return {};
    }
    uchar* table = bytes + offset;
    if (tag == "OS/2" && length >= 64) {
      // usWeightClass at byte 4; fsSelection at byte 62: bit 5 bold, bit 6 regular.
      qToBigEndian<quint16>(400, table + 4);
      const quint16 selection = qFromBigEndian<quint16>(table + 62);
      qToBigEndian<quint16>(static_cast<quint16>((selection & ~0x20U) | 0x40U), table + 62);
      os2Done = true;
    } else if (tag == "head" && length >= 46) {
      // macStyle at byte 44: bit 0 bold.
      const quint16 macStyle = qFromBigEndian<quint16>(table + 44);
      qToBigEndian<quint16>(static_cast<quint16>(macStyle & ~0x1U), table + 44);
      headDone = true;
    }
  }
  return os2Done && headDone ? data : QByteArray();
}

bool RegisterLightBoldTahoma() {
  QFile file{QLatin1String(kTahomaBoldFile)};
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray regular = AsRegularWeight(file.readAll());
  return !regular.isEmpty() && QFontDatabase::addApplicationFontFromData(regular) >= 0 &&
         QFontDatabase::styles(kTahoma).contains(kBoldStyle);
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

class WindowIconEngine : public QIconEngine {
 public:
  explicit WindowIconEngine(QIcon base) : base_(std::move(base)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (mode != QIcon::Disabled) {
      return base_.pixmap(size, 1.0, mode, state);
    }
    QStyleOption option;
    option.palette = WindowPalette();
    return QApplication::style()->generatedIconPixmap(
        QIcon::Disabled, base_.pixmap(size, 1.0, QIcon::Normal, state), &option);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return base_.actualSize(size, mode, state);
  }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return base_.availableSizes(mode, state);
  }

  QIconEngine* clone() const override { return new WindowIconEngine(base_); }

 private:
  QIcon base_;
};

}  // namespace

QIcon InWindowColours(const QIcon& icon) {
  return QIcon(new WindowIconEngine(icon));
}

bool HighContrast() {
  return highContrast;
}

void SetHighContrast(bool on) {
  highContrast = on;
}

QColor SystemColour(demo::high_contrast::System system) {
  struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  };
  // In the order of demo::high_contrast::System: what Windows calls the window is the
  // ground of text boxes and lists, Qt's Base; its button face is Qt's Button.
  static constexpr std::array<Role, 8> kRoles = {{
      {QPalette::Active, QPalette::Base},
      {QPalette::Active, QPalette::Text},
      {QPalette::Active, QPalette::Highlight},
      {QPalette::Active, QPalette::HighlightedText},
      {QPalette::Active, QPalette::Link},
      {QPalette::Disabled, QPalette::ButtonText},
      {QPalette::Active, QPalette::Button},
      {QPalette::Active, QPalette::ButtonText},
  }};
  const Role& role = kRoles.at(static_cast<std::size_t>(system));
  return QGuiApplication::palette().color(role.group, role.role);
}

QPalette WindowPalette() {
  if (!highContrast) {
    return LightPalette();
  }
  using demo::high_contrast::System;
  QPalette palette = QGuiApplication::palette();
  const QPalette desktop = palette;
  // Panels and their captions are the face of the buttons, as they are on Windows.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, desktop.color(group, QPalette::Button));
    palette.setColor(group, QPalette::WindowText, desktop.color(group, QPalette::ButtonText));
  }
  const QColor gray = SystemColour(System::GrayText);
  for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    palette.setColor(QPalette::Disabled, role, gray);
  }
  return Whole(palette);
}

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
  QFontDatabase::addApplicationFont(QLatin1String(kTahomaFile));
  emboldenedTahoma = RegisterLightBoldTahoma();
  if (emboldenedTahoma) {
    // Qt emboldens only below 64 device pixels; the cells' 40 px captions pass that on a
    // screen scaled by two, and they must stay bold there too.
    qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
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
  if (bold && emboldenedTahoma && family == kTahoma) {
    // Both faces of the registered Tahoma have the regular weight; the style name picks the
    // one with the bold widths.
    font.setStyleName(kBoldStyle);
  }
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
