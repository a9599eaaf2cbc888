// The memory cells: binding by name, showing a scene as (before, after) over captions and
// marks, and what a cell looks like when drawn.

#include "memory_cells.h"

#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "cell_panel.h"
#include "ink.h"
#include "look.h"

namespace {

constexpr int kCells = 12;  // z_i, then za0 .. za10

// Marks as letters: N neutral, R read, W written.
demo::Mark MarkOf(QChar letter) {
  return letter == u'R'   ? demo::Mark::Read
         : letter == u'W' ? demo::Mark::Written
                          : demo::Mark::None;
}

// The letter of the colour a cell's face is drawn in.
QChar LetterOf(const QColor& color) {
  if (color == look::clInfoBk()) {
    return u'N';
  }
  if (color == look::Color(demo::Colour::Read)) {
    return u'R';
  }
  return color == look::Color(demo::Colour::Yellow) ? u'W' : u'?';
}

// A caption no operation sets, to see what stays untouched.
const QString kUntouched = QStringLiteral("stray");

// A state of all twelve cells as text: marks "i|0123456789X" and captions separated by blanks,
// the cell of i first.
struct State {
  QString marks;
  QString captions;
};

const QString kAllUnknown = QStringLiteral("?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!");
const QString kAllNeutral = QStringLiteral("N|NNNNNNNNNNN");

demo::Scene SceneOf(const State& state) {
  demo::Scene scene;
  const QStringList captions = state.captions.split(u' ');
  const QString marks = QString(state.marks).remove(u'|');
  for (int c = 0; c < kCells; ++c) {
    demo::CellScene& cell = scene.cells[static_cast<std::size_t>(c)];
    cell.text = captions[c].toStdString();
    cell.mark = MarkOf(marks[c]);
  }
  return scene;
}

}  // namespace

class MemoryCellsTest : public QObject {
  Q_OBJECT

 private:
  // The twelve cells on a small parent, the array cells one level further down and created
  // backwards, so only their names can tell them apart; za11 is a stray cell that no
  // operation may touch.
  struct Rig {
    QWidget window;
    QWidget* row = new QWidget(&window);
    CellPanel* z_i = new CellPanel(&window);
    CellPanel* stray = new CellPanel(row);
    std::array<CellPanel*, 11> za{};
    MemoryCells cells{&window, z_i};

    Rig() {
      z_i->setObjectName(QStringLiteral("z_i"));
      stray->setObjectName(QStringLiteral("za11"));
      for (int k = 10; k >= 0; --k) {
        za[k] = new CellPanel(row);
        za[k]->setObjectName(QStringLiteral("za%1").arg(k));
      }
      cells.BindArrayCells();
    }
    CellPanel* Cell(int index) const { return index == 0 ? z_i : za[index - 1]; }

    void Set(const State& state) {
      const QStringList captions = state.captions.split(u' ');
      const QString marks = QString(state.marks).remove(u'|');
      for (int c = 0; c < kCells; ++c) {
        Cell(c)->setCaption(captions[c]);
        Cell(c)->setMark(MarkOf(marks[c]));
      }
    }
    State Get() const {
      State state;
      QStringList captions;
      for (int c = 0; c < kCells; ++c) {
        captions.append(Cell(c)->caption());
        state.marks.append(LetterOf(Cell(c)->color()));
        if (c == 0) {
          state.marks.append(u'|');
        }
      }
      state.captions = captions.join(u' ');
      return state;
    }
  };

 private slots:
  void initTestCase() { look::EnsureFonts(); }

  // The font is the window definition's (the window's own test holds it at 40 px bold).
  void newCellShowsUnknownOnNeutral() {
    const CellPanel cell;
    QCOMPARE(cell.caption(), QStringLiteral("?!"));
    QCOMPARE(cell.mark(), demo::Mark::None);
    QCOMPARE(cell.color(), look::clInfoBk());
    QCOMPARE(cell.palette().color(QPalette::WindowText), look::Color(demo::Colour::Maroon));
    QVERIFY(!cell.cell().has_value());
  }

  // The face follows the mark and nothing else: read light orange ($0080C2FF), written
  // yellow ($0000FFFF), neutral the system's tooltip background (clInfoBk).
  void faceIsTheMarkColour_data() {
    QTest::addColumn<int>("markCode");
    QTest::addColumn<QColor>("face");
    QTest::newRow("read") << int(demo::Mark::Read) << QColor(255, 194, 128);
    QTest::newRow("written") << int(demo::Mark::Written) << QColor(255, 255, 0);
    QTest::newRow("neutral again")
        << int(demo::Mark::None)
        << QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase);
  }
  void faceIsTheMarkColour() {
    QFETCH(int, markCode);
    QFETCH(QColor, face);
    const auto mark = static_cast<demo::Mark>(markCode);
    CellPanel cell;
    cell.setMark(mark == demo::Mark::None ? demo::Mark::Written : demo::Mark::None);
    cell.setMark(mark);
    QCOMPARE(cell.mark(), mark);
    QCOMPARE(cell.color(), face);
  }

  void arrayCellsAreBoundByName() {
    const Rig rig;
    for (int k = 0; k <= 10; ++k) {
      QCOMPARE(rig.cells.ZA(k), rig.za[k]);
      QCOMPARE(rig.cells.ZA(k)->objectName(), QStringLiteral("za%1").arg(k));
      QVERIFY(rig.za[k]->cell() == demo::za(k));
    }
    QCOMPARE(rig.cells.z_i(), rig.z_i);
    QVERIFY(rig.z_i->cell() == demo::z_i);
    QVERIFY(!rig.stray->cell().has_value());
    QCOMPARE(rig.cells.ZA(-1), nullptr);
    QCOMPARE(rig.cells.ZA(11), nullptr);
  }

  // The scene before and after, as marks and captions; every cell whose caption or mark
  // differs takes the one of after, and nothing else is painted.
  void show_data() {
    QTest::addColumn<QString>("beforeMarks");
    QTest::addColumn<QString>("beforeCaptions");
    QTest::addColumn<QString>("afterMarks");
    QTest::addColumn<QString>("afterCaptions");

    const QString values = QStringLiteral("11 -1 0 1 2 3 4 5 6 7 8 9");

    QTest::newRow("i written") << kAllNeutral << kAllUnknown << "W|NNNNNNNNNNN"
                               << "11 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("caption in UTF-8")
        << kAllNeutral << kAllUnknown << kAllNeutral << "?! Ж-ё ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("every mark on A") << kAllNeutral << values << "N|RWNRWNRWNRW" << values;
    QTest::newRow("step 10 at i=0") << "W|NNNNNNNNNNN"
                                    << "0 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!"
                                    << "R|WNNNNNNNNNN"
                                    << "0 -1 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("step 80 at i=10")
        << "W|NNNNNNNNNNN" << QStringLiteral("10 -1 0 1 2 3 4 5 6 7 8 9") << "N|NNNNNNNNNWR"
        << QStringLiteral("10 -1 0 1 2 3 4 5 6 7 9 9");
    QTest::newRow("Stop") << "W|NNRWNNNNNNN" << values << kAllNeutral << kAllUnknown;
  }
  void show() {
    QFETCH(QString, beforeMarks);
    QFETCH(QString, beforeCaptions);
    QFETCH(QString, afterMarks);
    QFETCH(QString, afterCaptions);
    Rig rig;
    rig.Set({beforeMarks, beforeCaptions});
    rig.stray->setMark(demo::Mark::Written);
    rig.stray->setCaption(kUntouched);

    rig.cells.Show(SceneOf({beforeMarks, beforeCaptions}), SceneOf({afterMarks, afterCaptions}));

    const State after = rig.Get();
    QCOMPARE(after.marks, afterMarks);
    QCOMPARE(after.captions, afterCaptions);
    QCOMPARE(rig.stray->mark(), demo::Mark::Written);
    QCOMPARE(rig.stray->caption(), kUntouched);
  }

  // A cell the same in both scenes is left as it is, whatever it shows.
  void showLeavesAnUnchangedCellAlone() {
    Rig rig;
    rig.Set({kAllNeutral, kAllUnknown});
    rig.Cell(3)->setMark(demo::Mark::Written);
    rig.Cell(3)->setCaption(kUntouched);
    const demo::Scene idle = SceneOf({kAllNeutral, kAllUnknown});
    demo::Scene after = idle;
    after.cells[5].mark = demo::Mark::Read;
    rig.cells.Show(idle, after);
    QCOMPARE(rig.Get().marks, QStringLiteral("N|NNWNRNNNNNN"));
    QCOMPARE(rig.Cell(3)->caption(), kUntouched);
  }

  // A cell as drawn: the face in the mark colour inside the border, the caption in maroon
  // on one line, centred both ways and not cut off.
  void drawing_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<int>("width");
    const auto none = static_cast<int>(demo::Mark::None);
    const auto read = static_cast<int>(demo::Mark::Read);
    const auto written = static_cast<int>(demo::Mark::Written);
    const QColor yellow = look::Color(demo::Colour::Yellow);
    QTest::newRow("?! on neutral") << QStringLiteral("?!") << none << look::clInfoBk() << 60;
    QTest::newRow("-1 on written") << QStringLiteral("-1") << written << yellow << 60;
    QTest::newRow("11 on read") << QStringLiteral("11") << read << look::Color(demo::Colour::Read)
                                << 60;
    QTest::newRow("10 in a wide cell") << QStringLiteral("10") << written << yellow << 67;
    QTest::newRow("9 in a wide cell") << QStringLiteral("9") << none << look::clInfoBk() << 67;
  }
  void drawing() {
    QFETCH(QString, caption);
    QFETCH(int, mark);
    QFETCH(QColor, face);
    QFETCH(int, width);
    CellPanel cell;
    cell.setFont(look::Tahoma(40, true));  // the font the window definition gives every cell
    cell.resize(width, 57);
    cell.setCaption(caption);
    cell.setMark(static_cast<demo::Mark>(mark));
    const QImage image = cell.grab().toImage();
    const int h = cell.height();
    const int w = cell.width();

    // Border and bevel frame the face; inside them the face colour.
    for (const QPoint p : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0),
                           QPoint(w / 2, h - 1), QPoint(2, h / 2), QPoint(w - 3, h / 2)}) {
      QVERIFY2(image.pixelColor(p) != face,
               qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    for (const QPoint p : {QPoint(4, h / 2), QPoint(w - 5, h / 2), QPoint(w / 2, 4),
                           QPoint(w / 2, h - 5), QPoint(5, 5), QPoint(w - 6, h - 6)}) {
      QCOMPARE(image.pixelColor(p), face);
    }

    const QRect faceRect(4, 4, w - 8, h - 8);
    const QRect text = ink::Box(image, faceRect, face);
    QVERIFY(!text.isEmpty());
    QVERIFY(ink::Count(image, text, ink::Maroonish) > 20);
    // Not cut off: the ink keeps clear of the bevel.
    QVERIFY2(text.left() > 4 && text.right() < w - 5, qPrintable(QString::number(text.left())));
    QVERIFY(text.top() > 4 && text.bottom() < h - 5);
    const double faceMiddleX = faceRect.left() + (faceRect.width() - 1) / 2.0;
    const double textMiddleX = text.left() + (text.width() - 1) / 2.0;
    QVERIFY2(qAbs(textMiddleX - faceMiddleX) <= 4.0,
             qPrintable(QStringLiteral("%1 vs %2").arg(textMiddleX).arg(faceMiddleX)));
    const double faceMiddleY = faceRect.top() + (faceRect.height() - 1) / 2.0;
    const double textMiddleY = text.top() + (text.height() - 1) / 2.0;
    QVERIFY2(qAbs(textMiddleY - faceMiddleY) <= 4.0,
             qPrintable(QStringLiteral("%1 vs %2").arg(textMiddleY).arg(faceMiddleY)));
  }
};

QTEST_MAIN(MemoryCellsTest)
#include "memory_cells_test.moc"
