// Starts array-loops.exe as a debugger does and answers its SystemParametersInfoW
// (SPI_GETHIGHCONTRAST) with "on": a breakpoint on the function's first byte, and where the
// question is that one, the answer written and the call returned; every other call goes on
// to the function itself. The program has no switch of its own for this; Wine always says
// "off". Once the window stands, it presses Start and Next as often as asked, prints where
// every part stands on the screen as one JSON line, and waits for a line on its input. A
// line "more" goes on to the third tab with a refused text and its message under the box,
// then to a learner's program stepped to a read, a written and an unmarked cell, a JSON line
// for each; any other line, or the input's end, closes the window.
//
//   high_contrast_launcher PROGRAM NEXT_CLICKS

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "control_ids.h"
#include "demonstration.h"
#include "facts.h"
#include "form1_controls.h"
#include "interfaces.h"
#include "own_page_controls.h"
#include "own_program.h"
#include "scene.h"
#include "text.h"

namespace {

using console::Print;

struct Debuggee {
  HANDLE process = nullptr;
  void* function = nullptr;  // SystemParametersInfoW, at the same place in every process
  BYTE firstByte = 0;        // the instruction byte the breakpoint stands on while armed
  bool armed = false;
  int answered = 0;
};

bool Arm(Debuggee& d) {
  const BYTE breakpoint = 0xCC;
  SIZE_T done = 0;
  if (!d.armed && ReadProcessMemory(d.process, d.function, &d.firstByte, 1, &done) && done == 1 &&
      WriteProcessMemory(d.process, d.function, &breakpoint, 1, &done) && done == 1) {
    FlushInstructionCache(d.process, d.function, 1);
    d.armed = true;
  }
  return d.armed;
}

void Disarm(Debuggee& d) {
  SIZE_T done = 0;
  WriteProcessMemory(d.process, d.function, &d.firstByte, 1, &done);
  FlushInstructionCache(d.process, d.function, 1);
  d.armed = false;
}

// At the breakpoint: the high-contrast question answered and returned from; any other one
// run by the function after one step with the breakpoint lifted.
void OnBreakpoint(Debuggee& d, HANDLE thread) {
  CONTEXT context{};
  context.ContextFlags = CONTEXT_FULL;
  GetThreadContext(thread, &context);
  SIZE_T done = 0;
#ifdef _WIN64
  const UINT action = static_cast<UINT>(context.Rcx);
  const DWORD64 info = context.R8;
  const DWORD64 stack = context.Rsp;
  DWORD64 back = 0;
  ReadProcessMemory(d.process, reinterpret_cast<void*>(stack), &back, sizeof back, &done);
#else
  DWORD args[4] = {};
  DWORD back = 0;
  ReadProcessMemory(d.process, reinterpret_cast<void*>(context.Esp), &back, sizeof back, &done);
  ReadProcessMemory(d.process, reinterpret_cast<void*>(context.Esp + 4), args, sizeof args, &done);
  const UINT action = args[0];
  const DWORD info = args[2];
#endif
  if (action == SPI_GETHIGHCONTRAST && info != 0) {
    HIGHCONTRASTW contrast{};
    ReadProcessMemory(d.process, reinterpret_cast<void*>(info), &contrast, sizeof contrast, &done);
    contrast.dwFlags |= HCF_HIGHCONTRASTON | HCF_AVAILABLE;
    contrast.lpszDefaultScheme = nullptr;
    WriteProcessMemory(d.process, reinterpret_cast<void*>(info), &contrast, sizeof contrast, &done);
    ++d.answered;
#ifdef _WIN64
    context.Rax = TRUE;
    context.Rip = back;
    context.Rsp = stack + sizeof back;
#else
    context.Eax = TRUE;
    context.Eip = back;
    context.Esp += sizeof back + sizeof args;  // the function pops its four arguments
#endif
  } else {
    Disarm(d);
#ifdef _WIN64
    context.Rip = reinterpret_cast<DWORD64>(d.function);
#else
    context.Eip = reinterpret_cast<DWORD>(d.function);
#endif
    context.EFlags |= 0x100;  // one step, then the breakpoint again
  }
  SetThreadContext(thread, &context);
}

struct Search {
  DWORD process;
  int id;
  HWND found;
};

BOOL CALLBACK MatchChild(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (GetDlgCtrlID(hwnd) == search->id) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  wchar_t name[32] = {};
  GetClassNameW(hwnd, name, 32);
  if (process == search->process && std::wcscmp(name, L"TForm1") == 0 && IsWindowVisible(hwnd)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND Part(HWND window, int id) {
  Search search{0, id, nullptr};
  EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int ComponentId(const char* name) {
  for (std::size_t k = 0; k < std::size(controls::kComponents); ++k) {
    if (std::strcmp(controls::kComponents[k].name, name) == 0) {
      return ids::kComponent + static_cast<int>(k);
    }
  }
  return -1;
}

std::string Box(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  char text[64];
  std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", rect.left, rect.top, rect.right,
                rect.bottom);
  return text;
}

int OwnControlId(const char* name) {
  for (std::size_t k = 0; k < std::size(controls::kOwnComponents); ++k) {
    if (std::strcmp(controls::kOwnComponents[k].name, name) == 0) {
      return ids::kOwnPage + 1 + static_cast<int>(k);
    }
  }
  return -1;
}

// A name never declared: «Показать» refuses it with a message under the box.
constexpr char kRefused[] = "begin\n  x := 1\nend.\n";
// Scalars and an array, stepped until one cell is read, one written and one untouched.
constexpr char kOwn[] =
    "var i, s, k: integer;\n"
    "  A: array[1..5] of integer;\n"
    "begin\n"
    "  for i := 1 to 5 do\n"
    "    A[i] := i * 2;\n"
    "  s := A[2];\n"
    "  k := s + 1\n"
    "end.\n";

class Recorder : public demo::SceneView {
 public:
  void Show(const demo::Scene&, const demo::Scene&) override {}
};

class Clock : public demo::StepTimer {
 public:
  bool Enabled() const override { return on_; }
  void SetEnabled(bool enabled) override { on_ = enabled; }

 private:
  bool on_ = false;
};

bool HasMark(const demo::Scene& scene, demo::Mark mark) {
  for (const demo::CellScene& cell : scene.cells) {
    if (cell.mark == mark) {
      return true;
    }
  }
  return false;
}

// The presses of Next after Start that bring the core to the first step with all three marks
// among the program's cells, and the scene then; -1 where none does.
int ClicksToMarks(const std::shared_ptr<const demo::OwnProgram>& program, demo::Scene& scene) {
  Recorder view;
  Clock clock;
  demo::Demonstration core(view, clock);
  core.Prepare();
  core.Load(program);
  core.bbStartClick();
  for (int clicks = 0; clicks < 200; ++clicks) {
    const demo::Scene& now = core.scene();
    if (HasMark(now, demo::Mark::Read) && HasMark(now, demo::Mark::Written) &&
        HasMark(now, demo::Mark::None)) {
      scene = now;
      return clicks;
    }
    core.bbNextClick();
  }
  return -1;
}

std::wstring AsTyped(const char* text) {
  std::wstring typed;
  for (wchar_t c : Wide(text)) {
    if (c == L'\n') {
      typed += L'\r';
    }
    typed += c;
  }
  return typed;
}

bool WaitFor(HWND window, const std::function<bool()>& done) {
  DWORD_PTR ignored = 0;
  for (int k = 0; k < 600; ++k) {
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
    if (done()) {
      return true;
    }
    Sleep(100);
  }
  return false;
}

void Painted(HWND window) {
  DWORD_PTR ignored = 0;
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
}

// The next line of the input: "more" goes on, anything else closes.
bool More() {
  std::string line;
  return static_cast<bool>(std::getline(std::cin, line)) && line.rfind("more", 0) == 0;
}

// The third tab opened, the refused text in the box and «Показать» pressed: where the page's
// controls stand.
bool ShowPage(HWND window) {
  DWORD_PTR ignored = 0;
  HWND tabs = Part(window, ComponentId("PageControl1"));
  for (int k = 0; k < 2; ++k) {
    PostMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageW(tabs, WM_KEYUP, VK_RIGHT, 0xC0000000);
  }
  HWND box = nullptr;
  if (!WaitFor(window, [&] {
        box = Part(window, OwnControlId("ProgramEdit"));
        return box != nullptr && IsWindowVisible(box);
      })) {
    Print("FAIL the third tab did not open");
    return false;
  }
  const std::wstring text = AsTyped(kRefused);
  SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      60000, &ignored);
  SendMessageTimeoutW(Part(window, OwnControlId("bbShow")), BM_CLICK, 0, 0, SMTO_NORMAL, 60000,
                      &ignored);
  HWND message = Part(window, OwnControlId("ErrorText"));
  if (!WaitFor(window, [&] { return GetWindowTextLengthW(message) > 0; })) {
    Print("FAIL «Показать» put no message under the box");
    return false;
  }
  Painted(window);
  std::string json = "{\"page\": {";
  bool first = true;
  for (const controls::OwnComponent& c : controls::kOwnComponents) {
    HWND part = Part(window, OwnControlId(c.name));
    if (part != nullptr && IsWindowVisible(part)) {
      json += std::string(first ? "" : ", ") + "\"" + c.name + "\": " + Box(part);
      first = false;
    }
  }
  json += "}}";
  Print(json);
  return true;
}

// A learner's program shown and stepped to a read, a written and an unmarked cell: where its
// rows and cells stand, and each cell's mark and the lines marked, as the core gives them.
bool ShowOwn(HWND window) {
  DWORD_PTR ignored = 0;
  const demo::Showing shown = demo::ShowProgram(kOwn);
  demo::Scene scene;
  const int clicks = shown.program ? ClicksToMarks(shown.program, scene) : -1;
  if (clicks < 0) {
    Print("FAIL the core never marks a read, a written and an unmarked cell at once");
    return false;
  }
  HWND box = Part(window, OwnControlId("ProgramEdit"));
  const std::wstring text = AsTyped(kOwn);
  SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      60000, &ignored);
  SendMessageTimeoutW(Part(window, OwnControlId("bbShow")), BM_CLICK, 0, 0, SMTO_NORMAL, 60000,
                      &ignored);
  const int cells = demo::CellCount(scene);
  if (!WaitFor(window, [&] {
        HWND last = Part(window, ids::kCell + cells - 1);
        return last != nullptr && IsWindowVisible(last);
      })) {
    Print("FAIL the program's cells did not come");
    return false;
  }
  SendMessageTimeoutW(Part(window, ComponentId("bbStart")), BM_CLICK, 0, 0, SMTO_NORMAL, 60000,
                      &ignored);
  HWND next = Part(window, ComponentId("bbNext"));
  for (int k = 0; k < clicks; ++k) {
    SendMessageTimeoutW(next, BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &ignored);
  }
  Painted(window);
  std::string json = "{\"rows\": [";
  for (int line = 1; line <= demo::LineCount(scene); ++line) {
    json += (line > 1 ? ", " : "") + Box(Part(window, ids::kRow + line));
  }
  json += "], \"numbers\": [";
  for (int line = 1; line <= demo::LineCount(scene); ++line) {
    json += (line > 1 ? ", " : "") + Box(Part(window, ids::kNumber + line));
  }
  json += "], \"line\": " + std::to_string(scene.line) + ", \"block\": [";
  bool first = true;
  for (int line = 1; line <= demo::LineCount(scene); ++line) {
    if (demo::Contains(scene.block, line)) {
      json += std::string(first ? "" : ", ") + std::to_string(line);
      first = false;
    }
  }
  json += "], \"cells\": [";
  for (int slot = 0; slot < cells; ++slot) {
    json += (slot > 0 ? ", " : "") + Box(Part(window, ids::kCell + slot));
  }
  json += "], \"marks\": \"";
  for (const demo::CellScene& cell : scene.cells) {
    json += cell.mark == demo::Mark::Read ? 'R' : cell.mark == demo::Mark::Written ? 'W' : 'N';
  }
  json += "\", \"scalars\": " + std::to_string(shown.program->scalars) +
          ", \"memory\": " + Box(Part(window, ids::kOwnMemory)) + "}";
  Print(json);
  return true;
}

struct Session {
  DWORD process = 0;
  int clicks = 0;
};

// The learner's side: once the window stands, the presses, the places, then closing.
DWORD WINAPI Drive(void* data) {
  const auto& session = *static_cast<const Session*>(data);
  Search search{session.process, 0, nullptr};
  for (int k = 0; k < 2400 && search.found == nullptr; ++k) {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    Sleep(100);
  }
  HWND window = search.found;
  if (window == nullptr) {
    Print("FAIL no window of the program");
    return 1;
  }
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
  HWND start = Part(window, ComponentId("bbStart"));
  HWND next = Part(window, ComponentId("bbNext"));
  SendMessageTimeoutW(start, BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &ignored);
  for (int k = 0; k < session.clicks; ++k) {
    SendMessageTimeoutW(next, BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &ignored);
  }
  // Painted: every part has handled its paint messages.
  Painted(window);
  std::string json = "{\"rows\": [";
  for (int line = 1; line <= 15; ++line) {
    json += (line > 1 ? ", " : "") + Box(Part(window, ids::kRow + line));
  }
  json += "], \"numbers\": [";
  for (int line = 1; line <= 15; ++line) {
    json += (line > 1 ? ", " : "") + Box(Part(window, ids::kNumber + line));
  }
  json += "], \"parts\": {";
  bool first = true;
  for (const controls::Component& c : controls::kComponents) {
    if (HWND part = Part(window, ComponentId(c.name))) {
      json += std::string(first ? "" : ", ") + "\"" + c.name + "\": " + Box(part);
      first = false;
    }
  }
  json += "}}";
  Print(json);
  if (More() && ShowPage(window) && More()) {
    ShowOwn(window);
    More();
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc < 3) {
    std::fprintf(stderr, "usage: high_contrast_launcher PROGRAM NEXT_CLICKS\n");
    return 2;
  }
  Debuggee d;
  d.function = reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoW"));
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (d.function == nullptr ||
      !CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                      nullptr, nullptr, &startup, &started)) {
    Print("FAIL the program did not start");
    return 1;
  }
  Session session{started.dwProcessId, _wtoi(argv[2])};
  HANDLE driver = CreateThread(nullptr, 0, Drive, &session, 0, nullptr);
  int code = 1;
  for (bool running = true; running;) {
    DEBUG_EVENT event{};
    if (!WaitForDebugEvent(&event, INFINITE)) {
      break;
    }
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        d.process = event.u.CreateProcessInfo.hProcess;
        if (event.u.CreateProcessInfo.hFile != nullptr) {
          CloseHandle(event.u.CreateProcessInfo.hFile);
        }
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) {
          CloseHandle(event.u.LoadDll.hFile);
        }
        Arm(d);
        break;
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
        HANDLE thread = OpenThread(THREAD_ALL_ACCESS, FALSE, event.dwThreadId);
        if (record.ExceptionCode == EXCEPTION_BREAKPOINT && record.ExceptionAddress == d.function) {
          OnBreakpoint(d, thread);
        } else if (record.ExceptionCode == EXCEPTION_SINGLE_STEP && !d.armed) {
          Arm(d);
        } else if (record.ExceptionCode == EXCEPTION_BREAKPOINT) {
          Arm(d);  // the loader's own, once the program's modules are in
        } else {
          status = DBG_EXCEPTION_NOT_HANDLED;
        }
        if (thread != nullptr) {
          CloseHandle(thread);
        }
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT:
        code = static_cast<int>(event.u.ExitProcess.dwExitCode);
        running = false;
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
  WaitForSingleObject(driver, 10000);
  Print("note the high-contrast question was answered " + std::to_string(d.answered) + " times");
  Print(code == 0 && d.answered > 0 ? "ok the program ran in high contrast and closed"
                                    : "FAIL the program ended with " + std::to_string(code));
  return code == 0 && d.answered > 0 ? 0 : 1;
}
