#pragma once

// Reads back what the window shows, the way a learner would see it: the highlighted row
// and the ink of each row from the rendered listing, the cells' captions and marks, the
// screen text and which buttons can be pressed.

#include <QApplication>
#include <QColor>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>

#include "cell_marks.h"
#include "cell_panel.h"
#include "look.h"
#include "small_screen.h"
#include "step_timer.h"
#include "tform1.h"

namespace window_reader {

inline const QString kFirstOutputRow = QStringLiteral(" -1  0  1  2  3  4  5  6  7  8  9");
inline const QString kSecondOutputRow = QStringLiteral("  9  9  9  9  9  9  9  9  9  9  9");
inline const QString kEndMessage = QStringLiteral("Программа закончена...");
inline const QStringList kUnknown(11, QStringLiteral("?!"));
inline const QString kNoMarks(11, u'N');

// The application as the program sets it up: the same style and the same fonts.
inline void PrepareApplication() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  look::EnsureFonts();
}

// The scale the window is laid out at: as defined, or, where the test's environment sets
// ARRAY_LOOPS_FIT_SCREEN, the one the program takes on the test's screen.
inline int TestDpi() {
  if (qEnvironmentVariableIsEmpty("ARRAY_LOOPS_FIT_SCREEN")) {
    return 96;
  }
  return small_screen::FittingDpi(QGuiApplication::primaryScreen(),
                                  small_screen::FrameOn(QGuiApplication::platformName()));
}

// The window a test starts from: made, shown and exposed, or nothing when it did not show.
// A positive interval shortens the timer's, so that automatic stepping runs quickly.
inline std::unique_ptr<TForm1> ShownWindow(int interval = 0) {
  auto form = std::make_unique<TForm1>(nullptr, TestDpi());
  if (interval > 0) {
    form->Timer1().setInterval(interval);
  }
  form->show();
  if (!QTest::qWaitForWindowExposed(form.get())) {
    return nullptr;
  }
  return form;
}

inline QStringList Captions(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) {
    list.append(QString::fromUtf8(t));
  }
  return list;
}

template <typename T>
T* Find(const QWidget& form, const char* name) {
  return form.findChild<T*>(QLatin1String(name));
}

// The code-line labels from the top row down.
inline QList<QLabel*> CodeRows(const QWidget& form) {
  QList<QLabel*> rows = Find<QWidget>(form, "CodePanel")->findChildren<QLabel*>();
  std::sort(rows.begin(), rows.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
  return rows;
}

// The most common colour of an area: the background, whatever text stands on it.
inline QColor Background(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      ++counts[image.pixel(x, y) & 0xFFFFFFu];
    }
  }
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == counts.end() ? QColor() : QColor(most->first);
}

enum class Ink { None, Blue, Black, Mixed };

// Solid pixels of the text decide its colour; anti-aliased edges are ignored.
inline Ink InkOf(const QImage& image, const QRect& area) {
  int blue = 0;
  int black = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 60 && c.green() < 60 && c.blue() > 200) {
        ++blue;
      } else if (c.red() < 60 && c.green() < 60 && c.blue() < 60) {
        ++black;
      }
    }
  }
  if (blue > 0 && black > 0) {
    return Ink::Mixed;
  }
  if (blue > 0) {
    return Ink::Blue;
  }
  return black > 0 ? Ink::Black : Ink::None;
}

// What the listing shows: which rows are yellow and which rows are drawn in blue.
struct Listing {
  QList<int> yellowRows;  // 1-based
  QList<int> blueRows;
  QList<int> blackRows;
  QList<int> otherBackground;  // rows neither white nor yellow
};

inline QRect RectIn(const QWidget& form, const QWidget* widget) {
  return {widget->mapTo(&form, QPoint(0, 0)), widget->size()};
}

inline Listing ReadListing(QWidget& form) {
  const QImage image = form.grab().toImage();
  Listing listing;
  const QList<QLabel*> rows = CodeRows(form);
  for (int k = 0; k < rows.size(); ++k) {
    const QRect area = RectIn(form, rows[k]) & image.rect();
    const QColor back = Background(image, area);
    if (back == look::Color(demo::Colour::Yellow)) {
      listing.yellowRows.append(k + 1);
    } else if (back != look::Color(demo::Colour::White)) {
      listing.otherBackground.append(k + 1);
    }
    switch (InkOf(image, area)) {
      case Ink::Blue:
        listing.blueRows.append(k + 1);
        break;
      case Ink::Black:
        listing.blackRows.append(k + 1);
        break;
      default:
        break;
    }
  }
  return listing;
}

using cell_marks::MarkOf;

inline CellPanel* ArrayCell(const QWidget& form, int k) {
  return form.findChild<CellPanel*>(QStringLiteral("za%1").arg(k));
}

inline QStringList ArrayCaptions(const QWidget& form) {
  QStringList captions;
  for (int k = 0; k <= 10; ++k) {
    captions.append(ArrayCell(form, k)->caption());
  }
  return captions;
}

inline QString ArrayMarks(const QWidget& form) {
  QString marks;
  for (int k = 0; k <= 10; ++k) {
    marks.append(MarkOf(ArrayCell(form, k)));
  }
  return marks;
}

inline QString ScreenText(const QWidget& form) {
  return Find<QPlainTextEdit>(form, "mOut")->toPlainText();
}

// Which of Start, Next, Stop, Auto and Pause can be pressed, as five 0/1 digits.
inline QString Buttons(const QWidget& form) {
  QString state;
  for (const char* name : {"bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"}) {
    state.append(Find<QPushButton>(form, name)->isEnabled() ? u'1' : u'0');
  }
  return state;
}

inline const QString kIdle = QStringLiteral("10010");
inline const QString kManual = QStringLiteral("01101");
inline const QString kAutomatic = QStringLiteral("00101");

// Runs the event loop until the timer has ticked n more times (each tick has performed
// its step by then); false if that did not happen within the time limit.
inline bool WaitForTicks(QtStepTimer& timer, int n, int limitMs = 30000) {
  if (n <= 0) {
    return true;
  }
  QEventLoop loop;
  int seen = 0;
  const auto connection = QObject::connect(&timer, &QtStepTimer::Tick, &loop, [&] {
    if (++seen == n) {
      loop.quit();
    }
  });
  QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(connection);
  return seen >= n;
}

// The line that the last performed step stands on, told by the code of the step to come;
// every code follows steps of one line only.
inline int LineBefore(int nextStep) {
  static const QHash<int, int> kLine = {{10, 6},   {20, 7},   {30, 6},  {40, 8},  {50, 9},
                                        {60, 8},   {70, 10},  {80, 11}, {90, 12}, {100, 11},
                                        {110, 13}, {120, 14}, {170, 13}};
  return kLine.value(nextStep, 0);
}

}  // namespace window_reader
