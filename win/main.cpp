#include <commctrl.h>
#include <windows.h>

#include "step_timer.h"
#include "tform1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // The tab control and the themed buttons of the common controls, version 6 (manifest).
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  TForm1 Form1(instance);
  if (!Form1.Create()) {
    return 1;
  }
  ShowWindow(Form1.Handle(), show);
  UpdateWindow(Form1.Handle());
  return RunMessageLoop(Form1.Timer1(), Form1.Handle());
}
