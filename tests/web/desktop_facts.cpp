// Prints, as JSON, what the desktop window shows and says, for the page's tests to hold the
// page against: the look's colours, the captions, the program text, the words a screen
// reader hears of the cells and rows, the announcements of a complete run by the core's own
// narrator, and where each component of the window stands on its page.

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <cstdio>

#include "accessibility.h"
#include "cell_panel.h"
#include "demonstration.h"
#include "look.h"
#include "narration.h"
#include "program_text.h"
#include "scene_views.h"
#include "tform1.h"

namespace {

QString Css(const QColor& c) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QJsonObject Seen(const demo::Scene& scene) {
  QJsonArray cells;
  for (const demo::CellScene& cell : scene.cells) {
    cells.append(QString::fromStdString(cell.text));
  }
  QStringList rows;
  for (const std::string& row : scene.screen) {
    rows.append(QString::fromStdString(row));
  }
  return {{"line", scene.line}, {"cells", cells}, {"screen", rows.join(QLatin1Char('\n'))}};
}

// What the core's narrator says after Start and after each of the 91 clicks on Next, and
// what the learner sees then (the current line, the cells' captions, the screen's text),
// which tells the steps of a run apart.
QJsonObject RunAnnouncements() {
  demo::testing::KeepingView view(true);
  demo::testing::FlagTimer timer;
  demo::Demonstration core(view, timer);
  core.Prepare();
  QJsonArray said;
  QJsonArray seen;
  core.bbStartClick();
  said.append(QString::fromStdString(view.said));
  seen.append(Seen(view.scene));
  for (int k = 0; k < 91; ++k) {
    core.bbNextClick();
    said.append(QString::fromStdString(view.said));
    seen.append(Seen(view.scene));
  }
  // Pause in a run by hand, to automatic stepping and back.
  QJsonArray pause;
  core.bbStartClick();
  for (int k = 0; k < 2; ++k) {
    core.bbPauseAutoClick();
    pause.append(QString::fromStdString(view.said));
  }
  return {{"said", said}, {"seen", seen}, {"pause", pause}};
}

QWidget* PageOf(QTabWidget* pages, QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (pages->indexOf(w) >= 0) {
      return w;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  look::EnsureFonts();
  a11y::Install();
  TForm1 form;
  form.show();
  QApplication::processEvents();
  // The second page is built when it is first shown; the page shows it from the start.
  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  pages->setCurrentIndex(1);
  QApplication::processEvents();
  pages->setCurrentIndex(0);
  QApplication::processEvents();

  // The palette's colours by their names, as the desktop converts them.
  QJsonObject colours{{"clInfoBk", Css(look::clInfoBk())}};
  for (const demo::NamedColour& entry : demo::palette::kAll) {
    colours.insert(QLatin1String(entry.name), Css(look::Color(entry.colour)));
  }

  QJsonObject captions;
  for (QLabel* label : form.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label")))) {
    captions.insert(label->objectName(), label->text());
  }
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (!button->objectName().isEmpty()) {
      captions.insert(button->objectName(), button->text());
    }
  }
  for (int k = 0; k < pages->count(); ++k) {
    captions.insert(pages->widget(k)->objectName(), pages->tabText(k));
  }

  QJsonArray lines;
  QJsonArray rowSpeech;
  const QStringList program = SampleProgramLines();
  for (int k = 0; k < program.size(); ++k) {
    lines.append(program[k]);
    QJsonArray said;
    for (int marks = 0; marks < 4; ++marks) {  // plain, current, active, current and active
      said.append(a11y::RowSpeech(k + 1, program[k], (marks & 1) != 0, (marks & 2) != 0));
    }
    rowSpeech.append(said);
  }

  // What each cell of the window says as its name.
  QJsonObject variables;
  for (CellPanel* cell : form.findChildren<CellPanel*>()) {
    variables.insert(cell->objectName(),
                     QAccessible::queryAccessibleInterface(cell)->text(QAccessible::Name));
  }

  QJsonObject rects;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    QWidget* page = PageOf(pages, w);
    if (page == nullptr || w->objectName().isEmpty() ||
        w->objectName().startsWith(QLatin1String("qt_"))) {
      continue;
    }
    const QPoint at = w->mapTo(page, QPoint(0, 0));
    rects.insert(w->objectName(), QJsonArray{at.x(), at.y(), w->width(), w->height()});
  }

  const QJsonObject run = RunAnnouncements();
  const QJsonObject facts{
      {"title", form.windowTitle()},
      {"colours", colours},
      {"captions", captions},
      {"programLines", lines},
      {"memo1", form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText()},
      {"rowSpeech", rowSpeech},
      {"cellVariables", variables},
      {"markWords", QJsonObject{{"N", a11y::kNotUsed}, {"R", a11y::kRead}, {"W", a11y::kWritten}}},
      {"screenName", a11y::kScreen},
      {"runAnnouncements", run["said"]},
      {"runSteps", run["seen"]},
      {"pauseWords", run["pause"]},
      {"endMessage", QString::fromUtf8(demo::kEndMessage)},
      {"rectsOnPage", rects},
      // How far apart the screen draws its rows, in pixels.
      {"screenRowPitch",
       QFontMetrics(form.findChild<QPlainTextEdit*>(QStringLiteral("mOut"))->font()).lineSpacing()},
  };
  const QByteArray json = QJsonDocument(facts).toJson(QJsonDocument::Indented);
  std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
  return 0;
}
