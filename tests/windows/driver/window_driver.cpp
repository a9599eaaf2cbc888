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
//   window_driver remote [listening]    a complete run in a running array-loops.exe, by
//                                       messages from this process; with listening, as a
//                                       screen reader that asks for the window's objects

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
  if (mode == L"pacing") {
    return Pacing(driver, argc > 2 ? std::max(2, _wtoi(argv[2])) : 25);
  }
  std::fprintf(stderr, "usage: window_driver checkpoints|scenarios|layout|pacing|remote\n");
  return 2;
}
