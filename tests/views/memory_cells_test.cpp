// The memory cells: binding by name, every cell operation as (operation, before, after) over
// captions and mark colours, and what a cell looks like when drawn.

#include "memory_cells.h"

#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "cell_panel.h"
#include "ink.h"
#include "look.h"

namespace {

using CellCalls = std::function<void(MemoryCells&)>;

constexpr int kCells = 12;       // z_i, then za0 .. za10
const QColor kOther(0, 160, 0);  // a colour no operation sets, to see what stays untouched

// Marks as letters: N neutral, R read, W written, G the other colour.
QColor ColorOf(QChar mark) {
  switch (mark.unicode()) {
    case u'R':
      return look::ReadColor;
    case u'W':
      return look::clYellow;
    case u'G':
      return kOther;
    default:
      return look::clInfoBk();
  }
}

QChar MarkOf(const QColor& color) {
  if (color == look::clInfoBk()) {
    return u'N';
  }
  if (color == look::ReadColor) {
    return u'R';
  }
  if (color == look::clYellow) {
    return u'W';
  }
  return color == kOther ? u'G' : u'?';
}

demo::IndexSet Indexes(std::initializer_list<int> indexes) {
  return demo::MakeSet(indexes);
}

// A state of all twelve cells as text: marks "i|0123456789X" and captions separated by blanks,
// the cell of i first.
struct State {
  QString marks;
  QString captions;
};

const QString kAllUnknown = QStringLiteral("?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!");
const QString kAllNeutral = QStringLiteral("N|NNNNNNNNNNN");

}  // namespace

Q_DECLARE_METATYPE(CellCalls)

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
        Cell(c)->setColor(ColorOf(marks[c]));
      }
    }
    State Get() const {
      State state;
      QStringList captions;
      for (int c = 0; c < kCells; ++c) {
        captions.append(Cell(c)->caption());
        state.marks.append(MarkOf(Cell(c)->color()));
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

  void newCellShowsUnknownOnNeutral() {
    const CellPanel cell;
    QCOMPARE(cell.caption(), QStringLiteral("?!"));
    QCOMPARE(cell.color(), look::clInfoBk());
    QCOMPARE(cell.palette().color(QPalette::WindowText), look::clMaroon);
    QCOMPARE(QFontInfo(cell.font()).pixelSize(), 40);
    QVERIFY(cell.font().bold());
  }

  void arrayCellsAreBoundByName() {
    const Rig rig;
    for (int k = 0; k <= 10; ++k) {
      QCOMPARE(rig.cells.ZA(k), rig.za[k]);
      QCOMPARE(rig.cells.ZA(k)->objectName(), QStringLiteral("za%1").arg(k));
    }
    QCOMPARE(rig.cells.z_i(), rig.z_i);
    QCOMPARE(rig.cells.ZA(-1), nullptr);
    QCOMPARE(rig.cells.ZA(11), nullptr);
  }

  void operations_data() {
    QTest::addColumn<CellCalls>("op");
    QTest::addColumn<QString>("beforeMarks");
    QTest::addColumn<QString>("beforeCaptions");
    QTest::addColumn<QString>("afterMarks");
    QTest::addColumn<QString>("afterCaptions");

    const QString mixed = QStringLiteral("G|RWGNRWGNRWG");
    const QString values = QStringLiteral("11 -1 0 1 2 3 4 5 6 7 8 9");

    // ShowCell: the text, then the written mark only when asked.
    QTest::newRow("ShowCell i marked")
        << CellCalls([](MemoryCells& c) { c.ShowCell(demo::z_i, "11", true); }) << kAllNeutral
        << kAllUnknown << "W|NNNNNNNNNNN"
        << "11 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("ShowCell i unmarked after written stays yellow")
        << CellCalls([](MemoryCells& c) { c.ShowCell(demo::z_i, "?!", false); }) << "W|NNNNNNNNNNN"
        << values << "W|NNNNNNNNNNN"
        << "?! -1 0 1 2 3 4 5 6 7 8 9";
    QTest::newRow("ShowCell i unmarked keeps the read mark")
        << CellCalls([](MemoryCells& c) { c.ShowCell(demo::z_i, "0", false); }) << "R|NNNNNNNNNNN"
        << kAllUnknown << "R|NNNNNNNNNNN"
        << "0 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("ShowCell A[10] marked")
        << CellCalls([](MemoryCells& c) { c.ShowCell(demo::za(10), "9", true); }) << mixed
        << kAllUnknown << "G|RWGNRWGNRWW"
        << "?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! 9";
    QTest::newRow("ShowCell takes UTF-8")
        << CellCalls([](MemoryCells& c) { c.ShowCell(demo::za(0), "Ж-ё", false); }) << kAllNeutral
        << kAllUnknown << kAllNeutral << "?! Ж-ё ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("ShowCell without a cell does nothing") << CellCalls([](MemoryCells& c) {
      c.ShowCell(demo::za(11), "x", true);
      c.ShowCell(demo::za(-5), "x", true);
    }) << mixed << values << mixed << values;

    // SetCellMark and its three names.
    QTest::newRow("mode -1 reads")
        << CellCalls([](MemoryCells& c) { c.SetCellMark(demo::z_i, MemoryCells::kRead); })
        << "W|NNNNNNNNNNN" << values << "R|NNNNNNNNNNN" << values;
    QTest::newRow("mode 0 clears")
        << CellCalls([](MemoryCells& c) { c.SetCellMark(demo::za(3), MemoryCells::kNeutral); })
        << mixed << values << "G|RWGNRWGNRWG" << values;
    QTest::newRow("mode 0 clears a written A[1]")
        << CellCalls([](MemoryCells& c) { c.SetCellMark(demo::za(1), 0); }) << mixed << values
        << "G|RNGNRWGNRWG" << values;
    QTest::newRow("mode 1 writes")
        << CellCalls([](MemoryCells& c) { c.SetCellMark(demo::za(0), 1); }) << mixed << values
        << "G|WWGNRWGNRWG" << values;
    for (const int mode : {2, -2, 100}) {
      QTest::addRow("mode %d changes nothing", mode) << CellCalls([mode](MemoryCells& c) {
        c.SetCellMark(demo::z_i, mode);
        c.SetCellMark(demo::za(1), mode);
      }) << mixed << values << mixed << values;
    }
    QTest::newRow("MarkCellRead i") << CellCalls([](MemoryCells& c) { c.MarkCellRead(demo::z_i); })
                                    << "W|NNNNNNNNNNN" << values << "R|NNNNNNNNNNN" << values;
    QTest::newRow("MarkCellNeutral i")
        << CellCalls([](MemoryCells& c) { c.MarkCellNeutral(demo::z_i); }) << "W|WWWWWWWWWWW"
        << values << "N|WWWWWWWWWWW" << values;
    QTest::newRow("MarkCellWritten A[5]")
        << CellCalls([](MemoryCells& c) { c.MarkCellWritten(demo::za(5)); }) << kAllNeutral
        << values << "N|NNNNNWNNNNN" << values;

    // The array operations never touch the cell of i.
    QTest::newRow("ClearArrayMarks leaves i")
        << CellCalls([](MemoryCells& c) { c.ClearArrayMarks(); }) << mixed << values
        << "G|NNNNNNNNNNN" << values;
    QTest::newRow("ClearArrayMarks leaves written i")
        << CellCalls([](MemoryCells& c) { c.ClearArrayMarks(); }) << "W|WWWWWWWWWWW" << kAllUnknown
        << "W|NNNNNNNNNNN" << kAllUnknown;
    QTest::newRow("ColorArrayCells 0,5,10") << CellCalls([](MemoryCells& c) {
      c.ColorArrayCells(Indexes({0, 5, 10}), kOther);
    }) << kAllNeutral << values << "N|GNNNNGNNNNG"
                                            << values;
    QTest::newRow("ColorArrayCells ignores members above 10") << CellCalls([](MemoryCells& c) {
      c.ColorArrayCells(Indexes({10, 11, 12, 255}), look::ReadColor);
    }) << kAllNeutral << values << "N|NNNNNNNNNNR" << values;
    QTest::newRow("MarkArrayRead [] changes nothing")
        << CellCalls([](MemoryCells& c) { c.MarkArrayRead({}); }) << mixed << values << mixed
        << values;
    QTest::newRow("MarkArrayRead [11] changes nothing")
        << CellCalls([](MemoryCells& c) { c.MarkArrayRead(Indexes({11})); }) << mixed << values
        << mixed << values;
    QTest::newRow("MarkArrayWritten [] changes nothing")
        << CellCalls([](MemoryCells& c) { c.MarkArrayWritten({}); }) << mixed << values << mixed
        << values;
    QTest::newRow("MarkArrayRead [3] lays over the others")
        << CellCalls([](MemoryCells& c) { c.MarkArrayRead(Indexes({3})); }) << mixed << values
        << "G|RWGRRWGNRWG" << values;
    QTest::newRow("MarkArrayWritten [0,2] lays over the others") << CellCalls([](MemoryCells& c) {
      c.MarkArrayWritten(Indexes({0, 2}));
    }) << mixed << values << "G|WWWNRWGNRWG" << values;
    QTest::newRow("the later mark on one index decides") << CellCalls([](MemoryCells& c) {
      c.MarkArrayWritten(Indexes({4}));
      c.MarkArrayRead(Indexes({4}));
    }) << kAllNeutral << values << "N|NNNNRNNNNNN" << values;

    // The caption of A[k] alone.
    QTest::newRow("caption change keeps the colour")
        << CellCalls([](MemoryCells& c) { c.SetArrayCaption(1, "0"); }) << mixed << kAllUnknown
        << mixed << "?! ?! 0 ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("caption of a missing index does nothing") << CellCalls([](MemoryCells& c) {
      c.SetArrayCaption(11, "x");
      c.SetArrayCaption(-1, "x");
    }) << mixed << values << mixed << values;

    // The steps and Stop, as they use the cells.
    QTest::newRow("step 10 at i=0") << CellCalls([](MemoryCells& c) {
      c.MarkCellRead(demo::z_i);
      c.SetArrayCaption(0, "-1");
      c.ClearArrayMarks();
      c.MarkArrayWritten(Indexes({0}));
    }) << "W|NNNNNNNNNNN"
                                    << "0 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!"
                                    << "R|WNNNNNNNNNN"
                                    << "0 -1 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!";
    QTest::newRow("step 20 from i=10 to 11") << CellCalls([](MemoryCells& c) {
      c.ClearArrayMarks();
      c.ShowCell(demo::z_i, "11", true);
    }) << "R|NNNNNNNNNNW" << QStringLiteral("10 -1 0 1 2 3 4 5 6 7 8 9")
                                             << "W|NNNNNNNNNNN" << values;
    QTest::newRow("step 80 at i=10") << CellCalls([](MemoryCells& c) {
      c.MarkCellNeutral(demo::z_i);
      c.SetArrayCaption(9, "9");
      c.ClearArrayMarks();
      c.MarkArrayWritten(Indexes({9}));
      c.MarkArrayRead(Indexes({10}));
    }) << "W|NNNNNNNNNNN" << QStringLiteral("10 -1 0 1 2 3 4 5 6 7 8 9")
                                     << "N|NNNNNNNNNWR"
                                     << QStringLiteral("10 -1 0 1 2 3 4 5 6 7 9 9");
    QTest::newRow("Stop") << CellCalls([](MemoryCells& c) {
      c.ShowCell(demo::z_i, "?!", false);
      c.MarkCellNeutral(demo::z_i);
      c.ClearArrayMarks();
      for (int k = 0; k <= 10; ++k) {
        c.SetArrayCaption(k, "?!");
      }
    }) << "W|NNRWNNNNNNN" << values
                          << kAllNeutral << kAllUnknown;
  }
  void operations() {
    QFETCH(CellCalls, op);
    QFETCH(QString, beforeMarks);
    QFETCH(QString, beforeCaptions);
    QFETCH(QString, afterMarks);
    QFETCH(QString, afterCaptions);
    Rig rig;
    rig.Set({beforeMarks, beforeCaptions});
    rig.stray->setColor(kOther);
    rig.stray->setCaption(QStringLiteral("stray"));

    op(rig.cells);

    const State after = rig.Get();
    QCOMPARE(after.marks, afterMarks);
    QCOMPARE(after.captions, afterCaptions);
    QCOMPARE(rig.stray->color(), kOther);
    QCOMPARE(rig.stray->caption(), QStringLiteral("stray"));
  }

  // A cell as drawn: the face in the mark colour inside the border, the caption in maroon
  // on one line, centred both ways and not cut off.
  void drawing_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<int>("width");
    QTest::newRow("?! on neutral") << QStringLiteral("?!") << look::clInfoBk() << 60;
    QTest::newRow("-1 on written") << QStringLiteral("-1") << look::clYellow << 60;
    QTest::newRow("11 on read") << QStringLiteral("11") << look::ReadColor << 60;
    QTest::newRow("10 in a wide cell") << QStringLiteral("10") << look::clYellow << 67;
    QTest::newRow("9 in a wide cell") << QStringLiteral("9") << look::clInfoBk() << 67;
  }
  void drawing() {
    QFETCH(QString, caption);
    QFETCH(QColor, face);
    QFETCH(int, width);
    CellPanel cell;
    cell.resize(width, 57);
    cell.setCaption(caption);
    cell.setColor(face);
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
