#include "tform1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "accessibility.h"
#include "cell_panel.h"
#include "code_listing.h"
#include "contrast_preference.h"
#include "focus.h"
#include "form_layout.h"
#include "look.h"
#include "memory_cells.h"
#include "narration.h"
#include "output_screen.h"
#include "own_program.h"
#include "page_style.h"
#include "pictures.h"
#include "program_editor.h"
#include "program_text.h"
#include "ready_programs.h"
#include "screen_fit.h"
#include "small_screen.h"
#include "ui_form1.h"
#include "ui_own_program_page.h"
#include "ui_program_page.h"
#include "words.h"

namespace {

// The window definition stores point sizes; every front end shows the character heights in
// pixels that its reader worked out, whatever the screen's own resolution, scaled with the
// window where the screen is too small for it.
QFont PixelFont(const form::Font& font, int dpi) {
  const int pixels = demo::ScaledLength(font.pixels, dpi);
  return font.face == form::Face::CourierNew ? look::CourierNew(pixels, font.bold)
                                             : look::Tahoma(pixels, font.bold);
}

// Every font the definition sets on a component at or below `root`.
void ApplyPixelFonts(QWidget* root, int dpi) {
  for (const form::FontOf& set : form::kFonts) {
    const QString name = QString::fromUtf8(set.component.data(), set.component.size());
    if (root->objectName() == name) {
      root->setFont(PixelFont(set.font, dpi));
    } else if (auto* widget = root->findChild<QWidget*>(name)) {
      widget->setFont(PixelFont(set.font, dpi));
    }
  }
}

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

TForm1::TForm1(QWidget* parent, int dpi)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::Form1>()),
      Timer1_(this),
      contrast_(new ContrastPreference(this)),
      dpi_(dpi) {
  // Before any widget is asked for its accessible interface.
  a11y::Install();
  ui->setupUi(this);
  small_screen::ScaleGeometry(this, dpi_);
  Timer1_.setObjectName(QStringLiteral("Timer1"));
  setFixedSize(Scale(kClientWidth), Scale(kClientHeight));
  setWindowIcon(AppIcon());

  // The style belongs to the tab widget, which outlives every use of it.
  const QRect pageRect(QPoint(Scale(form::kPageRect.left), Scale(form::kPageRect.top)),
                       QPoint(Scale(form::kPageRect.left + form::kPageRect.width) - 1,
                              Scale(form::kPageRect.top + form::kPageRect.height) - 1));
  // The third page, a learner's own program, after the two of the definition.
  ownSheet_ = new QWidget;
  ownSheet_->setObjectName(QStringLiteral("TabSheet3"));
  ui->PageControl1->addTab(ownSheet_, QStringLiteral("Своя программа"));
  auto* pages = new PageStyle(pageRect, Scale(form::kPaneBorder));
  pages->setParent(ui->PageControl1);
  ui->PageControl1->setStyle(pages);
  ui->PageControl1->tabBar()->setStyle(pages);
  // A page in the back gets its size only when first brought forward; give it now.
  for (int k = 0; k < ui->PageControl1->count(); ++k) {
    ui->PageControl1->widget(k)->resize(pageRect.size());
  }

  ApplyFonts();
  ApplyLook();
  SizeLabels();
  for (const form::Coloured& coloured : form::kColoured) {
    auto* widget = findChild<QWidget*>(
        QString::fromUtf8(coloured.component.data(), coloured.component.size()));
    Q_ASSERT(widget != nullptr);
    QPalette own(QColor(0, 0, 0));
    own.setResolveMask(0);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      for (const auto& [set, role] : {std::pair{coloured.background, QPalette::Window},
                                      std::pair{coloured.text, QPalette::WindowText},
                                      std::pair{coloured.base, QPalette::Base}}) {
        if (set) {
          own.setColor(group, role, widget->palette().color(group, role));
        }
      }
    }
    defined_.emplace_back(widget, own);
  }
  setPalette(look::WindowPalette());
  connect(contrast_, &ContrastPreference::Changed, this, [this](bool on) {
    look::SetHighContrast(on);
    ApplyColours();
  });

  // The first frame shows only the first page; the second is built when it is first shown.
  new OnFirstShow(ui->TabSheet2, [this] { BuildProgramPage(); });
  new OnFirstShow(ownSheet_, [this] { BuildOwnPage(); });
  sampleTask_ = ui->Label4->text();

  listing_ = std::make_unique<CodeListing>(SampleProgramLines(), ui->CodePanel, ui->NPanel,
                                           Scale(demo::kCodePixels));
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

  // Where the program is and what the buttons do, as the page reads it after Start.
  setAccessibleDescription(QString::fromUtf8(demo::kOverview));
  FormCreate();
  // The learner's first key press starts a run.
  ui->bbStart->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() {
  Timer1_.SetEnabled(false);
}

void TForm1::ApplyColours() {
  const QPalette palette = look::WindowPalette();
  setPalette(palette);
  if (window() != this) {
    window()->setPalette(palette);
  }
  const bool high = look::HighContrast();
  using demo::high_contrast::State;
  for (const auto& [widget, own] : defined_) {
    if (!high) {
      widget->setPalette(own);
      continue;
    }
    // What stands on a fixed colour of its own stands on the desktop's window colour; the
    // captions on the face take the face's text.
    const bool fixed = own.isBrushSet(QPalette::Active, QPalette::Window) ||
                       own.isBrushSet(QPalette::Active, QPalette::Base);
    const auto& hc = demo::high_contrast::LookOf(fixed ? State::Screen : State::Caption);
    QPalette mine(QColor(0, 0, 0));
    mine.setResolveMask(0);
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::WindowText}) {
      if (own.isBrushSet(QPalette::Active, role)) {
        mine.setColor(role,
                      look::SystemColour(role == QPalette::WindowText ? hc.text : hc.background));
      }
    }
    widget->setPalette(mine);
  }
  listing_->Recolour();
  if (ownPage_ != nullptr) {
    // The message in its own red, or in the desktop's text colour in high contrast.
    ownPage_->ErrorText->setPalette(high ? palette : errorColours_);
  }
  for (CellPanel* cell : findChildren<CellPanel*>()) {
    cell->update();
  }
}

void TForm1::changeEvent(QEvent* event) {
  // The desktop's colours changed: in high contrast the window draws with them.
  if (event->type() == QEvent::ApplicationPaletteChange && look::HighContrast()) {
    ApplyColours();
  }
  QWidget::changeEvent(event);
}

void TForm1::FormCreate() {
  listing_->BuildListing();
  cells_->BindArrayCells();
  core_->Prepare();
  created_ = true;
}

void TForm1::BuildProgramPage() {
  programPage_ = std::make_unique<Ui::ProgramPage>();
  // setupUi gives the page the size of the definition, which the scaled page keeps not.
  const QSize page = ui->TabSheet2->size();
  programPage_->setupUi(ui->TabSheet2);
  ui->TabSheet2->resize(page);
  small_screen::ScaleGeometry(ui->TabSheet2, dpi_);
  ApplyPixelFonts(ui->TabSheet2, dpi_);
  programPage_->Memo1->setPlainText(SampleProgramText());
  programPage_->Memo1->show();
}

namespace {

// The third page's definition gives point sizes, as the window's does; shown in pixels by
// the same rule (8 pt is 11 px at 96 dpi), scaled with the window.
void ApplyPointFonts(QWidget* page, int dpi) {
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    if (!widget->testAttribute(Qt::WA_SetFont)) {
      continue;
    }
    const QFont defined = widget->font();
    if (defined.pointSizeF() <= 0) {
      continue;
    }
    const int pixels = static_cast<int>(std::floor(defined.pointSizeF() * 96 / 72 + 0.5));
    const form::Font font{defined.family() == QLatin1String("Courier New") ? form::Face::CourierNew
                                                                           : form::Face::Tahoma,
                          pixels, defined.bold()};
    widget->setFont(PixelFont(font, dpi));
  }
}

// Puts the editor in the place of the text box the definition makes, with its properties.
ProgramEditor* InPlaceOf(QPlainTextEdit* box) {
  auto* editor = new ProgramEditor(box->parentWidget());
  editor->setObjectName(box->objectName());
  editor->setGeometry(box->geometry());
  editor->setFont(box->font());
  editor->setAccessibleName(box->accessibleName());
  editor->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
  editor->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
  editor->setLineWrapMode(box->lineWrapMode());
  editor->setReadOnly(false);
  editor->setTabChangesFocus(true);
  editor->stackUnder(box);
  delete box;
  return editor;
}

}  // namespace

void TForm1::BuildOwnPage() {
  ownPage_ = std::make_unique<Ui::OwnProgramPage>();
  const QSize page = ownSheet_->size();
  ownPage_->setupUi(ownSheet_);
  ownSheet_->resize(page);
  small_screen::ScaleGeometry(ownSheet_, dpi_);
  ApplyPointFonts(ownSheet_, dpi_);
  programEdit_ = InPlaceOf(ownPage_->ProgramEdit);
  // Made while the page shows, after Qt showed the children it had.
  for (QWidget* part : ownSheet_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    part->show();
  }
  ownPage_->ProgramEdit = programEdit_;
  programEdit_->document()->setDefaultFont(programEdit_->font());
  programEdit_->setPlainText(SampleProgramText());
  // The page's link belongs to the web page; the window has no address to put it in.
  ownPage_->bbLink->hide();
  ownPage_->LinkEdit->hide();
  for (const lang::ReadyProgram& ready : lang::ReadyPrograms()) {
    ownPage_->ReadyList->addItem(
        QString::fromUtf8(ready.title.data(), static_cast<qsizetype>(ready.title.size())));
  }
  ownPage_->ReadyList->setCurrentIndex(-1);
  ownPage_->ReadyList->setPlaceholderText(QStringLiteral("Выберите программу"));
  ownPage_->ErrorText->setTextFormat(Qt::PlainText);
  ownPage_->ErrorText->clear();
  errorColours_ = ownPage_->ErrorText->palette();
  // Tab goes from the box to the list and on along the buttons.
  QWidget::setTabOrder(programEdit_, ownPage_->ReadyList);
  QWidget::setTabOrder(ownPage_->ReadyList, ownPage_->bbShow);
  QWidget::setTabOrder(ownPage_->bbShow, ownPage_->bbSample);
  connect(programEdit_, &ProgramEditor::ShowRequested, this, &TForm1::bbShowClick);
  connect(ownPage_->bbShow, &QPushButton::clicked, this, &TForm1::bbShowClick);
  connect(ownPage_->bbSample, &QPushButton::clicked, this, &TForm1::bbSampleClick);
  connect(ownPage_->ReadyList, &QComboBox::activated, this, &TForm1::ReadyChosen);
  for (QLabel* label : ownSheet_->findChildren<QLabel*>()) {
    if (label->property("inert").toBool()) {
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
  ApplyColours();
}

void TForm1::bbShowClick() {
  if (programEdit_ == nullptr) {
    return;
  }
  const demo::Showing shown = demo::ShowProgram(programEdit_->toPlainText().toStdString());
  if (shown.error) {
    const QString message = QString::fromStdString(shown.error->message);
    ownPage_->ErrorText->setText(message);
    programEdit_->setFocus(Qt::OtherFocusReason);
    programEdit_->PlaceCaret(shown.error->at.line, shown.error->at.column);
    announcer_->Say(message);
    return;
  }
  ownPage_->ErrorText->clear();
  // On the Demonstration page, with the focus on Start, where a run begins.
  ui->PageControl1->setCurrentWidget(ui->TabSheet1);
  ui->bbStart->setFocus(Qt::OtherFocusReason);
  core_->Load(shown.program);
}

void TForm1::bbSampleClick() {
  if (ownPage_ != nullptr) {
    ownPage_->ErrorText->clear();
  }
  ui->PageControl1->setCurrentWidget(ui->TabSheet1);
  ui->bbStart->setFocus(Qt::OtherFocusReason);
  core_->Load(nullptr);
}

void TForm1::ReadyChosen(int index) {
  const auto ready = lang::ReadyPrograms();
  if (programEdit_ == nullptr || index < 0 || index >= static_cast<int>(ready.size())) {
    return;
  }
  const std::string_view text = ready[static_cast<std::size_t>(index)].text;
  programEdit_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  // Ready for Start on the Demonstration page; the focus stays in the list, so the next
  // program is one key away.
  const demo::Showing shown = demo::ShowProgram(text);
  ownPage_->ErrorText->setText(shown.error ? QString::fromStdString(shown.error->message)
                                           : QString());
  if (shown.program) {
    core_->Load(shown.program);
  }
}

void TForm1::ShowTask(const demo::Scene& scene) {
  const QString task = scene.program && !scene.program->layout.task.empty()
                           ? QString::fromStdString(scene.program->layout.task)
                           : sampleTask_;
  if (ui->Label4->text() != task) {
    ui->Label4->setText(task);
  }
}

void TForm1::ApplyFonts() {
  setFont(PixelFont(form::kWindowFont, dpi_));
  ApplyPixelFonts(this, dpi_);
}

void TForm1::ApplyLook() {
  // Captions marked inert only show text: enabled, so they keep their own colours instead
  // of the greyed look, but the mouse goes through them.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (label->property("inert").toBool()) {
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    buttons_[k] = findChild<QPushButton*>(QLatin1String(demo::kButtonNames[k]));
    Q_ASSERT(buttons_[k] != nullptr);
    buttons_[k]->setIcon(look::InWindowColours(ButtonPicture(static_cast<demo::Button>(k))));
  }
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
  for (const form::Caption& caption : form::kCaptions) {
    auto* label =
        findChild<QLabel*>(QString::fromUtf8(caption.component.data(), caption.component.size()));
    Q_ASSERT(label != nullptr);
    PlaceBaseline(label);
    const int height = look::LineHeight(label->font());
    const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    switch (caption.sizing) {
      case form::Sizing::Fixed:
        break;
      case form::Sizing::Text:
        label->resize(width, height);
        break;
      case form::Sizing::TextHeight:
        label->resize(label->width(), height);
        break;
      case form::Sizing::Credit: {
        // The program's name, then the version it was built as.
        label->setText(label->text() + QStringLiteral(" " ARRAY_LOOPS_VERSION));
        const int credit = QFontMetrics(label->font()).horizontalAdvance(label->text());
        const QWidget* corner = label->parentWidget();
        label->setGeometry(corner->width() - Scale(form::kCreditRight) - credit,
                           corner->height() - Scale(form::kCreditBottom) - height, credit, height);
        break;
      }
    }
  }
}

void TForm1::CenterOnDesktop() {
  const QScreen* desktop = QGuiApplication::primaryScreen();
  if (desktop == nullptr) {
    return;
  }
  // On the desktop less its panels, never with the title bar off its top.
  const QRect area = desktop->availableGeometry();
  const QSize outer = frameGeometry().size();
  const demo::Point at =
      demo::CentredIn(demo::Area{area.x(), area.y(), area.width(), area.height()},
                      demo::Extent{outer.width(), outer.height()});
  move(at.x, at.y);
}

void TForm1::showEvent(QShowEvent* event) {
  // Inside a frame of its own (on Wayland) the frame is the window to place.
  if (!centred_ && !event->spontaneous() && isWindow()) {
    centred_ = true;
    CenterOnDesktop();
  }
  if (!asked_) {
    asked_ = true;
    // After the first frame: start-up never waits for the desktop's answer.
    QTimer::singleShot(0, contrast_, &ContrastPreference::Ask);
  }
  QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A countdown left running would step a window nobody sees any more.
  Timer1_.SetEnabled(false);
  QWidget::closeEvent(event);
}

void TForm1::Show(const demo::Scene& before, const demo::Scene& after) {
  if (before.program != after.program) {
    ShowTask(after);
  }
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
