// The window's bold Tahoma texts are drawn bold: against the same widget drawn in the regular
// face of the same size, their strokes cover more of the area and are wider. A "bold" face
// that only spaces regular strokes further apart fails here. And every bold text still fits
// the box it stands in.

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QtTest>
#include <cstdlib>
#include <memory>

#include "look.h"
#include "tform1.h"
#include "window_reader.h"

namespace {

// Bold strokes must be at least this much heavier than regular ones.
constexpr double kLeastRatio = 1.25;

// How much the text covers, and how wide its strokes are.
struct Weight {
  double share = 0;   // of the widget's area, in pixels clearly of the text's colour
  double stroke = 0;  // the mean length of a horizontal run of such pixels
};

// Pixels at least half-way from the background to the text colour count as text; the rest
// of an antialiased edge does not.
bool IsText(const QColor& pixel, const QColor& background) {
  constexpr int kHalfWay = 127;
  return std::abs(pixel.red() - background.red()) > kHalfWay ||
         std::abs(pixel.green() - background.green()) > kHalfWay ||
         std::abs(pixel.blue() - background.blue()) > kHalfWay;
}

Weight WeightOf(const QImage& image) {
  const QColor background = window_reader::Background(image, image.rect());
  long ink = 0;
  long runs = 0;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0;
    for (int x = 0; x <= image.width(); ++x) {
      const bool text = x < image.width() && IsText(image.pixelColor(x, y), background);
      if (text) {
        ++ink;
        ++run;
      } else if (run > 0) {
        ++runs;
        run = 0;
      }
    }
  }
  const double area = static_cast<double>(image.width()) * image.height();
  return {ink / area, runs == 0 ? 0.0 : static_cast<double>(ink) / runs};
}

QImage Drawn(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The widget and the labels on it drawn again with the regular face of each one's size.
QImage DrawnRegular(QWidget* widget) {
  QList<QWidget*> all = widget->findChildren<QWidget*>();
  all.prepend(widget);
  QList<std::pair<QWidget*, QFont>> saved;
  for (QWidget* w : all) {
    if (w->font().bold()) {
      saved.append({w, w->font()});
      w->setFont(look::Tahoma(w->font().pixelSize(), false));
    }
  }
  QImage image = Drawn(widget);
  for (const auto& [w, font] : saved) {
    w->setFont(font);
  }
  return image;
}

}  // namespace

class BoldTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window_reader::PrepareApplication();
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanupTestCase() { form_.reset(); }

  void strokesAreBold_data() {
    QTest::addColumn<QString>("widget");
    QTest::newRow("listing") << QStringLiteral("CodePanel");
    QTest::newRow("cell of A[0]") << QStringLiteral("za0");
    QTest::newRow("cell of i") << QStringLiteral("z_i");
    QTest::newRow("Массив А:") << QStringLiteral("Label2");
    QTest::newRow("I:") << QStringLiteral("Label1");
    QTest::newRow("index 10") << QStringLiteral("Label6");
  }
  void strokesAreBold() {
    QFETCH(QString, widget);
    auto* shown = form_->findChild<QWidget*>(widget);
    QVERIFY(shown != nullptr);
    const Weight bold = WeightOf(Drawn(shown));
    const Weight regular = WeightOf(DrawnRegular(shown));
    QVERIFY(regular.share > 0 && regular.stroke > 0);
    const QString figures = QStringLiteral("%1: share x%2, stroke x%3 (%4)")
                                .arg(widget)
                                .arg(bold.share / regular.share, 0, 'f', 2)
                                .arg(bold.stroke / regular.stroke, 0, 'f', 2)
                                .arg(QFontInfo(shown->font()).family());
    qInfo("%s", qPrintable(figures));
    QVERIFY2(bold.share >= kLeastRatio * regular.share, qPrintable(figures));
    QVERIFY2(bold.stroke >= kLeastRatio * regular.stroke, qPrintable(figures));
  }

  // The listing's rows span the code panel; the text of each must end inside it.
  void listingLinesFitTheirPanel() {
    auto* panel = form_->findChild<QWidget*>(QStringLiteral("CodePanel"));
    const QList<QLabel*> rows = window_reader::CodeRows(*form_);
    QCOMPARE(rows.size(), 15);
    for (QLabel* row : rows) {
      const int width = QFontMetrics(row->font()).horizontalAdvance(row->text());
      QVERIFY2(
          width <= panel->width(),
          qPrintable(
              QStringLiteral("%1: %2 px of %3").arg(row->text()).arg(width).arg(panel->width())));
    }
  }

  // The widest caption a cell shows during a run, and the one it shows at rest.
  void captionsFitTheirCells_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("?!") << QStringLiteral("?!");
    QTest::newRow("-1") << QStringLiteral("-1");
    QTest::newRow("10") << QStringLiteral("10");
    QTest::newRow("11") << QStringLiteral("11");
  }
  void captionsFitTheirCells() {
    QFETCH(QString, caption);
    for (const char* name : {"z_i", "za0", "za9"}) {
      auto* cell = form_->findChild<QWidget*>(QLatin1String(name));
      // The face inside the cell's border and bevel, two pixels on every side.
      const int face = cell->width() - 4;
      const int width = QFontMetrics(cell->font()).horizontalAdvance(caption);
      QVERIFY2(width <= face, qPrintable(QStringLiteral("%1 in %2: %3 px of %4")
                                             .arg(caption, QLatin1String(name))
                                             .arg(width)
                                             .arg(face)));
    }
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(BoldTextsTest)
#include "bold_texts_test.moc"
