// The page's start: the page's front end and timer around the same demonstration core as
// the desktop window's; every press and tick is shown and told through the page's live
// region.

#include <emscripten.h>

#include <cstddef>
#include <string>

#include "demonstration.h"
#include "focus.h"
#include "page_views.h"

namespace {

// clang-format off
EM_JS(void, PageStarted, (), { ArrayLoopsPage.started(); });
EM_JS(void, PageStepped, (), { ArrayLoopsPage.stepped(); });
EM_JS(void, PageTextError, (int line, int column, const char* message), {
  ArrayLoopsPage.textError(line, column, UTF8ToString(message));
});
// clang-format on

struct Form1 {
  page::Page view;
  page::Timer Timer1;
  demo::Demonstration core{view, Timer1};
};

Form1* form = nullptr;

// A learner's text on its way in: the script writes its UTF-8 here.
std::string incoming;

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

// The button the focus goes back to when it has left the bar (a screen reader's reading
// position took it): the one it left, if that can still be pressed, else the one the focus
// rule hands the focus on to from there.
extern "C" EMSCRIPTEN_KEEPALIVE int page_focus_home(int left) {
  const demo::Scene& now = form->core.scene();
  const auto button = static_cast<demo::Button>(left);
  if (now.enabled[static_cast<std::size_t>(left)]) {
    return left;
  }
  demo::Scene was = now;
  was.enabled[static_cast<std::size_t>(left)] = true;
  return static_cast<int>(demo::FocusHandedOn(was, now, button).value_or(demo::Button::Start));
}

// Room for a text of this many bytes of UTF-8, for the script to write it into.
extern "C" EMSCRIPTEN_KEEPALIVE char* page_text_buffer(int bytes) {
  incoming.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  return incoming.data();
}

// Shows the text written into the buffer, ready for Start; returns 0. A text with an error
// changes nothing shown: the page is told where and why, and 1 comes back.
extern "C" EMSCRIPTEN_KEEPALIVE int page_show_program() {
  demo::Showing showing = demo::ShowProgram(incoming);
  incoming.clear();
  if (!showing.program) {
    const lang::Error& error = *showing.error;
    PageTextError(error.at.line, error.at.column, error.message.c_str());
    return 1;
  }
  form->core.Load(std::move(showing.program));
  return 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void page_show_sample() {
  form->core.Load(nullptr);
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
