// The page's start: the page's front end and timer around the same demonstration core as
// the desktop window's; every press and tick is shown and told through the page's live
// region.

#include <emscripten.h>

#include "demonstration.h"
#include "page_views.h"

namespace {

// clang-format off
EM_JS(void, PageStarted, (), { ArrayLoopsPage.started(); });
EM_JS(void, PageStepped, (), { ArrayLoopsPage.stepped(); });
// clang-format on

struct Form1 {
  page::Page view;
  page::Timer Timer1;
  demo::Demonstration core{view, Timer1};
};

Form1* form = nullptr;

}  // namespace

// The buttons in their Tab order: Start, Next, Stop, Auto, Pause.
extern "C" EMSCRIPTEN_KEEPALIVE void page_press(int button) {
  switch (static_cast<demo::Button>(button)) {
    case demo::Button::Start:
      form->core.bbStartClick();
      PageStepped();
      break;
    case demo::Button::Next:
      form->core.bbNextClick();
      PageStepped();
      break;
    case demo::Button::Stop:
      form->core.bbStopClick();
      break;
    case demo::Button::Auto:
      form->core.bbAutoClick();
      PageStepped();
      break;
    case demo::Button::PauseAuto:
      form->core.bbPauseAutoClick();
      break;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void page_tick() {
  form->core.Timer1Timer();
  PageStepped();
}

int main() {
  // Lives as long as the page; nothing is ever freed before the tab closes.
  form = new Form1;
  // The markup already shows the idle window that Prepare() sets up.
  form->core.Prepare();
  form->view.TakeOver();
  PageStarted();
  return 0;
}
