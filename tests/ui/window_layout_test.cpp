// The window's definition as built: where every component stands, its texts, fonts and
// colours, the frame of the window and the two pages. On a screen too small for the window
// (ARRAY_LOOPS_FIT_SCREEN) the same, each place and font scaled by the window's one factor.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "expected_program.h"
#include "form_layout.h"
#include "window_reader.h"

using namespace window_reader;

namespace {

using form::Sizing;

// Every component with its parent and its place in that parent, from the table that the
// page's geometry test reads as well.
struct Placement {
  QString name;
  QString parent;
  QRect rect;
  Sizing sizing = Sizing::Fixed;
};

struct Layout {
  QList<Placement> components;
  // Qt measures a text a pixel or two wider or narrower than Windows does, per label.
  int widthTolerance = 0;
};

// How the window definition sizes a component: only captions follow their text.
Sizing SizingOf(const QString& name) {
  for (const form::Caption& caption : form::kCaptions) {
    if (name ==
        QLatin1String(caption.component.data(), static_cast<qsizetype>(caption.component.size()))) {
      return caption.sizing;
    }
  }
  return Sizing::Fixed;
}

const Layout& TheLayout() {
  static const Layout layout = [] {
    QFile file(QStringLiteral(ARRAY_LOOPS_WINDOW_LAYOUT));
    if (!file.open(QIODevice::ReadOnly)) {
      qFatal("cannot read %s", ARRAY_LOOPS_WINDOW_LAYOUT);
    }
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    Layout read;
    read.widthTolerance = root.value(QStringLiteral("widthTolerance")).toInt(-1);
    for (const QJsonValue& value : root.value(QStringLiteral("components")).toArray()) {
      const QJsonObject c = value.toObject();
      const QJsonArray r = c.value(QStringLiteral("rect")).toArray();
      read.components.append(
          {c.value(QStringLiteral("name")).toString(), c.value(QStringLiteral("parent")).toString(),
           QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()),
           SizingOf(c.value(QStringLiteral("name")).toString())});
    }
    if (read.components.isEmpty() || read.widthTolerance < 0) {
      qFatal("%s holds no layout", ARRAY_LOOPS_WINDOW_LAYOUT);
    }
    return read;
  }();
  return layout;
}

const Placement* PlacementOf(const QString& name) {
  for (const Placement& p : TheLayout().components) {
    if (name == p.name) {
      return &p;
    }
  }
  return nullptr;
}

// The scale the window under test is laid out at.
int dpi = 96;

int Scaled(int pixels) {
  return demo::ScaledLength(pixels, dpi);
}

// The defined rect inside its parent, each edge scaled as the window scales it, so that
// neighbours still touch.
QRect ScaledInParent(const QRect& r) {
  return QRect(QPoint(Scaled(r.left()), Scaled(r.top())),
               QPoint(Scaled(r.left() + r.width()) - 1, Scaled(r.top() + r.height()) - 1));
}

// The defined origin relative to the page, through the defined parents.
QPoint PageOrigin(const Placement& p) {
  if (p.parent.isEmpty()) {
    return {0, 0};
  }
  return ScaledInParent(p.rect).topLeft() + PageOrigin(*PlacementOf(p.parent));
}

// The defined rect on the page. The credit line is anchored: as far from its parent's
// scaled right and bottom edges as defined.
QRect OnPage(const Placement& p) {
  if (p.parent.isEmpty()) {
    // A page: scaled where it stands in the window, below the tab strip.
    const QRect inWindow =
        ScaledInParent(p.rect.translated(form::kPageRect.left, form::kPageRect.top));
    return QRect(QPoint(0, 0), inWindow.size());
  }
  const QRect inParent = ScaledInParent(p.rect);
  if (p.sizing != Sizing::Credit) {
    return QRect(PageOrigin(p), inParent.size());
  }
  const Placement& corner = *PlacementOf(p.parent);
  const QRect box(PageOrigin(corner), ScaledInParent(corner.rect).size());
  const int right = Scaled(corner.rect.width() - p.rect.x() - p.rect.width());
  const int bottom = Scaled(corner.rect.height() - p.rect.y() - p.rect.height());
  QRect anchored(0, 0, inParent.width(), inParent.height());
  anchored.moveBottomRight(box.bottomRight() - QPoint(right, bottom));
  return anchored;
}

QWidget* PageOf(QWidget* widget) {
  auto* pages = widget->window()->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (pages->indexOf(w) >= 0) {
      return w;
    }
  }
  return nullptr;
}

bool IsTahoma(const QFont& font) {
  return QFontInfo(font).family() == QLatin1String("Tahoma");
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window_reader::PrepareApplication();
    form_ = window_reader::ShownWindow();
    QVERIFY(form_ != nullptr);
    dpi = form_->LayoutDpi();
    qInfo("laid out at %d dpi", dpi);
  }
  void cleanupTestCase() { form_.reset(); }

  // The first frame shows only the first page, so the second is built when it is first
  // brought forward. The slots below read it, so this one comes first.
  void secondPageIsBuiltWhenFirstShown() {
    QVERIFY(form_->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")) == nullptr);
    auto* pages = Find<QTabWidget>(*form_, "PageControl1");
    pages->setCurrentIndex(1);
    auto* memo = Find<QPlainTextEdit>(*form_, "Memo1");
    QVERIFY(memo != nullptr);
    QVERIFY(memo->isVisible());
    QCOMPARE(memo->parentWidget(), pages->widget(1));
    pages->setCurrentIndex(0);
    QVERIFY(!memo->isVisible());
  }

  void placement_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("onPage");
    QTest::addColumn<int>("sizing");
    for (const Placement& p : TheLayout().components) {
      QTest::newRow(qPrintable(p.name)) << p.parent << OnPage(p) << static_cast<int>(p.sizing);
    }
  }

  void placement() {
    QFETCH(QString, parent);
    QFETCH(QRect, onPage);
    QFETCH(int, sizing);
    QWidget* widget = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(widget != nullptr, "no such component");
    if (!parent.isEmpty()) {
      QCOMPARE(widget->parentWidget()->objectName(), parent);
    }
    QWidget* page = PageOf(widget);
    QVERIFY(page != nullptr);
    const QRect actual(widget->mapTo(page, QPoint(0, 0)), widget->size());
    // Heights of text follow the font exactly only at the scale it was measured at.
    const bool exactHeight = IsTahoma(widget->font()) && dpi == 96;

    switch (static_cast<Sizing>(sizing)) {
      case Sizing::Fixed:
        QCOMPARE(actual, onPage);
        break;
      case Sizing::TextHeight:
        QCOMPARE(actual.topLeft(), onPage.topLeft());
        QCOMPARE(actual.width(), onPage.width());
        if (exactHeight) {
          QCOMPARE(actual.height(), onPage.height());
        }
        break;
      case Sizing::Text:
        QCOMPARE(actual.topLeft(), onPage.topLeft());
        if (exactHeight) {
          QCOMPARE(actual.height(), onPage.height());
        }
        if (actual.width() != onPage.width()) {
          qInfo("%s: width %d, defined %d", QTest::currentDataTag(), actual.width(),
                onPage.width());
        }
        QVERIFY2(qAbs(actual.width() - onPage.width()) <= TheLayout().widthTolerance,
                 qPrintable(QStringLiteral("width %1").arg(actual.width())));
        break;
      case Sizing::Credit: {
        // Our credit text is our own, so only the anchored edges and the height are fixed.
        QCOMPARE(actual.right(), onPage.right());
        QCOMPARE(actual.bottom(), onPage.bottom());
        if (exactHeight) {
          QCOMPARE(actual.height(), onPage.height());
        }
        const auto* label = qobject_cast<QLabel*>(widget);
        QCOMPARE(actual.width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
        break;
      }
    }
  }

  void windowFrame() {
    TForm1& form = *form_;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    const QSize client(Scaled(1056), Scaled(606));
    QCOMPARE(form.size(), client);
    QCOMPARE(form.minimumSize(), client);
    QCOMPARE(form.maximumSize(), client);
    QCOMPARE(form.windowTitle(),
             QStringLiteral("Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(Find<QTabWidget>(form, "PageControl1")->geometry(), QRect(QPoint(0, 0), client));

    // Centred on the desktop less its panels when first shown, frame and all; a window larger
    // than that (the test's own screen may be) keeps its top left corner on it.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect outer = form.frameGeometry();
    const QPoint centred(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
                         desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
    const QPoint offset = outer.topLeft() - centred;
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
    if (dpi < 96) {
      QVERIFY2(desktop.contains(outer), "scaled down, yet not on the screen");
    }
  }

  void pages() {
    auto* pages = Find<QTabWidget>(*form_, "PageControl1");
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabPosition(), QTabWidget::North);
    QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("TabSheet1"));
    QCOMPARE(pages->tabText(0), QStringLiteral("Демонстрация"));
    QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("TabSheet2"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Скопировать текст программы"));
    QCOMPARE(pages->widget(2)->objectName(), QStringLiteral("TabSheet3"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Своя программа"));
    // The tab strip fits above the pages.
    QVERIFY(pages->tabBar()->geometry().bottom() <
            pages->widget(0)->mapTo(pages, QPoint()).y() + 2);
    QVERIFY(pages->widget(0)->mapTo(pages, QPoint()).x() >= 0);
    const QRect inside =
        QRect(pages->widget(0)->mapTo(pages, QPoint()), QSize(Scaled(1048), Scaled(578)));
    QVERIFY(pages->rect().contains(inside));
  }

  void captions_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Label4") << QStringLiteral(
        "Задание: определить чему окажутся равны элементы этого массива.");
    QTest::newRow("Label3") << QStringLiteral("Память:");
    QTest::newRow("Label2") << QStringLiteral("Массив \u0410:");
    QTest::newRow("Label1") << QStringLiteral("\u0049:");
    QTest::newRow("Label8") << QStringLiteral("Экран:");
    // The version as version.cmake holds it, through the build.
    QTest::newRow("Label9") << QStringLiteral("array-loops " ARRAY_LOOPS_TEST_VERSION);
    const char* indexLabels[] = {"Label5",  "Label18", "Label10", "Label11", "Label12", "Label13",
                                 "Label14", "Label15", "Label16", "Label17", "Label6"};
    for (int k = 0; k <= 10; ++k) {
      QTest::newRow(indexLabels[k]) << QString::number(k);
    }
    QTest::newRow("bbStart") << QStringLiteral("Start");
    QTest::newRow("bbNext") << QStringLiteral("Next");
    QTest::newRow("bbStop") << QStringLiteral("Stop");
    QTest::newRow("bbAuto") << QStringLiteral("Auto");
    QTest::newRow("bbPauseAuto") << QStringLiteral("Pause");
  }
  void captions() {
    QFETCH(QString, text);
    QObject* widget = form_->findChild<QObject*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->property("text").toString(), text);
  }

  // Only the Cyrillic letters of "Массив А:" and the Latin I of "I:" look alike elsewhere.
  void captionLettersAreOfTheirAlphabet() {
    const QString array = Find<QLabel>(*form_, "Label2")->text();
    for (QChar c : array) {
      if (c.isLetter()) {
        QCOMPARE(c.script(), QChar::Script_Cyrillic);
      }
    }
    QCOMPARE(Find<QLabel>(*form_, "Label1")->text().at(0), QChar(u'I'));
  }

  void fonts_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("monospaced");
    QTest::newRow("Form1") << 11 << false << false;
    QTest::newRow("Label4") << 11 << false << false;
    QTest::newRow("Label9") << 11 << false << false;
    QTest::newRow("bbStart") << 11 << false << false;
    QTest::newRow("bbPauseAuto") << 11 << false << false;
    QTest::newRow("Label3") << 19 << false << false;
    QTest::newRow("Label8") << 19 << false << false;
    QTest::newRow("Label2") << 24 << true << false;
    QTest::newRow("Label1") << 24 << true << false;
    QTest::newRow("Label5") << 19 << true << false;
    QTest::newRow("Label6") << 19 << true << false;
    QTest::newRow("z_i") << 40 << true << false;
    QTest::newRow("za0") << 40 << true << false;
    QTest::newRow("za10") << 40 << true << false;
    QTest::newRow("mOut") << 27 << true << true;
    QTest::newRow("Memo1") << 24 << false << false;
  }
  void fonts() {
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, monospaced);
    auto* widget = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    if (widget == nullptr && form_->objectName() == QLatin1String(QTest::currentDataTag())) {
      widget = form_.get();
    }
    QVERIFY(widget != nullptr);
    const QFont font = widget->font();
    QCOMPARE(font.pixelSize(), Scaled(pixels));
    QCOMPARE(font.bold(), bold);
    if (monospaced) {
      QVERIFY(QFontInfo(font).fixedPitch());
    } else if (QFontInfo(look::Tahoma(pixels, bold)).family() == QLatin1String("Tahoma")) {
      QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    }
  }

  // Captions defined as inert take no mouse input yet keep their own colours, not grey.
  void inertCaptions_data() {
    QTest::addColumn<QColor>("color");
    QTest::newRow("Label3") << look::Color(demo::Colour::Silver);
    QTest::newRow("Label8") << look::Color(demo::Colour::Silver);
    QTest::newRow("Label2") << look::clWindowText();
    QTest::newRow("Label1") << look::clWindowText();
    for (const char* name : {"Label5", "Label18", "Label10", "Label11", "Label12", "Label13",
                             "Label14", "Label15", "Label16", "Label17", "Label6"}) {
      QTest::newRow(name) << look::clWindowText();
    }
  }
  void inertCaptions() {
    QFETCH(QColor, color);
    auto* label = form_->findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
    if (label == nullptr) {
      QFAIL("no such label");
    }
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(label->isEnabled());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      QCOMPARE(label->palette().color(group, QPalette::WindowText), color);
    }
  }

  // What the panels paint: the white code area, the raised bevels, the window's own colour.
  void panelLook_data() {
    QTest::addColumn<bool>("bevel");
    QTest::addColumn<QColor>("fill");
    const QColor face = QApplication::palette().color(QPalette::Window);
    QTest::newRow("Panel7") << true << face;
    QTest::newRow("Panel8") << true << face;
    QTest::newRow("Panel6") << true << face;
    QTest::newRow("Panel2") << true << face;
    QTest::newRow("NPanel") << false << look::Color(demo::Colour::White);
    QTest::newRow("Panel1") << false << look::Color(demo::Colour::White);
    QTest::newRow("CodePanel") << false << look::Color(demo::Colour::White);
    QTest::newRow("Panel5") << false << face;
  }
  void panelLook() {
    QFETCH(bool, bevel);
    QFETCH(QColor, fill);
    auto* panel = form_->findChild<QFrame*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(panel != nullptr);
    if (bevel) {
      QCOMPARE(panel->frameShape(), QFrame::Panel);
      QCOMPARE(panel->frameShadow(), QFrame::Raised);
      QCOMPARE(panel->lineWidth(), 1);
      QCOMPARE(panel->contentsRect(), panel->rect().adjusted(1, 1, -1, -1));
    } else {
      QCOMPARE(panel->frameShape(), QFrame::NoFrame);
    }
    QCOMPARE(panel->palette().color(QPalette::Window), fill);
    // A corner pixel inside the bevel shows the fill where no child covers it.
    const QImage image = panel->grab().toImage();
    const QPoint inside = QPoint(bevel ? 1 : 0, bevel ? 1 : 0) + QPoint(0, image.height() - 3);
    if (panel->childAt(inside) == nullptr) {
      QCOMPARE(image.pixelColor(inside), fill);
    }
  }

  void screenBox() {
    auto* mOut = Find<QPlainTextEdit>(*form_, "mOut");
    QVERIFY(mOut->isReadOnly());
    QCOMPARE(mOut->palette().color(QPalette::Base), look::Color(demo::Colour::Cream));
    QCOMPARE(mOut->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(mOut->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(mOut->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // 33 characters in a row fit without wrapping.
    const int row = QFontMetrics(mOut->font()).horizontalAdvance(QString(33, u'9'));
    QVERIFY(row <= mOut->viewport()->width());
  }

  void programTextBox() {
    auto* memo = Find<QPlainTextEdit>(*form_, "Memo1");
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->textInteractionFlags(),
             Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->toPlainText().split(u'\n'), expected::kProgram);
  }

  // Typing into either text box changes nothing.
  void textBoxesRejectTyping_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("Memo1") << 1;
    QTest::newRow("mOut") << 0;
  }
  void textBoxesRejectTyping() {
    QFETCH(int, page);
    auto* pages = Find<QTabWidget>(*form_, "PageControl1");
    pages->setCurrentIndex(page);
    auto* box = form_->findChild<QPlainTextEdit*>(QString::fromLatin1(QTest::currentDataTag()));
    const QString before = box->toPlainText();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->toPlainText(), before);
    pages->setCurrentIndex(0);
  }

  // Ctrl+A, Ctrl+C on the second page put the whole program text on the clipboard.
  void programTextCanBeCopied() {
    auto* pages = Find<QTabWidget>(*form_, "PageControl1");
    pages->setCurrentIndex(1);
    auto* memo = Find<QPlainTextEdit>(*form_, "Memo1");
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text().split(u'\n'), expected::kProgram);
    pages->setCurrentIndex(0);
  }

  void buttonPictures_data() {
    QTest::addColumn<int>("unused");
    for (const char* name : {"bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"}) {
      QTest::newRow(name) << 0;
    }
  }
  void buttonPictures() {
    auto* button = form_->findChild<QPushButton*>(QString::fromLatin1(QTest::currentDataTag()));
    if (button == nullptr) {
      QFAIL("no such button");
    }
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->iconSize(), QSize(Scaled(24), Scaled(24)));
    QVERIFY(!button->isFlat());
  }

  // Tab moves through the buttons from left to right.
  void tabOrderFollowsTheButtonBar() {
    const QStringList order = {"bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"};
    QStringList seen;
    QWidget* w = Find<QWidget>(*form_, "bbStart");
    for (int guard = 0; guard < 200 && seen.size() < order.size(); ++guard) {
      if (order.contains(w->objectName()) && !seen.contains(w->objectName())) {
        seen.append(w->objectName());
      }
      w = w->nextInFocusChain();
    }
    QCOMPARE(seen, order);
  }

  // Later cells lie above earlier ones where they overlap; labels lie under every cell.
  void stacking_data() {
    QTest::addColumn<QString>("below");
    QTest::addColumn<QString>("above");
    for (int k = 0; k < 10; ++k) {
      const QString left = QStringLiteral("za%1").arg(k);
      const QString right = QStringLiteral("za%1").arg(k + 1);
      QTest::addRow("%s under %s", qPrintable(left), qPrintable(right)) << left << right;
    }
    const char* indexLabels[] = {"Label5",  "Label18", "Label10", "Label11", "Label12", "Label13",
                                 "Label14", "Label15", "Label16", "Label17", "Label6"};
    for (int k = 0; k <= 10; ++k) {
      QTest::addRow("%s under za%d", indexLabels[k], k)
          << QString::fromLatin1(indexLabels[k]) << QStringLiteral("za%1").arg(k);
    }
    QTest::newRow("Label1 under z_i") << "Label1"
                                      << "z_i";
    QTest::newRow("Label2 under za0") << "Label2"
                                      << "za0";
  }
  void stacking() {
    QFETCH(QString, below);
    QFETCH(QString, above);
    QWidget* lower = form_->findChild<QWidget*>(below);
    QWidget* upper = form_->findChild<QWidget*>(above);
    QCOMPARE(lower->parentWidget(), upper->parentWidget());
    const QObjectList& order = upper->parentWidget()->children();
    QVERIFY(order.indexOf(lower) < order.indexOf(upper));
  }

  // Text stands on the Windows baseline, one Windows ascent below the top of its label,
  // where the layout expects it; these captions have no descenders, so their lowest ink marks it.
  void textStandsOnTheBaseline_data() {
    QTest::addColumn<int>("unused");
    for (const char* name :
         {"Label2", "Label1", "Label5", "Label18", "Label10", "Label11", "Label12", "Label13",
          "Label14", "Label15", "Label16", "Label17", "Label6"}) {
      QTest::newRow(name) << 0;
    }
  }
  void textStandsOnTheBaseline() {
    auto* label = form_->findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
    if (label == nullptr) {
      QFAIL("no such label");
    }
    const QImage image = label->parentWidget()->grab(label->geometry()).toImage();
    int lowest = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() < 100 && c.green() < 100 && c.blue() < 100) {
          lowest = y;
        }
      }
    }
    QVERIFY2(lowest >= 0, "no text drawn");
    const int baseline = look::LineAscent(label->font());
    QVERIFY2(qAbs(lowest + 1 - baseline) <= 1,
             qPrintable(
                 QStringLiteral("text ends at %1, baseline at %2").arg(lowest + 1).arg(baseline)));
  }

  // Where a cell covers its left neighbour, the visible border is its own.
  void overlapShowsTheLaterCell() {
    auto* za0 = ArrayCell(*form_, 0);
    auto* za1 = ArrayCell(*form_, 1);
    const QPoint overlap = za1->geometry().topLeft() + QPoint(1, za1->height() / 2);
    QVERIFY(za0->geometry().contains(overlap));
    QCOMPARE(za1->parentWidget()->childAt(overlap), za1);
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
