/*
 * Creates the window, shows it and runs the message loop, returning 1 if creation fails.
 */
#include "step_timer.h"
#include "tform1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  TForm1 Form1(instance);
  if (!Form1.Create()) {
    return 1;
  }
  ShowWindow(Form1.Handle(), show);
  UpdateWindow(Form1.Handle());
  return RunMessageLoop(Form1.Timer1(), Form1.Handle()).value_or(0);
}
