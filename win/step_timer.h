#pragma once

// The timer of automatic stepping on Windows. SetTimer ticks only on the system's clock
// interrupt, every 15.6 ms, so a WM_TIMER of 1000 ms comes up to 16 ms late; a waitable
// timer of high resolution expires on time. The message loop waits on it together with the
// window's messages, so a tick is one wake-up of the UI thread, handled between messages
// like any other event, and nothing spins while the countdown runs.

#include <windows.h>

#include <functional>
#include <optional>

#include "interfaces.h"

class WaitableStepTimer : public demo::StepTimer {
 public:
  explicit WaitableStepTimer(std::function<void()> tick);
  ~WaitableStepTimer() override;
  WaitableStepTimer(const WaitableStepTimer&) = delete;
  WaitableStepTimer& operator=(const WaitableStepTimer&) = delete;

  bool Enabled() const override { return armed_; }
  void SetEnabled(bool enabled) override;

  // The program keeps demo::kStepInterval; the tests shorten it so a run takes moments.
  void SetInterval(int milliseconds) { interval_ = milliseconds; }
  // Whether the waitable timer is one of high resolution (Windows 10 1803 and later).
  bool HighResolution() const { return highResolution_; }

  // What the message loop waits on.
  HANDLE Handle() const { return handle_; }
  // The handle was signalled: one countdown has run out.
  void Expired();

 private:
  std::function<void()> tick_;
  HANDLE handle_ = nullptr;
  int interval_ = demo::kStepInterval;
  bool armed_ = false;
  bool highResolution_ = false;
};

// Runs the message loop until WM_QUIT, delivering the timer's ticks between messages, and
// returns the exit code that WM_QUIT carries. `dialogLike` is the window whose controls Tab
// moves between. The tests give a time in milliseconds after which it returns nothing.
std::optional<int> RunMessageLoop(WaitableStepTimer& timer, HWND dialogLike,
                                  DWORD milliseconds = INFINITE);
