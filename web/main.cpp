// The page's start: the views, the button bar and the timer of the page around the same
// demonstration core as the desktop window's, with the narrator between the core and the
// views so that every press and tick is told through the page's live region.

#include <emscripten.h>

#include <string>

#include "demonstration.h"
#include "narration.h"
#include "page_views.h"

namespace {

// clang-format off
EM_JS(void, DomAnnounce, (const char* text), {
  document.getElementById("Announcer").textContent = UTF8ToString(text);
});
EM_JS(void, PageStarted, (), { ArrayLoopsPage.started(); });
EM_JS(void, PageStepped, (), { ArrayLoopsPage.stepped(); });
// clang-format on

struct Form1 {
  page::Listing listing;
  page::Cells cells;
  page::Screen screen;
  page::Buttons buttons;
  page::Timer Timer1;
  demo::Narrator narrator{listing, cells, screen, buttons};
  demo::Demonstration core{narrator, narrator, narrator, narrator, Timer1};

  // What the handler changed, said once; a handler that changed nothing says nothing.
  void Finish(bool stepped) {
    if (stepped) {
      PageStepped();
    }
    buttons.HandOnFocus();
    if (const std::string news = narrator.TakeAnnouncement(); !news.empty()) {
      DomAnnounce(news.c_str());
    }
  }
};

Form1* form = nullptr;

}  // namespace

// The buttons in their Tab order: Start, Next, Stop, Auto, Pause.
extern "C" EMSCRIPTEN_KEEPALIVE void page_press(int button) {
  switch (static_cast<demo::Button>(button)) {
    case demo::Button::Start:
      form->core.bbStartClick();
      form->Finish(true);
      break;
    case demo::Button::Next:
      form->core.bbNextClick();
      form->Finish(true);
      break;
    case demo::Button::Stop:
      form->core.bbStopClick();
      form->Finish(false);
      break;
    case demo::Button::Auto:
      form->core.bbAutoClick();
      form->Finish(true);
      break;
    case demo::Button::PauseAuto:
      form->core.bbPauseAutoClick();
      form->Finish(false);
      break;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void page_tick() {
  form->core.Timer1Timer();
  form->Finish(true);
}

int main() {
  // Lives as long as the page; nothing is ever freed before the tab closes.
  form = new Form1;
  // The markup already shows the idle window; Prepare() finds it so and changes nothing.
  form->core.Prepare();
  // The window as it first shows is not news.
  form->narrator.TakeAnnouncement();
  PageStarted();
  return 0;
}
