// Start-up probe: starts a program on the X display, waits for its first top-level
// window to show a complete frame and reports the time from process start to that frame,
// the CPU time the process (all its threads) had used by then, and its peak resident
// memory. Prints one line:
//   <milliseconds to first frame> <peak RSS in KiB> <CPU milliseconds to first frame>
//
// An unpainted window shows the black of the empty Xvfb root. The frame is there when the
// pixel in the middle of the window is no longer black, and complete when at most a tenth
// of the whole window still is (text is black, but never that much of it).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool Complete(Display* display, Window window, int width, int height) {
  XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  long black = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      black += (XGetPixel(image, x, y) & 0xFFFFFFUL) == 0 ? 1 : 0;
    }
  }
  XDestroyImage(image);
  return black * 10 <= static_cast<long>(width) * height;
}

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
  return (pixel & 0xFFFFFFUL) != 0 &&
         Complete(display, window, attributes.width, attributes.height);
}

double CpuMs(clockid_t clock) {
  timespec used{};
  if (clock_gettime(clock, &used) != 0) {
    return -1;
  }
  return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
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

  clockid_t cpuClock{};
  if (clock_getcpuclockid(child, &cpuClock) != 0) {
    std::fprintf(stderr, "startup_probe: no CPU clock for the program\n");
    kill(child, SIGKILL);
    return 2;
  }

  Window window = 0;
  double firstFrameMs = -1;
  double cpuMs = -1;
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
      cpuMs = CpuMs(cpuClock);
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
  std::printf("%.2f %ld %.2f\n", firstFrameMs, usage.ru_maxrss, cpuMs);
  return 0;
}
