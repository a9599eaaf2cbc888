// Start-up probe: starts a program on the X display, waits for its first top-level
// window to show painted content and reports the time from process start to that first
// frame and the process's peak resident memory. Prints one line:
//   <milliseconds to first frame> <peak RSS in KiB>
//
// "Painted" means a pixel in the middle of the window is no longer the black of the empty
// Xvfb root that an unpainted window shows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool Painted(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable || attributes.width < 4 || attributes.height < 4) {
    return false;
  }
  XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1,
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (pixel & 0xFFFFFFUL) != 0;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s program [args...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_probe: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }

  Window window = 0;
  double firstFrameMs = -1;
  const auto deadline = start + std::chrono::seconds(20);
  while (Clock::now() < deadline && firstFrameMs < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == 0 && event.xmap.event == root) {
        window = event.xmap.window;
      }
    }
    if (window != 0 && Painted(display, window)) {
      firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "startup_probe: the program ended before it showed a window\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  // Let start-up settle so that the peak covers the first paint completely.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  XCloseDisplay(display);
  if (firstFrameMs < 0) {
    std::fprintf(stderr, "startup_probe: no painted window within 20 s\n");
    return 1;
  }
  std::printf("%.2f %ld\n", firstFrameMs, usage.ru_maxrss);
  return 0;
}
