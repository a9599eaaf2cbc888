#pragma once

// Before the application object exists: is there a display to open the window on? Qt
// aborts when it finds none; the program prefers to say so in one line and exit.

#include <functional>
#include <optional>
#include <string>

namespace display_probe {

// The variables that decide where Qt opens its windows; unset and empty are the same.
struct Environment {
  std::string qpaPlatform;     // QT_QPA_PLATFORM: an explicit choice is left to Qt
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string runtimeDir;      // XDG_RUNTIME_DIR, where a relative Wayland socket lives
};
Environment FromProcess();

// An X display name: [protocol/][host]:number[.screen].
struct XDisplay {
  enum class Transport { LocalSocket, Tcp, SocketPath };
  Transport transport = Transport::LocalSocket;
  std::string host;  // Tcp: the host; SocketPath: the socket itself
  int number = 0;
};
std::optional<XDisplay> ParseXDisplay(const std::string& display);

// Whether a server answers at an address. "@name" is a Linux abstract socket.
struct Connector {
  std::function<bool(const std::string& path)> unixSocket;
  std::function<bool(const std::string& host, int port)> tcp;
};
Connector SystemConnector();

inline constexpr char kX11SocketDir[] = "/tmp/.X11-unix";
inline constexpr int kX11TcpBase = 6000;

// Empty when a display answers (or the platform was chosen explicitly), otherwise one
// sentence saying why no window can be shown.
std::string Problem(const Environment& env, const Connector& connector);

}  // namespace display_probe
