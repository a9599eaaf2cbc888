// The window at the scale factor its environment asks for (QT_SCALE_FACTOR): the whole
// window grows, every edge of the cells stays whole, texts keep their full extent and
// grow with the scale, the button pictures come from the picture made for that size, and
// the rows of the listing join without gaps. The same checks hold at 100 %.

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <cmath>
#include <memory>

#include "device_pixels.h"
#include "picture_files.h"
#include "window_reader.h"

using namespace device_pixels;
using window_reader::Find;

namespace {

enum class Side { Left, Top, Right, Bottom };

// Every cell edge that no neighbour covers: all left edges (each cell lies over its left
// neighbour), all tops and bottoms, and the right edges of the last cell and of i.
QList<QPair<QString, Side>> VisibleCellEdges() {
  QList<QPair<QString, Side>> edges;
  QStringList cells = {QStringLiteral("z_i")};
  for (int k = 0; k <= 10; ++k) {
    cells.append(QStringLiteral("za%1").arg(k));
  }
  for (const QString& cell : cells) {
    edges.append({cell, Side::Left});
    edges.append({cell, Side::Top});
    edges.append({cell, Side::Bottom});
    if (cell == QLatin1String("z_i") || cell == QLatin1String("za10")) {
      edges.append({cell, Side::Right});
    }
  }
  return edges;
}

const char* SideName(Side side) {
  switch (side) {
    case Side::Left:
      return "left";
    case Side::Top:
      return "top";
    case Side::Right:
      return "right";
    case Side::Bottom:
      return "bottom";
  }
  return "?";
}

QList<demo::Button> AllButtons() {
  return {demo::Button::Start, demo::Button::Next, demo::Button::Stop, demo::Button::Auto,
          demo::Button::PauseAuto};
}

const char* ButtonName(demo::Button button) {
  switch (button) {
    case demo::Button::Start:
      return "bbStart";
    case demo::Button::Next:
      return "bbNext";
    case demo::Button::Stop:
      return "bbStop";
    case demo::Button::Auto:
      return "bbAuto";
    case demo::Button::PauseAuto:
      return "bbPauseAuto";
  }
  return "";
}

// The picture a button should show at this scale, as QIcon makes it: the smallest shipped
// picture at least as large as needed, scaled if needed.
QImage ExpectedPicture(demo::Button button, int side) {
  int shipped = 0;
  for (const int s : picture_files::kButtonSides) {
    if (s >= side && (shipped == 0 || s < shipped)) {
      shipped = s;
    }
  }
  if (shipped == 0) {
    shipped = picture_files::kButtonSides[std::size(picture_files::kButtonSides) - 1];
  }
  QImage image = QImage(QLatin1String(picture_files::kResourceFolder) +
                        picture_files::ButtonFileName(button, shipped))
                     .convertToFormat(QImage::Format_ARGB32);
  if (shipped != side) {
    image = QPixmap::fromImage(image)
                .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .toImage();
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Whether the opaque pixels of the picture stand somewhere in the image exactly (within
// the tolerance per channel), and where.
bool FindPicture(const QImage& image, const QImage& picture, int tolerance, QPoint* where) {
  QList<QPoint> opaque;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (qAlpha(picture.pixel(x, y)) == 255) {
        opaque.append({x, y});
      }
    }
  }
  for (int oy = 0; oy + picture.height() <= image.height(); ++oy) {
    for (int ox = 0; ox + picture.width() <= image.width(); ++ox) {
      const bool all = std::all_of(opaque.begin(), opaque.end(), [&](QPoint p) {
        return Distance(image.pixel(p.x() + ox, p.y() + oy), picture.pixel(p)) <= tolerance;
      });
      if (all) {
        *where = {ox, oy};
        return true;
      }
    }
  }
  return false;
}

bool Integral(qreal scale) {
  return std::abs(scale - std::round(scale)) < 1e-9;
}

}  // namespace

class ScaledWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window_reader::PrepareApplication();
    form_ = window_reader::ShownWindow();
    QVERIFY(form_ != nullptr);
    scale_ = form_->devicePixelRatioF();
    qInfo("drawing at %g device pixels per pixel", scale_);
  }
  void cleanupTestCase() { form_.reset(); }

  // Without this the rest would prove nothing about scaling.
  void scaleIsTheRequestedOne() {
    const QString requested = qEnvironmentVariable("QT_SCALE_FACTOR");
    QCOMPARE(scale_, requested.isEmpty() ? 1.0 : requested.toDouble());
  }

  // The window grows as a whole; its own measures stay those of the 96 dpi layout.
  void windowIsScaledAsAWhole() {
    const QImage image = form_->grab().toImage();
    QCOMPARE(form_->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    QCOMPARE(image.devicePixelRatio(), scale_);
    QCOMPARE(image.size(), QSize(DeviceOf(TForm1::kClientWidth, scale_),
                                 DeviceOf(TForm1::kClientHeight, scale_)));
  }

  // Each visible cell edge, from outside in, is the two-line sunken border and the raised
  // bevel, each line one pixel scaled, with nothing between the lines and nothing unpainted.
  void cellEdgesAreWhole_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("side");
    for (const auto& [cell, side] : VisibleCellEdges()) {
      QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(cell, SideName(side))))
          << cell << static_cast<int>(side);
    }
  }

  void cellEdgesAreWhole() {
    QFETCH(QString, cell);
    QFETCH(int, side);
    const QImage image = form_->grab().toImage();
    const auto* panel = form_->findChild<CellPanel*>(cell);
    QVERIFY(panel != nullptr);
    const QRect r = DeviceRect(*form_, *panel, scale_);
    const QPalette& pal = panel->palette();
    const int outside = 3;
    const int span = outside + 3 * static_cast<int>(std::ceil(scale_)) + 4;

    QPoint from;
    QPoint step;
    QList<QColor> expected;
    const QList<QColor> topLeft = {pal.color(QPalette::Dark), pal.color(QPalette::Shadow),
                                   pal.color(QPalette::Light)};
    const QList<QColor> bottomRight = {pal.color(QPalette::Light), pal.color(QPalette::Midlight),
                                       pal.color(QPalette::Dark)};
    switch (static_cast<Side>(side)) {
      case Side::Left:
        from = {r.left() - outside, r.center().y()}, step = {1, 0}, expected = topLeft;
        break;
      case Side::Top:
        from = {r.center().x(), r.top() - outside}, step = {0, 1}, expected = topLeft;
        break;
      case Side::Right:
        from = {r.right() + outside, r.center().y()}, step = {-1, 0}, expected = bottomRight;
        break;
      case Side::Bottom:
        from = {r.center().x(), r.bottom() + outside}, step = {0, -1}, expected = bottomRight;
        break;
    }
    expected.append(panel->color());

    QList<Run> runs = Runs(image, from, step.x(), step.y(), span);
    const QString seen = Describe(runs);
    QVERIFY2(runs.size() >= 5, qPrintable(seen));
    runs.removeFirst();  // what lies outside the cell
    const int thinnest = static_cast<int>(std::floor(scale_));
    const int thickest = static_cast<int>(std::ceil(scale_));
    for (int k = 0; k < expected.size(); ++k) {
      QVERIFY2(
          runs[k].color == expected[k].rgb(),
          qPrintable(
              QStringLiteral("band %1 should be %2: %3").arg(k).arg(expected[k].name(), seen)));
      if (k < 3) {
        QVERIFY2(runs[k].length >= thinnest && runs[k].length <= thickest,
                 qPrintable(QStringLiteral("band %1 is %2 device pixels: %3")
                                .arg(k)
                                .arg(runs[k].length)
                                .arg(seen)));
      }
    }
  }

  // A text drawn on its label covers as much as the same text drawn freely at this scale
  // (nothing clipped), and as much as the text at 100 % times the scale (the font grew).
  void labelTextsAreWhole_data() {
    QTest::addColumn<QLabel*>("label");
    auto* page = Find<QWidget>(*form_, "TabSheet1");
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) {
        continue;
      }
      QString name = label->objectName();
      if (name.isEmpty()) {
        const bool code = label->parentWidget()->objectName() == QLatin1String("CodePanel");
        name = QStringLiteral("%1 \"%2\"")
                   .arg(code ? QStringLiteral("code row") : QStringLiteral("line number"),
                        label->text().trimmed());
      }
      QTest::newRow(qPrintable(name)) << label;
    }
  }

  void labelTextsAreWhole() {
    QFETCH(QLabel*, label);
    const QRect onLabel = InkBox(label->grab().toImage());
    const QRect free = InkBox(FreeText(label->text(), label->font(), scale_));
    const QRect unscaled = InkBox(FreeText(label->text(), label->font(), 1.0));
    QVERIFY(!onLabel.isEmpty());
    const QString sizes = QStringLiteral("on the label %1 x %2, free %3 x %4, at 100 % %5 x %6")
                              .arg(onLabel.width())
                              .arg(onLabel.height())
                              .arg(free.width())
                              .arg(free.height())
                              .arg(unscaled.width())
                              .arg(unscaled.height());
    QVERIFY2(qAbs(onLabel.width() - free.width()) <= 2, qPrintable(sizes));
    QVERIFY2(qAbs(onLabel.height() - free.height()) <= 2, qPrintable(sizes));
    QVERIFY2(qAbs(onLabel.height() - scale_ * unscaled.height()) <= 1 + scale_, qPrintable(sizes));
    QVERIFY2(qAbs(onLabel.width() - scale_ * unscaled.width()) <= 2 + 0.05 * onLabel.width(),
             qPrintable(sizes));
  }

  // Every button shows the picture made for its size, pixel for pixel where one is shipped
  // (24 at 100 %, 48 at 200 %), so no picture is blown up from a smaller one.
  void buttonPicturesFitTheScale_data() {
    QTest::addColumn<int>("button");
    for (const demo::Button b : AllButtons()) {
      QTest::newRow(ButtonName(b)) << static_cast<int>(b);
    }
  }

  void buttonPicturesFitTheScale() {
    QFETCH(int, button);
    const auto which = static_cast<demo::Button>(button);
    auto* widget = Find<QPushButton>(*form_, ButtonName(which));
    widget->setEnabled(true);
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int side = static_cast<int>(std::lround(24 * scale_));
    const QImage expected = ExpectedPicture(which, side);
    QCOMPARE(expected.size(), QSize(side, side));
    QPoint where;
    QVERIFY2(FindPicture(image, expected, Integral(scale_) ? 0 : 2, &where),
             qPrintable(QStringLiteral("no %1 px picture on the button").arg(side)));
    // Left of the caption, centred in height.
    QVERIFY(qAbs(where.y() + side / 2 - image.height() / 2) <= 1 + scale_);
    QVERIFY(where.x() + side < image.width() / 2 + side);
  }

  // Through a run, the highlighted row of every line covers its scaled row exactly, and
  // the highlights of neighbouring lines meet without a gap or an overlap.
  void listingRowsJoin() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* codePanel = Find<QWidget>(form, "CodePanel");
    const QList<QLabel*> rows = window_reader::CodeRows(form);
    QCOMPARE(rows.size(), 15);
    QMap<int, QPair<int, int>> spans;  // line -> first device row, device rows

    QTest::mouseClick(Find<QPushButton>(form, "bbStart"), Qt::LeftButton);
    while (form.Core().trace.NextStep != 0) {
      const int line = window_reader::LineBefore(form.Core().trace.NextStep);
      const QImage image = codePanel->grab().toImage();
      const int x = DeviceOf(codePanel->width() - 4, scale_);
      QList<QPair<int, int>> yellow;
      int first = 0;
      for (const Run& run : Runs(image, {x, 0}, 0, 1, image.height())) {
        if (run.color == look::Color(demo::Colour::Yellow).rgb()) {
          yellow.append({first, run.length});
        }
        first += run.length;
      }
      QVERIFY2(yellow.size() == 1,
               qPrintable(QStringLiteral("line %1: %2 yellow runs").arg(line).arg(yellow.size())));
      spans.insert(line, yellow.front());
      QTest::mouseClick(Find<QPushButton>(form, "bbNext"), Qt::LeftButton);
    }

    QCOMPARE(spans.keys(), QList<int>({6, 7, 8, 9, 10, 11, 12, 13, 14}));
    for (auto it = spans.cbegin(); it != spans.cend(); ++it) {
      const QLabel* row = rows[it.key() - 1];
      const QString what = QStringLiteral("line %1: device rows %2 + %3, row %4 + %5")
                               .arg(it.key())
                               .arg(it.value().first)
                               .arg(it.value().second)
                               .arg(row->y())
                               .arg(row->height());
      QVERIFY2(qAbs(it.value().first - scale_ * row->y()) <= 1, qPrintable(what));
      QVERIFY2(qAbs(it.value().second - scale_ * row->height()) <= 1, qPrintable(what));
      if (spans.contains(it.key() + 1)) {
        QVERIFY2(it.value().first + it.value().second == spans[it.key() + 1].first,
                 qPrintable(what));
      }
    }
  }

  // A complete run fits the screen at this scale: one line per row, nothing scrolled away.
  void screenHoldsACompleteRun() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(Find<QPushButton>(form, "bbStart"), Qt::LeftButton);
    for (int k = 0; k < 91; ++k) {
      QTest::mouseClick(Find<QPushButton>(form, "bbNext"), Qt::LeftButton);
    }
    QCOMPARE(window_reader::ScreenText(form), window_reader::kFirstOutputRow + "\n\n" +
                                                  window_reader::kSecondOutputRow + "\n" +
                                                  window_reader::kEndMessage + "\n");
    auto* screen = Find<QPlainTextEdit>(form, "mOut");
    QCOMPARE(screen->verticalScrollBar()->maximum(), 0);
    QTextBlock last;
    for (QTextBlock block = screen->document()->begin(); block.isValid(); block = block.next()) {
      QCOMPARE(block.layout()->lineCount(), 1);
      if (!block.text().isEmpty()) {
        last = block;
      }
    }
    QCOMPARE(last.text(), window_reader::kEndMessage);
    QVERIFY(screen->cursorRect(QTextCursor(last)).bottom() < screen->viewport()->height());
  }

 private:
  std::unique_ptr<TForm1> form_;
  qreal scale_ = 1.0;
};

QTEST_MAIN(ScaledWindowTest)
#include "scaled_window_test.moc"
