// Drives the real window under Wine with window messages and reads back what it shows: the
// texts from the controls (WM_GETTEXT, as GetWindowTextW reads them in-process), the marks and
// colours from what the window paints (PrintWindow into a bitmap). One mode per test; the checks
// that need the test data are made by the Python side from the JSON printed here.
//
//   window_driver checkpoints R:N:S...  the window after R complete runs, Start, N clicks
//                                       on Next and, if S is 1, Stop: one JSON line each
//   window_driver scenarios             Auto and Pause, Stop, focus, keys, the second page,
//                                       closing while stepping: "ok NAME" or "FAIL NAME: ..."
//   window_driver layout                every component's place on its page, in JSON
//   window_driver pacing N              N ticks of automatic stepping at the real interval
//   window_driver own                   a learner's own program: the third tab, ready and
//                                       typed programs run to their end against the core,
//                                       errors and their caret, keys, the listing's scroll
//   window_driver remote [listening]    a complete run in a running array-loops.exe, by
//                                       messages from this process; with listening, as a
//                                       screen reader that asks for the window's objects

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "a11y_live_region.h"
#include "console.h"
#include "due_time.h"
#include "facts.h"
#include "form1_controls.h"
#include "form_table.h"
#include "narration.h"
#include "own_program.h"
#include "ready_programs.h"
#include "sample_program.h"
#include "shared_expectations.h"
#include "step_timer.h"
#include "tform1.h"
#include "words.h"

// After windows.h, which tform1.h brings.
#include <commctrl.h>
#include <oleacc.h>

namespace {

using console::Print;
using console::Report;
using console::Utf8;

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// The text a control holds, asked of the control itself: GetWindowText would read only
// the caption Windows keeps for a window of another process.
std::wstring TextOf(HWND hwnd) {
  const auto length = static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(length + 1),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::wstring WithoutCarriageReturns(std::wstring text) {
  text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
  return text;
}

COLORREF ToColorRef(demo::Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

// What a control paints, captured with PrintWindow into a 32-bit bitmap.
class Capture {
 public:
  explicit Capture(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info = gdi::TopDownInfo(width_, height_);
    void* bits = nullptr;
    HDC screen = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    PrintWindow(hwnd, memory, PW_CLIENTONLY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
  }

  COLORREF At(int x, int y) const {
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
  }
  bool Has(COLORREF colour) const {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (At(x, y) == colour) {
          return true;
        }
      }
    }
    return false;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// How far a label's text reaches as a static control paints it with room to spare: a twin
// of the label, many times its size, captured. The right and bottom edges of the ink.
POINT PaintedInk(HWND label) {
  RECT rect{};
  GetClientRect(label, &rect);
  const int width = 3 * rect.right + 40;
  const int height = 3 * rect.bottom + 20;
  HWND twin = CreateWindowExW(0, WC_STATICW, TextOf(label).c_str(),
                              static_cast<DWORD>(GetWindowLongW(label, GWL_STYLE)), 0, 0, width,
                              height, GetParent(label), nullptr, nullptr, nullptr);
  SendMessageW(twin, WM_SETFONT, SendMessageW(label, WM_GETFONT, 0, 0), FALSE);
  const Capture shot(twin);
  DestroyWindow(twin);
  const COLORREF background = shot.At(width - 1, height - 1);
  POINT ink{0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (shot.At(x, y) != background) {
        ink = POINT{std::max<LONG>(ink.x, x + 1), std::max<LONG>(ink.y, y + 1)};
      }
    }
  }
  return ink;
}

const char* ButtonName(demo::Button button) {
  return demo::kButtonNames[static_cast<std::size_t>(button)];
}

class Driver {
 public:
  explicit Driver(HINSTANCE instance) : form_(instance) {}

  bool Open() {
    if (!form_.Create()) {
      return false;
    }
    form_.OnShown([this] { ++shown_; });
    ShowWindow(form_.Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(form_.Handle());
    UpdateWindow(form_.Handle());
    Pump(200);
    return true;
  }

  TForm1& Form() { return form_; }
  int Shown() const { return shown_; }

  void Click(demo::Button button) { SendMessageW(form_.Button(button), BM_CLICK, 0, 0); }
  bool Enabled(demo::Button button) { return IsWindowEnabled(form_.Button(button)) != FALSE; }
  std::string Buttons() {
    std::string states;
    for (int k = 0; k < demo::Scene::kButtons; ++k) {
      states += Enabled(static_cast<demo::Button>(k)) ? '1' : '0';
    }
    return states;
  }
  std::string Focus() {
    HWND focused = GetFocus();
    for (int k = 0; k < demo::Scene::kButtons; ++k) {
      if (form_.Button(static_cast<demo::Button>(k)) == focused) {
        return ButtonName(static_cast<demo::Button>(k));
      }
    }
    return focused == nullptr ? "" : "another control";
  }
  std::wstring Screen() { return WithoutCarriageReturns(TextOf(form_.Component("mOut"))); }

  // Runs the message loop, timer included, for this long.
  bool Pump(DWORD milliseconds) {
    return !RunMessageLoop(form_.Timer1(), form_.Handle(), milliseconds).has_value();
  }
  // Runs it until the test holds, for at most this long.
  template <typename Test>
  bool PumpUntil(Test test, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!test()) {
      if (GetTickCount64() >= end || !Pump(10)) {
        return false;
      }
    }
    return true;
  }

  // Back to idle: the end of whatever run is going on.
  void ToIdle() {
    if (Enabled(demo::Button::Stop)) {
      Click(demo::Button::Stop);
    }
  }
  void CompleteRun() {
    Click(demo::Button::Start);
    while (Enabled(demo::Button::Next)) {
      Click(demo::Button::Next);
    }
  }

  // The window as the checkpoints describe it, read from the controls and their painting.
  std::string Snapshot() {
    RedrawWindow(form_.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::string yellow, blue;
    for (int line = 1; line <= static_cast<int>(demo::kProgramLines.size()); ++line) {
      const Capture row(form_.Row(line));
      // The row's background at its right end, where no text reaches.
      if (row.At(row.Width() - 2, row.Height() / 2) ==
          ToColorRef(demo::RgbOf(demo::Colour::Yellow))) {
        yellow += (yellow.empty() ? "" : ",") + std::to_string(line);
      }
      if (row.Has(ToColorRef(demo::RgbOf(demo::Colour::Blue)))) {
        blue += (blue.empty() ? "" : ",") + std::to_string(line);
      }
    }
    std::string captions, marks, iCaption, iMark;
    for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
      HWND cell = form_.Component(slot == 0 ? "z_i" : ("za" + std::to_string(slot - 1)).c_str());
      const Capture face(cell);
      const COLORREF colour = face.At(4, 4);
      const char mark = colour == ToColorRef(demo::RgbOf(demo::Colour::Read))     ? 'R'
                        : colour == ToColorRef(demo::RgbOf(demo::Colour::Yellow)) ? 'W'
                        : colour == GetSysColor(COLOR_INFOBK)                     ? 'N'
                                                                                  : '?';
      const std::string caption = Json(Utf8(TextOf(cell)));
      if (slot == 0) {
        iCaption = caption;
        iMark = std::string(1, mark);
      } else {
        captions += (captions.empty() ? "" : ",") + caption;
        marks += mark;
      }
    }
    return "{\"yellow\": [" + yellow + "], \"blue\": [" + blue + "], \"iCaption\": " + iCaption +
           ", \"iMark\": \"" + iMark + "\", \"captions\": [" + captions + "], \"marks\": \"" +
           marks + "\", \"screen\": " + Json(Utf8(Screen())) + ", \"buttons\": \"" + Buttons() +
           "\", \"focus\": \"" + Focus() + "\"}";
  }

 private:
  TForm1 form_;
  int shown_ = 0;
};

// ---- checkpoints ---------------------------------------------------------------------------

int Checkpoints(Driver& driver, int argc, wchar_t** argv) {
  for (int k = 2; k < argc; ++k) {
    int runs = 0, clicks = 0, stop = 0;
    if (std::swscanf(argv[k], L"%d:%d:%d", &runs, &clicks, &stop) != 3) {
      std::fprintf(stderr, "bad checkpoint %ls\n", argv[k]);
      return 2;
    }
    driver.ToIdle();
    for (int r = 0; r < runs; ++r) {
      driver.CompleteRun();
    }
    driver.Click(demo::Button::Start);
    for (int c = 0; c < clicks; ++c) {
      driver.Click(demo::Button::Next);
    }
    if (stop != 0) {
      driver.Click(demo::Button::Stop);
    }
    Print(driver.Snapshot());
  }
  return 0;
}

// ---- scenarios -----------------------------------------------------------------------------

constexpr int kShortInterval = 40;
// How long a wait for ticks or a run may take: generous, since a busy machine delays every
// tick, and a wait that holds returns at once; short enough that every scenario waiting in
// vain still reports within the session's time.
constexpr DWORD kTicksLimit = 30000;
const std::wstring kEndMessage = L"Программа закончена...";

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void IdleWindow(Driver& d, Report& r) {
  r.Check(d.Buttons() == "10010", "idle buttons " + d.Buttons());
  r.Check(d.Focus() == "bbStart", "focus on '" + d.Focus() + "', not on bbStart");
  r.Check(!d.Form().Timer1().Enabled(), "the timer is armed");
  r.Check(d.Screen().empty(), "the screen is not empty");
  const int before = d.Shown();
  d.Pump(3 * kShortInterval);
  r.Check(d.Shown() == before, "something happened without a press");
  r.End("idle window");
}

// What a screen reader is given, read in this process (tests/windows/client reads it from
// another): the live region holds the narrator's words of the press, and a row and a cell
// say their words through the window's own objects.
using MsaaGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
std::wstring MsaaText(HWND control, MsaaGetter get = &IAccessible::get_accName) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr) {
    return L"<no IAccessible>";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR said = nullptr;
  std::wstring text = L"<no text>";
  if (SUCCEEDED((accessible->*get)(self, &said)) && said != nullptr) {
    text = said;
    SysFreeString(said);
  }
  accessible->Release();
  return text;
}

void CALLBACK Ignore(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}

// The countdown of one second, as the program converts it and as the system holds it: the
// due time in units of 100 ns, and what the timer of the program's own window has left to
// run right after Auto, read back with NtQueryTimer. It has at most one second to run.
void OneSecondCountdown(Driver& d, Report& r) {
  struct Conversion {
    int milliseconds;
    std::int64_t atLeast, atMost;  // how far off in the future, in units of 100 ns
  };
  for (const Conversion c : {Conversion{1000, 10'000'000, 10'000'001},
                             Conversion{40, 400'000, 400'001}, Conversion{0, 1, 1}}) {
    const std::int64_t due = RelativeDueTime(c.milliseconds);
    r.Check(due < 0 && -due >= c.atLeast && -due <= c.atMost,
            std::to_string(c.milliseconds) + " ms give a due time of " + std::to_string(due));
  }
  struct BasicInformation {
    LARGE_INTEGER remaining;
    BOOLEAN signalled;
  };
  using QueryTimer = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<QueryTimer>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryTimer")));
  r.Check(query != nullptr, "ntdll has no NtQueryTimer");
  d.Click(demo::Button::Auto);
  BasicInformation held{};
  const LONG status =
      query == nullptr ? -1 : query(d.Form().Timer1().Handle(), 0, &held, sizeof held, nullptr);
  d.ToIdle();
  r.Check(status == 0, "NtQueryTimer answered " + std::to_string(status));
  r.Check(!held.signalled && held.remaining.QuadPart > 0 && held.remaining.QuadPart <= 10'000'001,
          "right after Auto the timer has " + std::to_string(held.remaining.QuadPart) +
              " units of 100 ns to run");
  r.End("a countdown of one second");
}

void ScreenReaderWords(Driver& d, Report& r) {
  // A reader listens: the window makes its live region for the first words it says.
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                      Ignore, 0, 0, WINEVENT_OUTOFCONTEXT);
  d.Click(demo::Button::Start);
  r.Check(!d.Form().LastNews().empty(), "Start gave the screen reader no words");
  r.Check(TextOf(d.Form().LiveRegion()) == d.Form().LastNews(),
          "the live region holds '" + Utf8(TextOf(d.Form().LiveRegion())) + "'");
  Print("note the live region's polite setting: " +
        std::string(d.Form().LiveRegionPolite() ? "taken" : "not available here"));
  const std::wstring row = MsaaText(d.Form().Row(6));
  const std::wstring cell = MsaaText(d.Form().Component("z_i"));
  // Row 6 current and active; i written, showing 0.
  r.Check(row == Wide(std::string(shared::kRowWords[5]) + shared::kCurrentLineWords +
                      shared::kActiveBlockWords),
          "row 6 is named " + Utf8(row));
  r.Check(cell == Wide(std::string(shared::kCellVariables[0]) + " 0 " + shared::kMarkWords[2]),
          "the cell of i is named " + Utf8(cell));
  if (hook != nullptr) {
    UnhookWinEvent(hook);
  }
  d.ToIdle();
  r.End("what a screen reader is given");
}

// A key pressed and released on whatever has the focus, as the keyboard gives it; with Shift
// held where asked, as the dialog manager reads it from the keyboard's state.
void Key(Driver& d, UINT vk, bool shift = false) {
  BYTE state[256] = {};
  if (shift) {
    GetKeyboardState(state);
    state[VK_SHIFT] |= 0x80;
    SetKeyboardState(state);
  }
  HWND target = GetFocus();
  PostMessageW(target, WM_KEYDOWN, vk, 0);
  PostMessageW(target, WM_KEYUP, vk, 0xC0000000);
  // Until the window has taken both, however long that takes.
  d.PumpUntil(
      [] {
        MSG msg;
        return PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) == FALSE;
      },
      kTicksLimit);
  if (shift) {
    state[VK_SHIFT] &= 0x7F;
    SetKeyboardState(state);
  }
}

void KeysMoveAndPress(Driver& d, Report& r) {
  // One round of Tab from Start in idle: the buttons that can be pressed, the screen, the
  // tabs, as in the Qt window; then Space presses the button with the focus.
  const auto key = [&](UINT vk) { Key(d, vk); };
  const auto name = [&] {
    HWND focused = GetFocus();
    if (focused == d.Form().Component("mOut")) {
      return std::string("mOut");
    }
    if (focused == d.Form().Component("PageControl1")) {
      return std::string("tabs");
    }
    return d.Focus();
  };
  SetFocus(d.Form().Button(demo::Button::Start));
  std::string round;
  for (int k = 0; k < 4; ++k) {
    key(VK_TAB);
    round += (k > 0 ? " " : "") + name();
  }
  r.Check(round == "bbAuto mOut tabs bbStart", "Tab from Start: " + round);
  key(VK_SPACE);
  r.Check(d.Buttons() == "01101", "Space on Start: buttons " + d.Buttons());
  r.Check(d.Focus() == "bbNext", "after Start the focus is on '" + d.Focus() + "'");
  d.ToIdle();
  r.End("Tab and Space");
}

// The shared table of presses and the focus they leave, each sequence from idle with the
// focus on Start, at a short interval so that its ticks come soon.
void FocusTable(Driver& d, Report& r) {
  d.Form().Timer1().SetInterval(kShortInterval);
  for (const shared::Sequence& sequence : shared::kFocusSequences) {
    d.ToIdle();
    SetFocus(d.Form().Button(demo::Button::Start));
    for (std::size_t k = 0; k < sequence.count; ++k) {
      const shared::Press& press = sequence.presses[k];
      const std::string key = press.key;
      for (int n = 0; n < press.times; ++n) {
        if (key == "tick") {
          const int before = d.Shown();
          r.Check(d.PumpUntil([&] { return d.Shown() > before; }, kTicksLimit), "no tick came");
        } else {
          Key(d, key == "Space" ? VK_SPACE : VK_TAB, key == "Shift+Tab");
        }
      }
      r.Check(d.Buttons() == press.buttons && d.Focus() == press.focus,
              std::string(sequence.name) + ", after press " + std::to_string(k) + " (" + key +
                  "): buttons " + d.Buttons() + ", focus on '" + d.Focus() + "'; expected " +
                  press.buttons + " and " + press.focus);
    }
  }
  d.ToIdle();
  r.End("the presses and the focus they leave");
}

void AutoWithPause(Driver& d, Report& r) {
  d.Form().Timer1().SetInterval(kShortInterval);
  d.Click(demo::Button::Auto);
  r.Check(d.Form().Core().trace.NextStep == demo::step::kLoop1Body, "Auto did not step at once");
  r.Check(d.Buttons() == "00101", "Auto: buttons " + d.Buttons());
  const int afterAuto = d.Shown();
  r.Check(d.PumpUntil([&] { return d.Shown() >= afterAuto + 3; }, kTicksLimit),
          "no three ticks came");
  d.Click(demo::Button::PauseAuto);
  const auto paused = d.Form().Core().trace.NextStep;
  const int afterPause = d.Shown();
  r.Check(d.Buttons() == "01101", "Pause: buttons " + d.Buttons());
  r.Check(!d.Form().Timer1().Enabled(), "Pause left the timer armed");
  d.Pump(5 * kShortInterval);
  r.Check(d.Shown() == afterPause && d.Form().Core().trace.NextStep == paused,
          "a step came after Pause");
  d.Click(demo::Button::Next);
  r.Check(d.Form().Core().trace.NextStep != paused, "Next after Pause did not step");
  d.Click(demo::Button::PauseAuto);
  r.Check(d.Buttons() == "00101", "Pause again: buttons " + d.Buttons());
  r.Check(d.Form().Timer1().Enabled(), "Pause again did not arm the timer");
  r.Check(d.PumpUntil([&] { return d.Buttons() == "10010"; }, 2 * kTicksLimit),
          "the automatic run did not end");
  r.Check(EndsWith(d.Screen(), kEndMessage) || EndsWith(d.Screen(), kEndMessage + L"\n"),
          "no end message after the automatic run");
  r.Check(!d.Form().Timer1().Enabled(), "the timer is armed after the run");
  r.End("Auto with Pause");
}

void StopDuringAuto(Driver& d, Report& r) {
  d.Form().Timer1().SetInterval(kShortInterval);
  d.Click(demo::Button::Auto);
  const int afterAuto = d.Shown();
  r.Check(d.PumpUntil([&] { return d.Shown() >= afterAuto + 30; }, kTicksLimit),
          "no 30 ticks came");
  d.Click(demo::Button::Stop);
  const int afterStop = d.Shown();
  r.Check(d.Buttons() == "10010", "Stop: buttons " + d.Buttons());
  const std::wstring screen = d.Screen();
  r.Check(screen.rfind(L" -1  0", 0) == 0, "the partial output is gone: " + Utf8(screen));
  r.Check(EndsWith(screen, kEndMessage), "no end message below the partial output");
  d.Pump(5 * kShortInterval);
  r.Check(d.Shown() == afterStop, "a tick came after Stop");
  r.End("Stop during automatic stepping");
}

void SecondPage(Driver& d, Report& r) {
  HWND tabs = d.Form().Component("PageControl1");
  HWND first = d.Form().Component("TabSheet1");
  HWND memo = d.Form().Component("Memo1");
  d.Form().Timer1().SetInterval(kShortInterval);
  d.Click(demo::Button::Auto);
  // A click on the second tab, as the mouse gives it.
  RECT item{};
  TabCtrl_GetItemRect(tabs, 1, &item);
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(tabs, WM_LBUTTONUP, 0, at);
  const int onSecond = d.Shown();
  r.Check(IsWindowVisible(memo) && !IsWindowVisible(first), "the second page is not in front");
  r.Check(d.PumpUntil([&] { return d.Shown() > onSecond + 2; }, kTicksLimit),
          "automatic stepping stopped on the second page");
  std::wstring program;
  for (std::size_t k = 0; k < demo::kProgramLines.size(); ++k) {
    program += (k > 0 ? L"\r\n" : L"") + Wide(demo::kProgramLines[k]);
  }
  r.Check(TextOf(memo) == program, "the program text differs: " + Utf8(TextOf(memo)));
  r.Check((GetWindowLongW(memo, GWL_STYLE) & ES_READONLY) != 0, "the program text is editable");
  SetFocus(memo);
  SendMessageW(memo, WM_CHAR, L'x', 0);
  r.Check(TextOf(memo) == program, "typing changed the program text");
  SendMessageW(memo, EM_SETSEL, 0, -1);
  SendMessageW(memo, WM_COPY, 0, 0);
  std::wstring copied;
  if (OpenClipboard(d.Form().Handle())) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      copied = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  r.Check(copied == program, "the copied text differs: " + Utf8(copied));
  TabCtrl_GetItemRect(tabs, 0, &item);
  const LPARAM back = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, back);
  SendMessageW(tabs, WM_LBUTTONUP, 0, back);
  r.Check(IsWindowVisible(first) && !IsWindowVisible(memo), "the first page is not back");
  d.ToIdle();
  r.End("the second page");
}

void CloseWhileStepping(Driver& d, Report& r) {
  d.Form().Timer1().SetInterval(kShortInterval);
  d.Click(demo::Button::Auto);
  d.Pump(3 * kShortInterval);
  PostMessageW(d.Form().Handle(), WM_CLOSE, 0, 0);
  const auto code = RunMessageLoop(d.Form().Timer1(), d.Form().Handle(), 5000);
  r.Check(code.has_value() && *code == 0, "closing did not end the message loop with 0");
  const int afterClose = d.Shown();
  const auto step = d.Form().Core().trace.NextStep;
  r.Check(!d.Form().Timer1().Enabled(), "the timer is armed after closing");
  RunMessageLoop(d.Form().Timer1(), nullptr, 5 * kShortInterval);
  r.Check(d.Shown() == afterClose && d.Form().Core().trace.NextStep == step,
          "a step came after the window closed");
  r.End("closing while stepping");
}

int Scenarios(Driver& driver) {
  Report report;
  IdleWindow(driver, report);
  OneSecondCountdown(driver, report);  // before any scenario shortens the interval
  KeysMoveAndPress(driver, report);
  FocusTable(driver, report);
  ScreenReaderWords(driver, report);
  AutoWithPause(driver, report);
  StopDuringAuto(driver, report);
  SecondPage(driver, report);
  CloseWhileStepping(driver, report);  // the last: the window is gone afterwards
  return report.Failed() ? 1 : 0;
}

// ---- layout --------------------------------------------------------------------------------

int Layout(Driver& driver) {
  TForm1& form = driver.Form();
  RECT client{};
  GetClientRect(form.Handle(), &client);
  const LONG style = GetWindowLongW(form.Handle(), GWL_STYLE);
  // The whole window, frame included, and the work area of the screen it stands on.
  RECT outer{};
  GetWindowRect(form.Handle(), &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  const auto box = [](const RECT& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right - r.left) + ", " + std::to_string(r.bottom - r.top) + "]";
  };
  std::string out = "{\"dpi\": " + std::to_string(form.Dpi()) + ", \"window\": " + box(outer) +
                    ", \"workArea\": " + box(monitor.rcWork) +
                    ", \"picture\": " + std::to_string(form.PictureSide()) +
                    ", \"pictureSet\": " + std::to_string(form.PictureSet()) + ", \"client\": [" +
                    std::to_string(client.right) + ", " + std::to_string(client.bottom) +
                    "], \"resizable\": " + ((style & WS_THICKFRAME) != 0 ? "true" : "false") +
                    ", \"maximisable\": " + ((style & WS_MAXIMIZEBOX) != 0 ? "true" : "false") +
                    ", \"title\": " + Json(Utf8(TextOf(form.Handle()))) + ", \"components\": [";
  bool first = true;
  for (const controls::Component& c : controls::kComponents) {
    HWND hwnd = form.Component(c.name);
    // The page the component stands on; the pages themselves lie over the tab control.
    HWND page = hwnd;
    while (page != nullptr && GetParent(page) != form.Handle()) {
      page = GetParent(page);
    }
    const bool onPage = c.kind != controls::Kind::Page && c.kind != controls::Kind::Tabs;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, onPage ? page : form.Component("PageControl1"),
                    reinterpret_cast<POINT*>(&rect), 2);
    HWND parent = c.kind == controls::Kind::Page ? form.Component("PageControl1") : GetParent(hwnd);
    std::string parentName;
    for (const controls::Component& p : controls::kComponents) {
      if (form.Component(p.name) == parent) {
        parentName = p.name;
      }
    }
    // The face the font was made with, as the system found it.
    std::wstring face(64, L'\0');
    bool fixedPitch = false;
    {
      HDC dc = GetDC(hwnd);
      HGDIOBJ previous =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
      face.resize(static_cast<std::size_t>(std::max(0, GetTextFaceW(dc, 64, face.data()) - 1)));
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      // The flag is named the other way round: set for a font of varying pitch.
      fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
      SelectObject(dc, previous);
      ReleaseDC(hwnd, dc);
    }
    // A label sized by its text: where that text's ink reaches, painted without a bound.
    std::string ink;
    if (c.kind == controls::Kind::Label && c.sizing != controls::Sizing::Fixed) {
      const POINT reach = PaintedInk(hwnd);
      ink = ", \"ink\": [" + std::to_string(reach.x) + ", " + std::to_string(reach.y) + "]";
    }
    out += std::string(first ? "" : ", ") + "{\"name\": \"" + c.name +
           "\", \"face\": " + Json(Utf8(face)) +
           ", \"fixedPitch\": " + (fixedPitch ? "true" : "false") + ", \"parent\": \"" +
           parentName + "\", \"rect\": [" + std::to_string(rect.left) + ", " +
           std::to_string(rect.top) + ", " + std::to_string(rect.right - rect.left) + ", " +
           std::to_string(rect.bottom - rect.top) + "], \"text\": " + Json(Utf8(TextOf(hwnd))) +
           ink + "}";
    first = false;
  }
  Print(out + "]}");
  return 0;
}

// ---- pacing --------------------------------------------------------------------------------

int Pacing(Driver& driver, int ticks) {
  TForm1& form = driver.Form();
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  const auto Milliseconds = [&] {
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
  };
  std::vector<double> gaps;
  double stepEnd = 0;
  form.OnShown([&] {
    const double end = Milliseconds();
    if (static_cast<int>(gaps.size()) >= ticks) {
      return;  // the Stop that ends the measurement
    }
    if (stepEnd > 0) {
      gaps.push_back(end - stepEnd - demo::kStepInterval);
    }
    stepEnd = end;
  });
  driver.Click(demo::Button::Auto);
  while (static_cast<int>(gaps.size()) < ticks && driver.Pump(100)) {
  }
  driver.ToIdle();
  std::vector<double> sorted = gaps;
  std::sort(sorted.begin(), sorted.end());
  double worst = 0;
  for (const double g : gaps) {
    worst = std::max(worst, g < 0 ? -g : g);
  }
  std::printf(
      "wine pacing, %zu gaps (ms off 1000): median %+.3f  worst %.3f  (min %+.3f, max %+.3f); "
      "high-resolution timer: %s\n",
      gaps.size(), sorted[sorted.size() / 2], worst, sorted.front(), sorted.back(),
      form.Timer1().HighResolution() ? "yes" : "no");
  return 0;
}

// ---- remote --------------------------------------------------------------------------------

// The real program, started by the test: its window is found by its class, pressed by
// BM_CLICK from this process and read back with WM_GETTEXT.
HWND FindChildNamed(HWND parent, const wchar_t* text) {
  struct Search {
    const wchar_t* text;
    HWND found;
  } search{text, nullptr};
  EnumChildWindows(
      parent,
      [](HWND hwnd, LPARAM data) CALLBACK -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (TextOf(hwnd) == s->text) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// ---- own programs --------------------------------------------------------------------------

// The core beside the window, shown the same program and pressed the same way: what the
// window must show at each step.
struct NoView : demo::SceneView {
  void Show(const demo::Scene&, const demo::Scene&) override {}
};
struct NoTimer : demo::StepTimer {
  bool on = false;
  bool Enabled() const override { return on; }
  void SetEnabled(bool enabled) override { on = enabled; }
};

std::wstring BoxText(const std::string& text) {
  std::wstring box;
  for (const wchar_t c : Wide(text)) {
    box += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
  }
  return box;
}

std::wstring SampleText() {
  std::wstring program;
  for (std::size_t k = 0; k < demo::kProgramLines.size(); ++k) {
    program += (k > 0 ? L"\r\n" : L"") + Wide(demo::kProgramLines[k]);
  }
  return program;
}

char PaintedMark(HWND cell) {
  const Capture face(cell);
  const COLORREF colour = face.At(4, 4);
  return colour == ToColorRef(demo::RgbOf(demo::Colour::Read))     ? 'R'
         : colour == ToColorRef(demo::RgbOf(demo::Colour::Yellow)) ? 'W'
         : colour == GetSysColor(COLOR_INFOBK)                     ? 'N'
                                                                   : '?';
}

char MarkLetter(demo::Mark mark) {
  return mark == demo::Mark::Read ? 'R' : mark == demo::Mark::Written ? 'W' : 'N';
}

RECT ScreenRect(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// What differs between the window and a scene: the listing (its rows' texts where asked, the
// current line yellow and in view, the active block blue where in view), every cell's caption
// and painted mark, the screen and the buttons.
std::vector<std::string> Differences(Driver& d, const demo::Scene& want, bool texts) {
  std::vector<std::string> found;
  RedrawWindow(d.Form().Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const CodeListing& listing = d.Form().Listing();
  if (listing.Lines() != demo::LineCount(want)) {
    found.push_back(std::to_string(listing.Lines()) + " rows for " +
                    std::to_string(demo::LineCount(want)) + " lines");
    return found;
  }
  RECT code{};
  GetClientRect(d.Form().Component("CodePanel"), &code);
  MapWindowPoints(d.Form().Component("CodePanel"), nullptr, reinterpret_cast<POINT*>(&code), 2);
  for (int line = 1; line <= listing.Lines(); ++line) {
    HWND row = listing.Row(line);
    if (texts && TextOf(row) != Wide(demo::LineText(want, line))) {
      found.push_back("row " + std::to_string(line) + " says " + Utf8(TextOf(row)));
    }
    const bool inView = Inside(ScreenRect(row), code);
    if (line == want.line) {
      if (!inView) {
        found.push_back("the current line " + std::to_string(line) + " is out of view");
      }
      // Anywhere in the row: a long line's text may reach its right end.
      if (!Capture(row).Has(ToColorRef(demo::RgbOf(demo::Colour::Yellow)))) {
        found.push_back("the current line " + std::to_string(line) + " is not yellow");
      }
    }
    if (inView && line != want.line && !demo::LineText(want, line).empty() &&
        demo::LineText(want, line).find_first_not_of(" \t") != std::string_view::npos) {
      const bool blue = Capture(row).Has(ToColorRef(demo::RgbOf(demo::Colour::Blue)));
      if (blue != demo::Contains(want.block, line)) {
        found.push_back("row " + std::to_string(line) + (blue ? " is" : " is not") + " blue");
      }
    }
  }
  const std::vector<HWND>& cells = d.Form().Memory().Cells();
  if (cells.size() != want.cells.size()) {
    found.push_back(std::to_string(cells.size()) + " cells for " +
                    std::to_string(want.cells.size()));
    return found;
  }
  for (std::size_t slot = 0; slot < cells.size(); ++slot) {
    const std::string name = demo::CellName(want, static_cast<int>(slot));
    if (TextOf(cells[slot]) != Wide(want.cells[slot].text)) {
      found.push_back(name + " shows " + Utf8(TextOf(cells[slot])) + ", expected " +
                      want.cells[slot].text);
    }
    if (!IsWindowVisible(cells[slot])) {
      found.push_back(name + " is hidden");
    }
    const char mark = PaintedMark(cells[slot]);
    if (mark != MarkLetter(want.cells[slot].mark)) {
      found.push_back(name + " is painted " + std::string(1, mark) + ", expected " +
                      std::string(1, MarkLetter(want.cells[slot].mark)));
    }
  }
  std::wstring screen;
  for (std::size_t k = 0; k < want.screen.size(); ++k) {
    screen += (k > 0 ? L"\n" : L"") + Wide(want.screen[k]);
  }
  if (d.Screen() != screen) {
    found.push_back("the screen shows " + Utf8(d.Screen()) + ", expected " + Utf8(screen));
  }
  std::string buttons;
  for (const bool on : want.enabled) {
    buttons += on ? '1' : '0';
  }
  if (d.Buttons() != buttons) {
    found.push_back("buttons " + d.Buttons() + ", expected " + buttons);
  }
  return found;
}

void Choose(Driver& d, int ready) {
  HWND list = d.Form().OwnPage().List();
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(ready), 0);
  // As the list closes on the choice.
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_CLOSEUP),
               reinterpret_cast<LPARAM>(list));
  d.Pump(20);
}

void Type(Driver& d, const std::wstring& text) {
  SendMessageW(d.Form().OwnPage().Box(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void PressShow(Driver& d) {
  SendMessageW(d.Form().OwnPage().ShowButton(), BM_CLICK, 0, 0);
  d.Pump(20);
}

// A program shown, run by Start and Next to its end: at every step the window equals the
// core beside it; where a run completes, every cell touched shows the value Free Pascal's run
// ends with (the core's trace, which the corpus holds equal to fpc's), and the box keeps
// what it held throughout.
void RunToEnd(Driver& d, Report& r, const std::string& name, const std::string& text) {
  const std::wstring box = TextOf(d.Form().OwnPage().Box());
  demo::Showing shown = demo::ShowProgram(text);
  r.Check(shown.program != nullptr,
          name + ": the core refuses it: " + (shown.error ? shown.error->message : std::string()));
  if (!shown.program) {
    return;
  }
  NoView view;
  NoTimer timer;
  demo::Demonstration twin(view, timer);
  twin.Prepare();
  twin.Load(shown.program);
  const auto report = [&](const std::string& when, const std::vector<std::string>& found) {
    for (const std::string& f : found) {
      r.Check(false, name + ", " + when + ": " + f);
    }
  };
  r.Check(d.Form().Tab() == 0, name + ": shown on tab " + std::to_string(d.Form().Tab()));
  r.Check(d.Focus() == "bbStart", name + ": after «Показать» the focus is on '" + d.Focus() + "'");
  r.Check(
      d.Form().Core().scene().program != nullptr && d.Form().Core().scene().program->text == text,
      name + ": the window shows another program");
  report("shown", Differences(d, twin.scene(), true));
  const std::wstring task = Wide(shown.program->layout.task);
  const std::wstring line = TextOf(d.Form().Component("Label4"));
  r.Check(task.empty()
              ? line == controls::kComponents[static_cast<std::size_t>(
                                                  std::find_if(std::begin(controls::kComponents),
                                                               std::end(controls::kComponents),
                                                               [](const controls::Component& c) {
                                                                 return std::strcmp(c.name,
                                                                                    "Label4") == 0;
                                                               }) -
                                                  std::begin(controls::kComponents))]
                            .caption
              : line == task,
          name + ": the task line says " + Utf8(line));
  const lang::Trace& trace = shown.program->trace;
  d.Click(demo::Button::Start);
  twin.bbStartClick();
  report("after Start", Differences(d, twin.scene(), false));
  int presses = 0;
  bool checkedEnd = false;
  while (d.Enabled(demo::Button::Next) && presses <= lang::kMaxSteps + 2) {
    d.Click(demo::Button::Next);
    twin.bbNextClick();
    ++presses;
    const demo::Scene& want = twin.scene();
    const std::vector<std::string> found = Differences(d, want, false);
    report("step " + std::to_string(presses), found);
    if (!found.empty()) {
      break;  // one step's faults say enough
    }
    if (trace.ending == lang::Ending::Complete && d.Enabled(demo::Button::Next) &&
        want.step + 1 == static_cast<int>(trace.steps.size())) {
      // Every step but the end shown: the cells hold the run's last values.
      checkedEnd = true;
      std::vector<bool> touched(want.cells.size(), false);
      for (const lang::Access& access : trace.accesses) {
        touched[static_cast<std::size_t>(access.cell)] = true;
      }
      const std::vector<HWND>& cells = d.Form().Memory().Cells();
      for (std::size_t slot = 0; slot < cells.size(); ++slot) {
        const std::wstring shownValue = TextOf(cells[slot]);
        const std::wstring last = std::to_wstring(trace.final_values[slot]);
        r.Check(touched[slot] ? shownValue == last
                              : shownValue == Wide(shown.program->idle_cells[slot].text),
                name + ": " + demo::CellName(want, static_cast<int>(slot)) + " ends showing " +
                    Utf8(shownValue) + ", the run ends with " + Utf8(last));
      }
      std::wstring screen = d.Screen();
      std::wstring output = WithoutCarriageReturns(Wide(trace.output));
      r.Check(screen.compare(0, output.size(), output) == 0,
              name + ": the screen shows " + Utf8(screen) + ", the run prints " + Utf8(output));
    }
  }
  r.Check(!d.Enabled(demo::Button::Next),
          name + ": the run did not end in " + std::to_string(presses) + " presses");
  r.Check(trace.ending != lang::Ending::Complete || checkedEnd,
          name + ": the last values were never in view");
  if (trace.ending == lang::Ending::RuntimeError) {
    r.Check(EndsWith(d.Screen(), Wide(trace.message)) ||
                EndsWith(d.Screen(), Wide(trace.message) + L"\n"),
            name + ": the screen does not end with " + trace.message + ": " + Utf8(d.Screen()));
  } else if (trace.ending == lang::Ending::Complete) {
    r.Check(EndsWith(d.Screen(), kEndMessage) || EndsWith(d.Screen(), kEndMessage + L"\n"),
            name + ": no end message");
  }
  r.Check(TextOf(d.Form().OwnPage().Box()) == box, name + ": the box changed");
}

void ThirdTab(Driver& d, Report& r) {
  HWND tabs = d.Form().Component("PageControl1");
  r.Check(TabCtrl_GetItemCount(tabs) == 3, "tabs: " + std::to_string(TabCtrl_GetItemCount(tabs)));
  wchar_t title[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = title;
  item.cchTextMax = 64;
  TabCtrl_GetItem(tabs, 2, &item);
  r.Check(std::wstring(title) == L"Своя программа", "the third tab is " + Utf8(title));
  OwnProgramPage& page = d.Form().OwnPage();
  r.Check(TextOf(page.Box()) == SampleText(), "the box holds " + Utf8(TextOf(page.Box())));
  r.Check((GetWindowLongW(page.Box(), GWL_STYLE) & ES_READONLY) == 0, "the box is read-only");
  const auto ready = lang::ReadyPrograms();
  const auto count = static_cast<std::size_t>(SendMessageW(page.List(), CB_GETCOUNT, 0, 0));
  r.Check(count == ready.size(), "the list holds " + std::to_string(count) + " programs");
  for (std::size_t k = 0; k < count && k < ready.size(); ++k) {
    wchar_t text[256] = {};
    SendMessageW(page.List(), CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(text));
    r.Check(std::wstring(text) == Wide(ready[k].title),
            "item " + std::to_string(k) + " is " + Utf8(text));
  }
  r.Check(TextOf(page.ShowButton()) == L"Показать" && TextOf(page.SampleButton()) == L"Пример",
          "the buttons say " + Utf8(TextOf(page.ShowButton())) + " and " +
              Utf8(TextOf(page.SampleButton())));
  r.Check(FindChildNamed(page.Page(), L"Ссылка") == nullptr, "a link button on the third tab");
  {
    HDC dc = GetDC(page.Box());
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(page.Box(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(page.Box(), dc);
    r.Check((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, "the box's face is not monospaced");
  }
  d.Form().SelectTab(2);
  r.Check(IsWindowVisible(page.Box()) && !IsWindowVisible(d.Form().Component("TabSheet1")),
          "the third page is not in front");
  RECT box = ScreenRect(page.Box()), message = ScreenRect(page.Message());
  r.Check(message.top >= box.bottom && message.left < box.right,
          "the message is not under the box");
  d.Form().SelectTab(0);
  r.End("the third tab");
}

void ReadyProgramsRun(Driver& d, Report& r) {
  const auto ready = lang::ReadyPrograms();
  for (std::size_t k = 0; k < ready.size(); ++k) {
    d.Form().SelectTab(2);
    Choose(d, static_cast<int>(k));
    const std::string name =
        "ready program " + std::to_string(k + 1) + " «" + std::string(ready[k].title) + "»";
    r.Check(TextOf(d.Form().OwnPage().Box()) == BoxText(std::string(ready[k].text)),
            name + ": the box does not hold its text");
    RunToEnd(d, r, name, std::string(ready[k].text));
  }
  r.End("every ready program run to its end");
}

struct Typed {
  const char* name;
  const char* text;
};

// Programs a learner types, each for a shape of memory or a kind of step.
const Typed kTyped[] = {
    {"scalars, a row and a grid",
     "program Grid;\n{ Задание: чему будут равны s и элементы массивов? }\nvar s, k, j: integer;\n"
     "  A: array[1..12] of integer;\n  B: array[0..2, 1..4] of integer;\nbegin\n  s := 0;\n"
     "  for k := 1 to 12 do\n    A[k] := k * k mod 7;\n  for k := 0 to 2 do\n"
     "    for j := 1 to 4 do\n    begin\n      B[k, j] := A[k * 4 + j] - k;\n"
     "      if B[k, j] > 2 then s := s + B[k, j]\n    end;\n  writeln(s);\nend.\n"},
    {"a hundred elements",
     "var i: integer;\n  A: array[0..99] of integer;\nbegin\n  for i := 0 to 99 do A[i] := 99 - "
     "i;\n"
     "  i := 0;\n  while i < 99 do\n  begin\n    write(A[i]:3);\n    i := i + 33\n  end;\nend.\n"},
    {"a grid of ten by ten",
     "var r, c: integer;\n  G: array[1..10, 1..10] of integer;\nbegin\n  for r := 1 to 10 do\n"
     "    for c := 1 to 10 do\n      G[r, c] := r * c;\n  write(G[10, 10]);\nend.\n"},
    {"repeat with negative bounds and values that shrink the face",
     "var n: integer;\n  T: array[-3..3] of integer;\nbegin\n  n := -3;\n  repeat\n"
     "    T[n] := n * 1000000;\n    n := n + 1\n  until n > 3;\n  writeln(T[-3], ' ', "
     "T[3]);\nend.\n"},
};

void TypedProgramsRun(Driver& d, Report& r) {
  for (const Typed& typed : kTyped) {
    d.Form().SelectTab(2);
    Type(d, BoxText(typed.text));
    PressShow(d);
    RunToEnd(d, r, typed.name, typed.text);
  }
  r.End("typed programs run to their end");
}

void RuntimeError(Driver& d, Report& r) {
  const char* text =
      "var i: integer;\n  A: array[0..9] of integer;\nbegin\n  for i := 0 to 10 do\n"
      "    A[i] := i;\nend.\n";
  d.Form().SelectTab(2);
  Type(d, BoxText(text));
  PressShow(d);
  const demo::Showing shown = demo::ShowProgram(text);
  r.Check(shown.program && shown.program->trace.ending == lang::Ending::RuntimeError,
          "the core sees no run-time error in it");
  RunToEnd(d, r, "an index past its array", text);
  r.Check(d.Buttons() == "10010", "after the run-time error: buttons " + d.Buttons());
  // The views keep the failed step until Start.
  r.Check(d.Form().Core().scene().line == 5, "the failed step's line is not current");
  r.End("a run-time error");
}

struct Wrong {
  const char* name;
  const wchar_t* text;
  int offset;  // where the caret goes, in the box's UTF-16 units
};

// Each error where the box's units and the language's characters part: the caret counts code
// points as the message does, a character beyond 16 bits being two units of the box's.
const Wrong kWrong[] = {
    {"an error at the very start", L"x := 1;\r\nbegin end.", 0},
    {"after a comment in Cyrillic", L"begin\r\n  { ошибка } i := ;\r\nend.", -1},
    {"after characters beyond 16 bits", L"begin\r\n  { \U0001F600\U0001F600 } i := ;\r\nend.", -1},
    {"after a tab", L"var i: integer;\r\nbegin\r\n\ti := 1 +;\r\nend.", -1},
    {"a fragment without begin", L"i := 1;", -1},
};

void ErrorsWithCaret(Driver& d, Report& r) {
  // A program shown before stays shown.
  d.Form().SelectTab(2);
  Choose(d, 0);
  const auto before = d.Form().Core().scene().program;
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                      Ignore, 0, 0, WINEVENT_OUTOFCONTEXT);
  for (const Wrong& wrong : kWrong) {
    d.Form().SelectTab(2);
    const std::wstring text = wrong.text;
    Type(d, text);
    PressShow(d);
    std::wstring plain;
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (!(text[k] == L'\r' && k + 1 < text.size() && text[k + 1] == L'\n')) {
        plain += text[k];
      }
    }
    const demo::Showing shown = demo::ShowProgram(Utf8(plain));
    r.Check(!shown.program && shown.error, std::string(wrong.name) + ": the core takes it");
    if (!shown.error) {
      continue;
    }
    // Where the caret belongs, counted by hand: the error's line, then its column's code
    // points along it.
    std::size_t expected = 0;
    for (int line = 1; line < shown.error->at.line; ++line) {
      expected = text.find(L"\r\n", expected) + 2;
    }
    for (int c = 1; c < shown.error->at.column; ++c) {
      expected += IS_HIGH_SURROGATE(text[expected]) ? 2 : 1;
    }
    if (wrong.offset >= 0) {
      r.Check(static_cast<int>(expected) == wrong.offset,
              std::string(wrong.name) + ": the test's own count is off");
    }
    DWORD from = 0, to = 0;
    SendMessageW(d.Form().OwnPage().Box(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    const std::wstring message = Wide(shown.error->message);
    r.Check(from == expected && to == expected,
            std::string(wrong.name) + ": the caret at " + std::to_string(from) + ".." +
                std::to_string(to) + ", the error at " + std::to_string(expected) + " (" +
                shown.error->message + ")");
    r.Check(TextOf(d.Form().OwnPage().Message()) == message,
            std::string(wrong.name) + ": the message says " +
                Utf8(TextOf(d.Form().OwnPage().Message())));
    r.Check(
        d.Form().LastNews() == message && TextOf(d.Form().LiveRegion()) == message,
        std::string(wrong.name) + ": the live region says " + Utf8(TextOf(d.Form().LiveRegion())));
    r.Check(GetFocus() == d.Form().OwnPage().Box(),
            std::string(wrong.name) + ": the focus left the box");
    r.Check(d.Form().Tab() == 2, std::string(wrong.name) + ": the third tab is not in front");
    r.Check(TextOf(d.Form().OwnPage().Box()) == text,
            std::string(wrong.name) + ": the box changed");
    r.Check(d.Form().Core().scene().program == before,
            std::string(wrong.name) + ": the demonstration lost the program shown before");
  }
  // A program without an error takes the message away.
  Choose(d, 1);
  r.Check(TextOf(d.Form().OwnPage().Message()).empty(), "the message stays after a good program");
  if (hook != nullptr) {
    UnhookWinEvent(hook);
  }
  r.End("errors with their caret");
}

void NothingTypedIsLost(Driver& d, Report& r) {
  const std::wstring typed =
      L"var i: integer;\r\nbegin\r\n  i := 5; { мой текст }\r\n  writeln(i)\r\nend.";
  d.Form().SelectTab(2);
  Type(d, typed);
  PressShow(d);
  HWND box = d.Form().OwnPage().Box();
  const auto same = [&](const std::string& after) {
    r.Check(TextOf(box) == typed, "after " + after + " the box holds " + Utf8(TextOf(box)));
  };
  same("«Показать»");
  d.Click(demo::Button::Start);
  same("Start");
  d.Click(demo::Button::Next);
  same("Next");
  d.Form().SelectTab(1);
  d.Form().SelectTab(2);
  same("switching tabs");
  d.Click(demo::Button::Stop);
  same("Stop");
  d.Form().Timer1().SetInterval(kShortInterval);
  d.Click(demo::Button::Auto);
  r.Check(d.PumpUntil([&] { return d.Buttons() == "10010"; }, kTicksLimit), "Auto did not end");
  same("an automatic run");
  Type(d, typed + L" ошибка");
  PressShow(d);
  r.Check(TextOf(box) == typed + L" ошибка", "after an error the box holds " + Utf8(TextOf(box)));
  r.End("nothing typed is lost");
}

// Keys on the third tab, sent as the keyboard gives them, Ctrl held where asked.
void KeyWith(Driver& d, UINT vk, bool ctrl) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  if (ctrl) {
    state[VK_CONTROL] |= 0x80;
    SetKeyboardState(state);
  }
  HWND target = GetFocus();
  PostMessageW(target, WM_KEYDOWN, vk, 0);
  PostMessageW(target, WM_KEYUP, vk, 0xC0000000);
  d.PumpUntil(
      [] {
        MSG msg;
        return PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) == FALSE;
      },
      kTicksLimit);
  d.Pump(20);
  if (ctrl) {
    state[VK_CONTROL] &= 0x7F;
    SetKeyboardState(state);
  }
}

void KeysOnTheThirdTab(Driver& d, Report& r) {
  OwnProgramPage& page = d.Form().OwnPage();
  d.Form().SelectTab(2);
  Type(d, L"begin\r\n  writeln(1)\r\nend.");
  SetFocus(page.Box());
  const auto name = [&] {
    HWND focused = GetFocus();
    return focused == page.Box()                           ? std::string("box")
           : focused == page.List()                        ? std::string("list")
           : focused == page.ShowButton()                  ? std::string("show")
           : focused == page.SampleButton()                ? std::string("sample")
           : focused == d.Form().Component("PageControl1") ? std::string("tabs")
                                                           : std::string("elsewhere");
  };
  std::string round;
  for (int k = 0; k < 5; ++k) {
    KeyWith(d, VK_TAB, false);
    round += (k > 0 ? " " : "") + name();
  }
  r.Check(round == "list show sample tabs box", "Tab from the box: " + round);
  r.Check(TextOf(page.Box()) == L"begin\r\n  writeln(1)\r\nend.", "Tab typed into the box");
  SetFocus(page.Box());
  SendMessageW(page.Box(), EM_SETSEL, 7, 7);
  KeyWith(d, VK_TAB, true);
  r.Check(TextOf(page.Box()) == L"begin\r\n\t  writeln(1)\r\nend.",
          "Ctrl+Tab typed: " + Utf8(TextOf(page.Box())));
  r.Check(GetFocus() == page.Box(), "Ctrl+Tab left the box");
  KeyWith(d, VK_RETURN, true);
  r.Check(TextOf(page.Box()) == L"begin\r\n\t  writeln(1)\r\nend.",
          "Ctrl+Enter typed: " + Utf8(TextOf(page.Box())));
  r.Check(d.Form().Tab() == 0 && d.Form().Core().scene().program != nullptr &&
              d.Form().Core().scene().program->text == "begin\n\t  writeln(1)\nend.",
          "Ctrl+Enter did not show the program");
  r.Check(d.Focus() == "bbStart", "after Ctrl+Enter the focus is on '" + d.Focus() + "'");
  r.End("keys on the third tab");
}

void LongListingScrolls(Driver& d, Report& r) {
  std::string text = "var s: integer;\nbegin\n  s := 0;\n";
  for (int k = 1; k <= 45; ++k) {
    text += "  s := s + " + std::to_string(k) + ";\n";
  }
  text += "  writeln(s);\nend.\n";
  d.Form().SelectTab(2);
  Type(d, BoxText(text));
  PressShow(d);
  r.Check(d.Form().Listing().Lines() == 50, "rows: " + std::to_string(d.Form().Listing().Lines()));
  r.Check(d.Form().Listing().LinesInView() < 50, "the panel holds every line");
  RunToEnd(d, r, "fifty lines", text);
  r.End("the listing keeps the current line in view");
}

void CellsLaidOut(Driver& d, Report& r) {
  d.Form().SelectTab(2);
  Type(d, BoxText(kTyped[0].text));
  PressShow(d);
  const demo::Scene& scene = d.Form().Core().scene();
  const std::vector<HWND>& cells = d.Form().Memory().Cells();
  r.Check(cells.size() == 3 + 12 + 12, "cells: " + std::to_string(cells.size()));
  if (cells.size() != 27) {
    r.End("cells laid out from the declarations");
    return;
  }
  RECT panel = ScreenRect(d.Form().Memory().OwnMemory());
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const RECT a = ScreenRect(cells[k]);
    r.Check(a.left >= panel.left && a.right <= panel.right,
            demo::CellName(scene, static_cast<int>(k)) + " leaves the panel's width");
    if (k > 0) {
      // In reading order: below the one before, or on its line to its right.
      const RECT b = ScreenRect(cells[k - 1]);
      r.Check(a.top > b.top || (a.top == b.top && a.left >= b.right),
              demo::CellName(scene, static_cast<int>(k)) + " stands before " +
                  demo::CellName(scene, static_cast<int>(k - 1)));
    }
  }
  // The scalars on one line, the grid's rows and columns in line.
  r.Check(ScreenRect(cells[0]).top == ScreenRect(cells[2]).top, "the scalars are not on a line");
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      const RECT c = ScreenRect(cells[static_cast<std::size_t>(15 + row * 4 + column)]);
      const RECT first = ScreenRect(cells[15]);
      const RECT rowStart = ScreenRect(cells[static_cast<std::size_t>(15 + row * 4)]);
      const RECT columnTop = ScreenRect(cells[static_cast<std::size_t>(15 + column)]);
      r.Check(
          c.top == rowStart.top && c.left == columnTop.left && c.left >= first.left,
          "B[" + std::to_string(row) + "," + std::to_string(column + 1) + "] is out of its grid");
    }
  }
  // The sample's cells and captions are not shown over them.
  r.Check(
      !IsWindowVisible(d.Form().Component("z_i")) && !IsWindowVisible(d.Form().Component("Label2")),
      "the sample's memory is still shown");
  r.End("cells laid out from the declarations");
}

// «Пример» shows the sample again and leaves the box as it is: shown, with an error, or only
// typed, the learner's text stays for the next «Показать».
void SampleAgain(Driver& d, Report& r) {
  struct Before {
    const char* name;
    std::wstring text;
    bool show;
  };
  const Before befores[] = {
      {"a shown program", BoxText(kTyped[1].text), true},
      {"a program with an error", BoxText("begin\n  x := 1\nend."), true},
      {"a program typed and never shown", BoxText(kTyped[0].text), false},
  };
  for (const Before& before : befores) {
    d.Form().SelectTab(2);
    Type(d, before.text);
    if (before.show) {
      PressShow(d);
    }
    d.Form().SelectTab(2);
    SendMessageW(d.Form().OwnPage().SampleButton(), BM_CLICK, 0, 0);
    d.Pump(20);
    const std::string after = std::string(" after ") + before.name;
    r.Check(d.Form().Core().scene().program == nullptr, "the sample is not back" + after);
    r.Check(d.Form().Tab() == 0, "the sample is not in front" + after);
    r.Check(TextOf(d.Form().OwnPage().Box()) == before.text,
            "the box lost its text" + after + ": " + Utf8(TextOf(d.Form().OwnPage().Box())));
    r.Check(TextOf(d.Form().OwnPage().Message()).empty(),
            "the message stays" + after + ": " + Utf8(TextOf(d.Form().OwnPage().Message())));
  }
  // The box's program still shows by «Показать» after the sample.
  PressShow(d);
  r.Check(d.Form().Core().scene().program != nullptr && d.Form().Tab() == 0,
          "the kept text does not show after the sample");
  d.Form().SelectTab(2);
  SendMessageW(d.Form().OwnPage().SampleButton(), BM_CLICK, 0, 0);
  d.Pump(20);
  r.Check(d.Form().Listing().Lines() == 15, "rows: " + std::to_string(d.Form().Listing().Lines()));
  r.Check(d.Form().Memory().Cells().size() == 12 && IsWindowVisible(d.Form().Component("z_i")) &&
              IsWindowVisible(d.Form().Component("Label2")) &&
              !IsWindowVisible(d.Form().Memory().OwnMemory()),
          "the sample's memory is not back");
  for (int line = 1; line <= 15; ++line) {
    r.Check(
        TextOf(d.Form().Row(line)) == Wide(demo::kProgramLines[static_cast<std::size_t>(line - 1)]),
        "row " + std::to_string(line) + " says " + Utf8(TextOf(d.Form().Row(line))));
  }
  d.CompleteRun();
  r.Check(EndsWith(d.Screen(), kEndMessage) || EndsWith(d.Screen(), kEndMessage + L"\n"),
          "the sample's run has no end message: " + Utf8(d.Screen()));
  r.Check(d.Screen().rfind(L" -1  0  1", 0) == 0, "the sample prints " + Utf8(d.Screen()));
  r.End("the sample again");
}

// What the window's own objects say of a learner's program, read in this process: every row
// and cell in the core's words.
void ReaderWords(Driver& d, Report& r) {
  d.Form().SelectTab(2);
  Type(d, BoxText(kTyped[0].text));
  PressShow(d);
  d.Click(demo::Button::Start);
  for (int k = 0; k < 20; ++k) {
    d.Click(demo::Button::Next);
  }
  const demo::Scene& scene = d.Form().Core().scene();
  for (int line = 1; line <= d.Form().Listing().Lines(); ++line) {
    const std::wstring said = MsaaText(d.Form().Row(line));
    r.Check(said == Wide(demo::RowSpeechOf(scene, line)),
            "row " + std::to_string(line) + " is named " + Utf8(said));
  }
  const std::vector<HWND>& cells = d.Form().Memory().Cells();
  for (std::size_t slot = 0; slot < cells.size(); ++slot) {
    const std::wstring said = MsaaText(cells[slot]);
    r.Check(said == Wide(demo::CellSpeechOf(scene, static_cast<int>(slot))),
            demo::CellName(scene, static_cast<int>(slot)) + " is named " + Utf8(said));
  }
  d.ToIdle();
  r.End("a reader's words of a learner's program");
}

int OwnPrograms(Driver& driver) {
  Report report;
  ThirdTab(driver, report);
  ReadyProgramsRun(driver, report);
  TypedProgramsRun(driver, report);
  RuntimeError(driver, report);
  ErrorsWithCaret(driver, report);
  NothingTypedIsLost(driver, report);
  KeysOnTheThirdTab(driver, report);
  LongListingScrolls(driver, report);
  CellsLaidOut(driver, report);
  ReaderWords(driver, report);
  SampleAgain(driver, report);
  return report.Failed() ? 1 : 0;
}

// With listening, the driver is also a screen reader that starts before the run: hooked to
// the live region's event, it asks for the window's object. The JSON then says whether that
// object is the window's own (its description is the overview) and whether the window made
// its live region to say the steps.
int Remote(bool listening) {
  HWND window = nullptr;
  for (int k = 0; k < 600 && window == nullptr; ++k) {
    window = FindWindowW(L"TForm1", nullptr);
    Sleep(100);
  }
  if (window == nullptr) {
    Print("FAIL remote: no TForm1 window");
    return 1;
  }
  // Its buttons come with it, but on a busy machine not at once.
  HWND start = nullptr;
  HWND next = nullptr;
  for (int k = 0; k < 600 && (start == nullptr || next == nullptr); ++k) {
    start = FindChildNamed(window, L"Start");
    next = FindChildNamed(window, L"Next");
    if (start == nullptr || next == nullptr) {
      Sleep(100);
    }
  }
  if (start == nullptr || next == nullptr) {
    Print("FAIL remote: no Start or Next button");
    return 1;
  }
  HWINEVENTHOOK hook = nullptr;
  bool ours = false;
  if (listening) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                           Ignore, 0, 0, WINEVENT_OUTOFCONTEXT);
    ours = MsaaText(window, &IAccessible::get_accDescription) == Wide(demo::kOverview);
  }
  // A complete run by hand: Start, then Next until Next can no longer be pressed.
  SendMessageW(start, BM_CLICK, 0, 0);
  int clicks = 0;
  while (IsWindowEnabled(next) && clicks < 200) {
    SendMessageW(next, BM_CLICK, 0, 0);
    ++clicks;
  }
  // The output screen: the text box with a vertical scroll bar only (the program text has
  // both).
  HWND screen = nullptr;
  EnumChildWindows(
      window,
      [](HWND hwnd, LPARAM data) CALLBACK -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(hwnd, name, 16);
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        if (_wcsicmp(name, L"Edit") == 0 && (style & WS_VSCROLL) != 0 &&
            (style & WS_HSCROLL) == 0) {
          *reinterpret_cast<HWND*>(data) = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&screen));
  Print("{\"title\": " + Json(Utf8(TextOf(window))) + ", \"clicks\": " + std::to_string(clicks) +
        ", \"start\": " + (IsWindowEnabled(start) ? "true" : "false") +
        ", \"screen\": " + Json(Utf8(WithoutCarriageReturns(TextOf(screen)))) +
        (listening
             ? std::string(", \"ours\": ") + (ours ? "true" : "false") + ", \"liveRegion\": " +
                   (FindWindowExW(window, nullptr, a11y::kLiveRegionClass, nullptr) != nullptr
                        ? "true"
                        : "false")
             : std::string()) +
        "}");
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (hook != nullptr) {
    UnhookWinEvent(hook);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"remote") {
    return Remote(argc > 2 && std::wstring(argv[2]) == L"listening");
  }
  Driver driver(GetModuleHandleW(nullptr));
  if (!driver.Open()) {
    Print("FAIL the window could not be created");
    return 1;
  }
  if (mode == L"checkpoints") {
    return Checkpoints(driver, argc, argv);
  }
  if (mode == L"scenarios") {
    return Scenarios(driver);
  }
  if (mode == L"layout") {
    return Layout(driver);
  }
  if (mode == L"own") {
    return OwnPrograms(driver);
  }
  if (mode == L"pacing") {
    return Pacing(driver, argc > 2 ? std::max(2, _wtoi(argv[2])) : 25);
  }
  std::fprintf(stderr, "usage: window_driver checkpoints|scenarios|layout|own|pacing|remote\n");
  return 2;
}
