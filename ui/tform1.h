#pragma once

// TForm1 is the program's one window. The Designer file builds every widget of it. Three
// views wrap those widgets: CodeListing the listing panels, MemoryCells the twelve cells,
// OutputScreen the screen mOut. demo::Demonstration owns the trace state, the step machine
// and the scene; after every press and tick it hands this class (the SceneView) the scene
// before and after, and the window passes it to the views, sets the buttons, hands on the
// focus and says what changed to the screen reader. Clicks on the five buttons and the
// timer's ticks arrive at the slots below, which pass them to the core unchanged, so the
// window itself makes no decision about a run.

#include <QPalette>
#include <QWidget>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "demonstration.h"
#include "facts.h"
#include "interfaces.h"
#include "narration.h"
#include "screen_fit.h"
#include "step_timer.h"

class CodeListing;
class ContrastPreference;
class MemoryCells;
class OutputScreen;
class ProgramEditor;
class QPushButton;
namespace a11y {
class Announcer;
}

namespace Ui {
class Form1;
class OwnProgramPage;
class ProgramPage;
}  // namespace Ui

class TForm1 : public QWidget, public demo::SceneView {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = demo::kWindowWidth;
  static constexpr int kClientHeight = demo::kWindowHeight;

  // `dpi`: the scale the window is laid out at, 96 as defined; less on a screen too small
  // for it (small_screen.h), where every place, font and picture scales by the one factor.
  explicit TForm1(QWidget* parent = nullptr, int dpi = 96);
  ~TForm1() override;

  void Show(const demo::Scene& before, const demo::Scene& after) override;

  int LayoutDpi() const { return dpi_; }
  // The run as the core sees it, and the timer that drives automatic stepping.
  const demo::Demonstration& Core() const { return *core_; }
  QtStepTimer& Timer1() { return Timer1_; }

 public slots:
  void bbStartClick();
  void bbNextClick();
  void bbStopClick();
  void bbAutoClick();
  void bbPauseAutoClick();
  void Timer1Timer();
  // The third page: shows the box's program on the Demonstration page, or its first error
  // under the box with the caret at its place; the sample back; a ready program in the box.
  void bbShowClick();
  void bbSampleClick();
  void ReadyChosen(int index);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void ApplyLook();
  void ApplyFonts();
  // The window's own look, or the desktop's colours where it asks for high contrast.
  void ApplyColours();
  void SizeLabels();
  void CenterOnDesktop();
  int Scale(int pixels) const { return demo::ScaledLength(pixels, dpi_); }
  void BuildProgramPage();
  void BuildOwnPage();
  // Tells what the demonstration shows now: the task line of the program shown.
  void ShowTask(const demo::Scene& scene);
  void ShowButtons(const demo::Scene& before, const demo::Scene& after);

  std::unique_ptr<Ui::Form1> ui;
  std::unique_ptr<Ui::ProgramPage> programPage_;  // built when the second page is first shown
  std::unique_ptr<Ui::OwnProgramPage> ownPage_;   // built when the third page is first shown
  QWidget* ownSheet_ = nullptr;                   // the third page, a child of the tab widget
  ProgramEditor* programEdit_ = nullptr;          // on the third page
  QPalette errorColours_;                         // the message's own colours
  QString sampleTask_;                            // the sample's task line
  QtStepTimer Timer1_;
  std::unique_ptr<CodeListing> listing_;
  std::unique_ptr<MemoryCells> cells_;
  std::unique_ptr<OutputScreen> screen_;
  std::unique_ptr<a11y::Announcer> announcer_;
  ContrastPreference* contrast_;  // a child
  // The components' colours as the definition gives them, each with only its own roles set.
  std::vector<std::pair<QWidget*, QPalette>> defined_;
  demo::Narrator narrator_;  // paces what the announcer is given
  std::unique_ptr<demo::Demonstration> core_;
  std::array<QPushButton*, demo::Scene::kButtons> buttons_{};  // in the order of demo::Button
  int dpi_;
  bool centred_ = false;
  bool asked_ = false;    // the desktop's contrast preference
  bool created_ = false;  // the window as it first shows is no news
};
