// Random learners on the real window: seeded sequences of whatever a learner can do next
// (click an enabled button, switch the page, or let the armed timer tick), each event
// followed by a check of everything the window shows against a model of the
// demonstration written independently here.

#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <array>
#include <memory>
#include <random>

#include "learner_events.h"
#include "weighted_pick.h"
#include "window_reader.h"

using namespace window_reader;

namespace {

// Drives the real window with seeded random events and keeps a Model in step with it. For each
// event Pick() chooses among those Model::CanHappen() allows, Perform() clicks or waits for a
// tick, Model::On() makes the same move, and Check() compares the two. The window moves before the
// model, and the step code that is due is read before either. Coverage adds up over the seeds, and
// cleanupTestCase() demands that the walks reached the step codes performed by Next or a tick. A
// failure prints the seed and the events so far.
enum class Situation { Idle, Manual, Automatic };
using learner::Event;
using learner::EventName;

namespace step = demo::step;
// Lines shown in blue until the first run begins. Stop() leaves no blue line, so this set does not
// return.
const QList<int> kFirstBlock = {4, 6, 7, 11, 12};

// What the learner must see, walked one visible step at a time.
struct Model {
  // The step to perform next, not the one last shown; Check() compares it with the window's
  // NextStep.
  int code = 0;
  int i = 0;
  // The values outlive a run: Stop() resets the captions, but leaves this array and i as they
  // were.
  std::array<int, 11> a{};
  bool automatic = false;
  Situation situation = Situation::Idle;
  int page = 0;
  // Counts over the whole sequence and is not reset by a new run, to match the signal spy.
  int ticks = 0;

  int line = 0;  // highlighted, 0 for none
  QList<int> block = kFirstBlock;
  QString iCaption = QStringLiteral("?!");
  // 'W' marks a cell the step wrote, 'R' one it read and 'N' neither. Using i merely as an index
  // does not mark it as read.
  QChar iMark = u'N';
  QStringList captions = QStringList(11, QStringLiteral("?!"));
  QString marks = QString(11, u'N');
  QString screen;

  // Changes the value, caption and mark together; every change to i during a run goes through
  // here.
  void SetI(int v) {
    i = v;
    iCaption = QString::number(v);
    iMark = u'W';
  }
  void ClearMarks() { marks.fill(u'N'); }
  // Numbers take three columns, so -1 and 0 give " -1  0". If the text ends in a newline, the
  // number goes in before it, which lets the second row grow above the final line break.
  void Write(int value) {
    const QString formatted = QString::number(value).rightJustified(3, u' ');
    if (screen.endsWith(u'\n')) {
      screen.insert(screen.size() - 1, formatted);
    } else {
      screen.append(formatted);
    }
  }
  // Text on a fresh line is closed with a newline. On an unfinished line it starts a new one and
  // stays open, so a Stop in mid-row leaves the end message without a newline. An empty text there
  // adds two newlines, ending the row and opening an empty line.
  void AddLine(const QString& text) {
    if (screen.isEmpty() || screen.endsWith(u'\n')) {
      screen += text + u'\n';
    } else {
      screen += u'\n' + text + (text.isEmpty() ? QStringLiteral("\n") : QString());
    }
  }

  // Performs the step in code and sets the following one. A complete run takes 92 calls, the first
  // made by Start or Auto: 23 for each of loops 1, 2 and 4, 21 for loop 3, one for the line break
  // and one for the end.
  void Step() {
    const auto k = [this](int index) { return static_cast<std::size_t>(index); };
    switch (code) {
      case step::kLoop1Entry:
        // The screen is cleared here and not in Stop(), so the output and end message of a run
        // stay until the next one starts.
        line = 6, screen.clear(), SetI(0), block = {6, 7}, code = step::kLoop1Body;
        break;
      case step::kLoop1Body:
        // Here i is read as a value and not just as an index, hence its 'R'. The cells receive -1
        // to 9.
        line = 7, iMark = u'R', a[k(i)] = i - 1, captions[i] = QString::number(a[k(i)]);
        ClearMarks(), marks[i] = u'W', code = step::kLoop1Step;
        break;
      case step::kLoop1Step:
        // The comma operator works from left to right, so the test sees the new i: 10 becomes 11
        // and leads to loop 2.
        line = 6, ClearMarks(), SetI(i + 1), code = i > 10 ? step::kLoop2Entry : step::kLoop1Body;
        break;
      case step::kLoop2Entry:
        line = 8, SetI(0), block = {8, 9}, code = step::kLoop2Body;
        break;
      case step::kLoop2Body:
        line = 9, iMark = u'N', ClearMarks(), marks[i] = u'R', Write(a[k(i)]),
        code = step::kLoop2Step;
        break;
      case step::kLoop2Step:
        line = 8, ClearMarks(), SetI(i + 1), code = i > 10 ? step::kWriteln : step::kLoop2Body;
        break;
      case step::kWriteln:
        // The first call ends the number row and opens an empty line, the second adds one more
        // newline. Write() then puts the second row in front of that last newline.
        line = 10, iMark = u'N', ClearMarks(), block = {}, AddLine({}), AddLine({}),
        code = step::kLoop3Entry;
        break;
      case step::kLoop3Entry:
        line = 11, SetI(10), block = {11, 12}, code = step::kLoop3Body;
        break;
      case step::kLoop3Body:
        // Runs from i = 10 down to 1, copying each cell to the one before it. The last cell holds
        // 9, so that value travels down and every cell ends as 9.
        line = 12, iMark = u'N', a[k(i - 1)] = a[k(i)];
        captions[i - 1] = QString::number(a[k(i - 1)]);
        ClearMarks(), marks[i - 1] = u'W', marks[i] = u'R', code = step::kLoop3Step;
        break;
      case step::kLoop3Step:
        line = 11, ClearMarks(), SetI(i - 1), code = i < 1 ? step::kLoop4Entry : step::kLoop3Body;
        break;
      case step::kLoop4Entry:
        line = 13, SetI(0), block = {13, 14}, code = step::kLoop4Body;
        break;
      case step::kLoop4Body:
        line = 14, iMark = u'N', ClearMarks(), marks[i] = u'R', Write(a[k(i)]),
        code = step::kLoop4Step;
        break;
      case step::kLoop4Step:
        line = 13, ClearMarks(), SetI(i + 1), code = i > 10 ? step::kEnd : step::kLoop4Body;
        break;
      case step::kEnd:
        // Reaching the end by stepping leaves the same state as pressing Stop.
        Stop();
        break;
      default:
        break;
    }
  }
  void Stop() {
    automatic = false, code = step::kLoop1Entry, line = 0, situation = Situation::Idle;
    iCaption = QStringLiteral("?!"), iMark = u'N', block = {}, ClearMarks();
    captions.fill(QStringLiteral("?!"));
    AddLine(kEndMessage);
  }

  void On(Event e) {
    switch (e) {
      case Event::Start:
        // Start performs the entry step at once, so the first Next already finds the loop body
        // due.
        situation = Situation::Manual, line = 0, automatic = false, code = step::kLoop1Entry,
        Step();
        break;
      case Event::Auto:
        situation = Situation::Automatic, automatic = true, code = step::kLoop1Entry, Step();
        break;
      case Event::Next:
        Step();
        break;
      case Event::Tick:
        ++ticks;
        Step();
        break;
      case Event::Pause:
        // Works in both directions and performs no step, so the step that is due stays the same
        // across the handover.
        automatic = !automatic;
        situation = automatic ? Situation::Automatic : Situation::Manual;
        break;
      case Event::Stop:
        Stop();
        break;
      case Event::OtherPage:
        page = 1 - page;
        break;
    }
  }

  // Buttons sit on the first page; the timer ticks wherever the learner looks.
  bool CanHappen(Event e) const {
    const bool front = page == 0;
    switch (e) {
      case Event::Start:
      case Event::Auto:
        return front && situation == Situation::Idle;
      case Event::Next:
        return front && situation == Situation::Manual;
      case Event::Stop:
      case Event::Pause:
        return front && situation != Situation::Idle;
      case Event::Tick:
        return situation == Situation::Automatic;
      case Event::OtherPage:
        // Possible in every state, so there is always an event to pick; in Idle on the second page
        // it is the only one.
        return true;
    }
    return false;
  }
};

// Next and the tick far more often than the rest, so runs get long enough to reach every
// loop and the end now and then.
Event Pick(const Model& model, std::mt19937& rng) {
  // In a manual run on the first page the possible events weigh 30 + 3 + 1 + 2 = 36, of which Next
  // has 30 and Stop 1.
  static constexpr std::array<Weighted<Event>, 7> kWeights = {{{Event::Start, 2},
                                                               {Event::Auto, 2},
                                                               {Event::Next, 30},
                                                               {Event::Tick, 30},
                                                               {Event::Pause, 3},
                                                               {Event::Stop, 1},
                                                               {Event::OtherPage, 2}}};
  return PickWeighted(
      kWeights, [&](Event e) { return model.CanHappen(e); }, rng);
}

QString ButtonsOf(Situation s) {
  switch (s) {
    case Situation::Idle:
      return kIdle;
    case Situation::Manual:
      return kManual;
    case Situation::Automatic:
      return kAutomatic;
  }
  return {};
}

// Works on the 15 lines of the listing: for 6 and 7 it returns 1 to 5 and 8 to 15.
QList<int> Complement(const QList<int>& lines) {
  QList<int> rest;
  for (int line = 1; line <= 15; ++line) {
    if (!lines.contains(line)) {
      rest.append(line);
    }
  }
  return rest;
}

// What the listing shows, read from the code panel alone: row backgrounds by majority,
// the ink by its solid pixels, as a learner would tell them apart.
Listing ReadCodePanel(const TForm1& form) {
  auto* panel = Find<QWidget>(form, "CodePanel");
  const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
  Listing listing;
  const QList<QLabel*> rows = CodeRows(form);
  for (int k = 0; k < rows.size(); ++k) {
    // Labels are placed relative to their parents, so each is mapped to the panel. Clipping to the
    // image keeps the scan line access in range.
    const QRect area = QRect(rows[k]->mapTo(panel, QPoint(0, 0)), rows[k]->size()) & image.rect();
    int yellow = 0;
    int white = 0;
    int blue = 0;
    int black = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = area.left(); x <= area.right(); ++x) {
        // The top byte of an RGB32 pixel carries no alpha; setting it makes the value comparable
        // with QColor::rgb(), which is opaque.
        const QRgb c = line[x] | 0xFF000000u;
        yellow += c == look::Color(demo::Colour::Yellow).rgb() ? 1 : 0;
        white += c == look::Color(demo::Colour::White).rgb() ? 1 : 0;
        // Only nearly pure ink counts. Smoothed glyph edges blend with the background and mostly
        // match neither blue nor black.
        const bool dark = qRed(c) < 60 && qGreen(c) < 60;
        blue += dark && qBlue(c) > 200 ? 1 : 0;
        black += dark && qBlue(c) < 60 ? 1 : 0;
      }
    }
    const int half = area.width() * area.height() / 2;
    if (yellow > half) {
      listing.yellowRows.append(k + 1);
    } else if (white <= half) {
      listing.otherBackground.append(k + 1);
    }
    // A row with both inks, or none, joins neither list. Check() expects the two lists to cover
    // all 15 lines between them, so such a row fails there.
    if (blue > 0 && black == 0) {
      listing.blueRows.append(k + 1);
    } else if (black > 0 && blue == 0) {
      listing.blackRows.append(k + 1);
    }
  }
  return listing;
}

constexpr int kSequences = 10;
constexpr int kEventsPerSequence = 300;

}  // namespace

class WindowModelTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window_reader::PrepareApplication(); }

  void randomLearner_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= kSequences; ++seed) {
      QTest::newRow(
          qPrintable(QStringLiteral("seed %1, %2 events").arg(seed).arg(kEventsPerSequence)))
          << seed;
    }
  }

  void randomLearner() {
    QFETCH(unsigned, seed);
    TForm1 form;
    form.Timer1().setInterval(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Created before the first event, so it counts every tick; one that comes unasked shows as a
    // difference from the model's count.
    QSignalSpy ticks(&form.Timer1(), &QtStepTimer::Tick);
    // The standard fixes this generator's output for a given seed, which makes a failing sequence
    // repeatable from its number.
    std::mt19937 rng(seed);
    Model model;
    QString path;

    Check(form, model, ticks);
    QVERIFY2(!QTest::currentTestFailed(), "the window as first shown");
    for (int n = 0; n < kEventsPerSequence; ++n) {
      const Event e = Pick(model, rng);
      path += QLatin1String(EventName(e)) + u' ';
      // Must be read before Perform(), because the step replaces NextStep.
      const int due = form.Core().trace.NextStep;
      if (e == Event::Tick && model.page == 1) {
        ++coverage_.ticksBehindThePage;
      }
      Perform(form, e, ticks);
      // A failed QVERIFY or QCOMPARE only returns from the helper it stands in, so the failure has
      // to be asked for here to stop the sequence.
      if (QTest::currentTestFailed()) {
        qWarning("seed %u, events: %s", seed, qPrintable(path));
        return;
      }
      model.On(e);
      // Only these two perform the step that was due; Start and Auto go back to the entry step
      // whatever was noted.
      if (e == Event::Next || e == Event::Tick) {
        coverage_.performed.insert(due);
      }
      Check(form, model, ticks);
      if (QTest::currentTestFailed()) {
        qWarning("seed %u, events: %s", seed, qPrintable(path));
        return;
      }
    }
    ++coverage_.sequences;
  }

  // The walks must have gone everywhere, or the checks above proved little.
  void cleanupTestCase() {
    // After a failed sequence, or when only some seeds were selected to run, the coverage is
    // incomplete and proves nothing.
    if (coverage_.sequences < kSequences) {
      return;
    }
    // Every code but 0, which only Start and Auto perform.
    for (const int code : demo::step::kAll) {
      if (code == step::kLoop1Entry) {
        continue;
      }
      QVERIFY2(coverage_.performed.contains(code), qPrintable(QString::number(code)));
    }
    QVERIFY(coverage_.ticksBehindThePage > 0);
  }

 private:
  static void Perform(TForm1& form, Event e, QSignalSpy& ticks) {
    const auto click = [&form](const char* name) {
      QTest::mouseClick(Find<QPushButton>(form, name), Qt::LeftButton);
    };
    switch (e) {
      case Event::Start:
        click("bbStart");
        break;
      case Event::Next:
        click("bbNext");
        break;
      case Event::Stop:
        click("bbStop");
        break;
      case Event::Auto:
        click("bbAuto");
        break;
      case Event::Pause:
        click("bbPauseAuto");
        break;
      case Event::Tick: {
        QVERIFY2(form.Timer1().Enabled(), "a tick was due, but the timer is not armed");
        const int before = static_cast<int>(ticks.count());
        // The wait ends with the first tick, or fails after 5 seconds. The count below then makes
        // sure that exactly one tick came, since the model takes one step per event.
        QVERIFY2(ticks.wait(5000), "the armed timer did not tick");
        QCOMPARE(static_cast<int>(ticks.count()), before + 1);
        break;
      }
      case Event::OtherPage: {
        auto* pages = Find<QTabWidget>(form, "PageControl1");
        QTabBar* tabs = pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(1 - pages->currentIndex()).center());
        break;
      }
    }
  }

  static void Check(TForm1& form, const Model& model, const QSignalSpy& ticks) {
    const demo::TraceState& trace = form.Core().trace;
    QCOMPARE(Buttons(form), ButtonsOf(model.situation));
    QCOMPARE(trace.Auto, model.automatic);
    QCOMPARE(form.Timer1().Enabled(), model.situation == Situation::Automatic);
    QVERIFY(demo::step::IsValid(trace.NextStep));
    QCOMPARE(trace.NextStep, model.code);
    QCOMPARE(static_cast<int>(ticks.count()), model.ticks);
    QCOMPARE(trace.x_i, model.i);
    QCOMPARE(trace.A, model.a);

    const auto* zi = Find<CellPanel>(form, "z_i");
    QCOMPARE(zi->caption(), model.iCaption);
    QCOMPARE(MarkOf(zi), model.iMark);
    // While a run is on, the caption shows the variable's value. In Idle it is "?!" although the
    // variable keeps its last value.
    if (model.situation != Situation::Idle) {
      QCOMPARE(zi->caption(), QString::number(trace.x_i));
    }
    QCOMPARE(ArrayCaptions(form), model.captions);
    QCOMPARE(ArrayMarks(form), model.marks);
    QCOMPARE(ScreenText(form), model.screen);

    QCOMPARE(Find<QTabWidget>(form, "PageControl1")->currentIndex(), model.page);
    // The listing is read from pixels, so it is checked only with the first page in front.
    if (model.page == 0) {
      const Listing listing = ReadCodePanel(form);
      QCOMPARE(listing.yellowRows, model.line == 0 ? QList<int>() : QList<int>{model.line});
      QCOMPARE(listing.otherBackground, QList<int>());
      QCOMPARE(listing.blueRows, model.block);
      QCOMPARE(listing.blackRows, Complement(model.block));
    }
  }

  // Lives in the test object, which serves all data rows, so the counts add up across the seeds.
  struct Coverage {
    QSet<int> performed;  // step codes performed by Next or a tick
    int ticksBehindThePage = 0;
    int sequences = 0;
  } coverage_;
};

QTEST_MAIN(WindowModelTest)
#include "window_model_test.moc"
