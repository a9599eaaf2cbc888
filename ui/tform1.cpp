#include "tform1.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <utility>

#include "accessibility.h"
#include "cell_panel.h"
#include "code_listing.h"
#include "focus.h"
#include "look.h"
#include "memory_cells.h"
#include "narration.h"
#include "output_screen.h"
#include "page_style.h"
#include "pictures.h"
#include "program_text.h"
#include "ui_form1.h"
#include "ui_program_page.h"

namespace {

// Where the pages sit inside the tab widget: 1048 x 578 below the tab strip, with the
// pane's margin of 4 pixels around them.
constexpr QRect kPageRect{4, 24, 1048, 578};
constexpr int kPaneBorder = 4;

// The Designer files store point sizes; the window's fonts are character heights in pixels
// at 96 dots per inch (8 pt is 11 px), whatever the screen's own resolution.
QFont PixelFont(const QFont& stored) {
  const int pixels = qRound(stored.pointSizeF() * 96.0 / 72.0);
  return stored.family() == QLatin1String("Courier New") ? look::CourierNew(pixels, stored.bold())
                                                         : look::Tahoma(pixels, stored.bold());
}

// Every font the definition sets on `root` and below it, in pixels.
void ApplyPixelFonts(QWidget* root) {
  QList<QWidget*> set;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    // A font already given in pixels (the listing's rows) has no point size to convert.
    if (widget->testAttribute(Qt::WA_SetFont) && widget->font().pointSizeF() > 0) {
      set.append(widget);
    }
  }
  if (root->testAttribute(Qt::WA_SetFont)) {
    root->setFont(PixelFont(root->font()));
  }
  for (QWidget* widget : set) {
    widget->setFont(PixelFont(widget->font()));
  }
}

// Labels whose size is the extent of their text.
constexpr std::array kAutoSized = {"Label2",  "Label1",  "Label5",  "Label18", "Label10",
                                   "Label11", "Label12", "Label13", "Label14", "Label15",
                                   "Label16", "Label17", "Label6"};
// Labels stretched across their parent: only the height follows the font.
constexpr std::array kAutoHeight = {"Label3", "Label8"};
// Labels whose size is defined; their text still stands on the original's baseline.
constexpr std::array kFixedSize = {"Label4"};

// The credit stands this far from the right and bottom edges of the button bar.
constexpr int kCreditRight = 3;
constexpr int kCreditBottom = 4;
const QString kCredit = QStringLiteral("array-loops " ARRAY_LOOPS_VERSION);

// Calls its action once, when the watched widget is first shown.
class OnFirstShow : public QObject {
 public:
  OnFirstShow(QWidget* watched, std::function<void()> action)
      : QObject(watched), action_(std::move(action)) {
    watched->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && action_) {
      watched->removeEventFilter(this);
      std::exchange(action_, nullptr)();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::Form1>()),
      Timer1_(this) {
  // Before any widget is asked for its accessible interface.
  a11y::Install();
  ui->setupUi(this);
  Timer1_.setObjectName(QStringLiteral("Timer1"));
  setFixedSize(kClientWidth, kClientHeight);
  setWindowIcon(AppIcon());

  // The style belongs to the tab widget, which outlives every use of it.
  auto* pages = new PageStyle(kPageRect, kPaneBorder);
  pages->setParent(ui->PageControl1);
  ui->PageControl1->setStyle(pages);
  ui->PageControl1->tabBar()->setStyle(pages);
  // A page in the back gets its size only when first brought forward; give it now.
  for (int k = 0; k < ui->PageControl1->count(); ++k) {
    ui->PageControl1->widget(k)->resize(kPageRect.size());
  }

  ApplyFonts();
  ApplyLook();
  SizeLabels();

  // The first frame shows only the first page; the second is built when it is first shown.
  new OnFirstShow(ui->TabSheet2, [this] { BuildProgramPage(); });

  listing_ = std::make_unique<CodeListing>(SampleProgramText(), ui->CodePanel, ui->NPanel);
  cells_ = std::make_unique<MemoryCells>(this, ui->z_i);
  screen_ = std::make_unique<OutputScreen>(ui->mOut);
  announcer_ = std::make_unique<a11y::Announcer>(this);
  core_ = std::make_unique<demo::Demonstration>(*this, Timer1_);

  connect(ui->bbStart, &QPushButton::clicked, this, &TForm1::bbStartClick);
  connect(ui->bbNext, &QPushButton::clicked, this, &TForm1::bbNextClick);
  connect(ui->bbStop, &QPushButton::clicked, this, &TForm1::bbStopClick);
  connect(ui->bbAuto, &QPushButton::clicked, this, &TForm1::bbAutoClick);
  connect(ui->bbPauseAuto, &QPushButton::clicked, this, &TForm1::bbPauseAutoClick);
  connect(&Timer1_, &QtStepTimer::Tick, this, &TForm1::Timer1Timer);

  FormCreate();
  // The learner's first key press starts a run.
  ui->bbStart->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() {
  Timer1_.SetEnabled(false);
}

void TForm1::FormCreate() {
  listing_->BuildListing();
  cells_->BindArrayCells();
  core_->Prepare();
  created_ = true;
}

void TForm1::BuildProgramPage() {
  programPage_ = std::make_unique<Ui::ProgramPage>();
  programPage_->setupUi(ui->TabSheet2);
  ApplyPixelFonts(ui->TabSheet2);
  programPage_->Memo1->setPlainText(SampleProgramText());
  programPage_->Memo1->show();
}

void TForm1::ApplyFonts() {
  ApplyPixelFonts(this);
}

void TForm1::ApplyLook() {
  // Captions marked inert only show text: enabled, so they keep their own colours instead
  // of the greyed look, but the mouse goes through them.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->property("inert").toBool()) {
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
  for (CellPanel* cell : findChildren<CellPanel*>()) {
    cell->setColor(look::clInfoBk());
  }
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    buttons_[k] = findChild<QPushButton*>(QLatin1String(demo::kButtonNames[k]));
    Q_ASSERT(buttons_[k] != nullptr);
    buttons_[k]->setIcon(ButtonPicture(static_cast<demo::Button>(k)));
  }
  ui->Label9->setText(kCredit);
}

namespace {
// Qt puts the baseline one ascent below the top of the label, and its ascent of Tahoma is
// smaller than the Windows one the layout was made with; the difference goes on top.
void PlaceBaseline(QLabel* label) {
  const int lower = look::LineAscent(label->font()) - QFontMetrics(label->font()).ascent();
  label->setContentsMargins(0, std::max(lower, 0), 0, 0);
}
}  // namespace

void TForm1::SizeLabels() {
  for (const auto& names :
       {std::span<const char* const>(kAutoSized), std::span<const char* const>(kAutoHeight),
        std::span<const char* const>(kFixedSize)}) {
    for (const char* name : names) {
      PlaceBaseline(findChild<QLabel*>(QLatin1String(name)));
    }
  }
  PlaceBaseline(ui->Label9);
  for (const char* name : kAutoSized) {
    auto* label = findChild<QLabel*>(QLatin1String(name));
    const QFontMetrics metrics(label->font());
    label->resize(metrics.horizontalAdvance(label->text()), look::LineHeight(label->font()));
  }
  for (const char* name : kAutoHeight) {
    auto* label = findChild<QLabel*>(QLatin1String(name));
    label->resize(label->width(), look::LineHeight(label->font()));
  }
  // The credit is anchored to the bottom right corner of the button bar.
  QLabel* credit = ui->Label9;
  const int width = QFontMetrics(credit->font()).horizontalAdvance(credit->text());
  const int height = look::LineHeight(credit->font());
  credit->setGeometry(ui->Panel6->width() - kCreditRight - width,
                      ui->Panel6->height() - kCreditBottom - height, width, height);
}

void TForm1::CenterOnDesktop() {
  const QScreen* desktop = QGuiApplication::primaryScreen();
  if (desktop == nullptr) {
    return;
  }
  const QRect area = desktop->geometry();
  const QSize outer = frameGeometry().size();
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

void TForm1::showEvent(QShowEvent* event) {
  // Inside a frame of its own (on Wayland) the frame is the window to place.
  if (!centred_ && !event->spontaneous() && isWindow()) {
    centred_ = true;
    CenterOnDesktop();
  }
  QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A countdown left running would step a window nobody sees any more.
  Timer1_.SetEnabled(false);
  QWidget::closeEvent(event);
}

void TForm1::Show(const demo::Scene& before, const demo::Scene& after) {
  listing_->Show(after);
  cells_->Show(before, after);
  screen_->Show(before, after);
  ShowButtons(before, after);
  // A screen reader hears where the focus went, then what the press or tick changed.
  if (created_) {
    announcer_->Say(QString::fromStdString(narrator_.Tell(before, after)));
  }
}

void TForm1::ShowButtons(const demo::Scene& before, const demo::Scene& after) {
  // Qt hands the focus of a button being disabled to whichever button is enabled at that
  // instant, halfway through switching them; the core's rule decides once all are switched.
  QPushButton* heir = nullptr;
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    QPushButton* button = buttons_[k];
    if (focusWidget() == button && button->isEnabled()) {
      if (const auto to = demo::FocusHandedOn(before, after, static_cast<demo::Button>(k))) {
        heir = buttons_[static_cast<std::size_t>(*to)];
        button->clearFocus();
      }
    }
  }
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    buttons_[k]->setEnabled(after.enabled[k]);
  }
  if (heir != nullptr && focusWidget() == nullptr) {
    heir->setFocus(Qt::TabFocusReason);
  }
}

void TForm1::bbStartClick() {
  core_->bbStartClick();
}
void TForm1::bbNextClick() {
  core_->bbNextClick();
}
void TForm1::bbStopClick() {
  core_->bbStopClick();
}
void TForm1::bbAutoClick() {
  core_->bbAutoClick();
}
void TForm1::bbPauseAutoClick() {
  core_->bbPauseAutoClick();
}
void TForm1::Timer1Timer() {
  core_->Timer1Timer();
}
