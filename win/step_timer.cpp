#include "step_timer.h"

#include <utility>

#include "due_time.h"

// Older MinGW headers lack the flag; its value is fixed by the Windows API.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

WaitableStepTimer::WaitableStepTimer(std::function<void()> tick) : tick_(std::move(tick)) {
  handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                   TIMER_ALL_ACCESS);
  highResolution_ = handle_ != nullptr;
  if (handle_ == nullptr) {
    // Before Windows 10 1803 the flag is refused; a plain waitable timer still expires within
    // one clock interrupt of its time.
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
}

WaitableStepTimer::~WaitableStepTimer() {
  if (handle_ != nullptr) {
    CancelWaitableTimer(handle_);
    CloseHandle(handle_);
  }
}

void WaitableStepTimer::SetEnabled(bool enabled) {
  if (enabled == armed_ || handle_ == nullptr) {
    return;
  }
  armed_ = enabled;
  if (!enabled) {
    // Cancelling also leaves the timer unsignalled, so an expiry the loop has not seen yet
    // is forgotten.
    CancelWaitableTimer(handle_);
    return;
  }
  // One shot: the core re-arms.
  LARGE_INTEGER due;
  due.QuadPart = RelativeDueTime(interval_);
  SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE);
}

void WaitableStepTimer::Expired() {
  if (armed_) {
    tick_();
  }
}

std::optional<int> RunMessageLoop(WaitableStepTimer& timer, HWND dialogLike, DWORD milliseconds) {
  HANDLE handles[] = {timer.Handle()};
  const DWORD count = timer.Handle() != nullptr ? 1 : 0;
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    DWORD wait = INFINITE;
    if (milliseconds != INFINITE) {
      const ULONGLONG now = GetTickCount64();
      if (now >= end) {
        return std::nullopt;
      }
      wait = static_cast<DWORD>(end - now);
    }
    // MWMO_INPUTAVAILABLE: messages already in the queue wake the wait too, not only new ones.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(count, handles, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_TIMEOUT) {
      continue;
    }
    if (count == 1 && woke == WAIT_OBJECT_0) {
      timer.Expired();
      continue;
    }
    MSG msg;
    // Handle what is queued now, then look at the timer again: a stream of mouse moves must
    // not hold a due tick back.
    for (int handled = 0; handled < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++handled) {
      if (msg.message == WM_QUIT) {
        return static_cast<int>(msg.wParam);
      }
      // Tab and Space between the buttons, as in a dialog box.
      if (dialogLike != nullptr && IsDialogMessageW(dialogLike, &msg)) {
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}
