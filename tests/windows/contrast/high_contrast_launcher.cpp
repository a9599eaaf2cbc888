// Starts array-loops.exe as a debugger does and answers its SystemParametersInfoW
// (SPI_GETHIGHCONTRAST) with "on": a breakpoint on the function's first byte, and where the
// question is that one, the answer written and the call returned; every other call goes on
// to the function itself. The program has no switch of its own for this; Wine always says
// "off". Once the window stands, it presses Start and Next as often as asked, prints where
// every part stands on the screen as one JSON line, and closes the window when a line comes
// on its input.
//
//   high_contrast_launcher PROGRAM NEXT_CLICKS

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "console.h"
#include "control_ids.h"
#include "facts.h"
#include "form1_controls.h"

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
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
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
  std::string line;
  std::getline(std::cin, line);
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
