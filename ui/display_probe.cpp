/*
 * Finds out whether a window could be shown by trying to connect where the environment variables
 * point, and puts a failure into one sentence. FromProcess collects the variables; Problem weighs
 * them, Wayland before X, turning DISPLAY into an address with ParseXDisplay and trying addresses
 * through the Connector it is given. SystemConnector supplies real socket connections where the
 * Unix branch is compiled, and elsewhere functions that answer yes. A trial sends no data, and its
 * socket is closed straight away.
 */
#include "display_probe.h"

#include <algorithm>
#include <cstdlib>

#if defined(__unix__) && !defined(__APPLE__)
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#define ARRAY_LOOPS_PROBE_X11 1
#endif

namespace display_probe {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): before any thread
  return value != nullptr ? std::string(value) : std::string();
}

// Stricter than std::stoi, which would accept a sign, leading spaces or trailing letters. Empty
// text fails too, so ":" and ":0." are refused as display names.
bool AllDigits(const std::string& text) {
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

#ifdef ARRAY_LOOPS_PROBE_X11
// Closes the descriptor however the probe ends.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool ConnectUnix(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const bool abstract = !path.empty() && path.front() == '@';
  const std::string name = abstract ? path.substr(1) : path;
  // With Linux's 108-byte sun_path this allows a path of 107 bytes or an abstract name of 106; a
  // longer one is refused rather than cut short.
  const std::size_t room = sizeof(address.sun_path) - (abstract ? 1 : 0) - 1;
  if (name.empty() || name.size() > room) {
    return false;
  }
  // The address is zeroed, so a path stays terminated and an abstract name keeps its lead 0.
  std::copy(name.begin(), name.end(), address.sun_path + (abstract ? 1 : 0));
  // An abstract name ends where the length says, so a counted trailing zero would make it a
  // different name; a path counts its terminator.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                             name.size() + (abstract ? 0 : 1));
  Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) {
    return false;
  }
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets API
  return ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

// A remote server may not answer at all; three seconds is plenty for a display in use.
constexpr int kTcpTimeoutMs = 3000;

bool ConnectTcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    return false;
  }
  bool reached = false;
  for (addrinfo* a = found; a != nullptr && !reached; a = a->ai_next) {
    // Non-blocking, so that connect returns at once and poll sets the limit. The limit holds for
    // each address: two silent ones take about six seconds.
    Socket socket(
        ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
    if (socket.fd() < 0) {
      continue;
    }
    if (::connect(socket.fd(), a->ai_addr, a->ai_addrlen) == 0) {
      reached = true;
      break;
    }
    if (errno != EINPROGRESS) {
      continue;
    }
    pollfd waiting{socket.fd(), POLLOUT, 0};
    // A result of 1 means only that the attempt has ended; a refused connection wakes poll as
    // well, and SO_ERROR tells the two apart.
    if (::poll(&waiting, 1, kTcpTimeoutMs) == 1) {
      int error = 0;
      socklen_t size = sizeof(error);
      reached = ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
  }
  ::freeaddrinfo(found);
  return reached;
}
#endif

}  // namespace

Environment FromProcess() {
  // Filled by position: the order must match Environment's fields, and as all are strings the
  // compiler would not notice a swap.
  return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
          Variable("XDG_RUNTIME_DIR")};
}

std::optional<XDisplay> ParseXDisplay(const std::string& display) {
  XDisplay result;
  // XQuartz hands out the socket's own path as the display name.
  if (!display.empty() && display.front() == '/') {
    result.transport = XDisplay::Transport::SocketPath;
    result.host = display;
    return result;
  }
  std::string rest = display;
  std::string protocol;
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    protocol = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
  }
  // The last colon counts, so a host may hold colons itself: "::1:0" gives host "::1" and number
  // 0.
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos) {
    return std::nullopt;
  }
  std::string host = rest.substr(0, colon);
  std::string number = rest.substr(colon + 1);
  // The screen is checked and then dropped, as it plays no part in the server's address:
  // "box:10.1" leaves 10.
  if (const auto dot = number.find('.'); dot != std::string::npos) {
    if (!AllDigits(number.substr(dot + 1))) {
      return std::nullopt;
    }
    number = number.substr(0, dot);
  }
  // Six digits at most keep std::stoi from throwing and the later port sum within int.
  if (!AllDigits(number) || number.size() > 6) {
    return std::nullopt;
  }
  result.number = std::stoi(number);
  if (protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"))) {
    result.transport = XDisplay::Transport::LocalSocket;
  } else if (protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6") {
    result.transport = XDisplay::Transport::Tcp;
    result.host = host.empty() ? std::string("localhost") : host;
  } else {
    return std::nullopt;
  }
  return result;
}

Connector SystemConnector() {
#ifdef ARRAY_LOOPS_PROBE_X11
  return {ConnectUnix, ConnectTcp};
#else
  return {[](const std::string&) { return true; }, [](const std::string&, int) { return true; }};
#endif
}

std::string Problem(const Environment& env, const Connector& connector) {
  if (!env.qpaPlatform.empty()) {
    return {};
  }
  std::string waylandProblem;
  if (!env.waylandDisplay.empty()) {
    const std::string socket = env.waylandDisplay.front() == '/'
                                   ? env.waylandDisplay
                                   : env.runtimeDir + "/" + env.waylandDisplay;
    if ((env.waylandDisplay.front() == '/' || !env.runtimeDir.empty()) &&
        connector.unixSocket(socket)) {
      return {};
    }
    // Kept rather than returned, since X may still answer; it is reported only when DISPLAY is
    // empty.
    waylandProblem = "cannot connect to the Wayland display " + Quoted(env.waylandDisplay);
  }
  if (env.display.empty()) {
    if (!waylandProblem.empty()) {
      return waylandProblem + " and DISPLAY is not set";
    }
    return "no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  const std::optional<XDisplay> x = ParseXDisplay(env.display);
  if (!x) {
    return "cannot use the X display " + Quoted(env.display) + ": not a display name";
  }
  bool reached = false;
  switch (x->transport) {
    case XDisplay::Transport::LocalSocket: {
      const std::string path = std::string(kX11SocketDir) + "/X" + std::to_string(x->number);
      reached = connector.unixSocket(path) || connector.unixSocket("@" + path);
      break;
    }
    case XDisplay::Transport::SocketPath:
      reached = connector.unixSocket(x->host);
      break;
    case XDisplay::Transport::Tcp:
      reached = connector.tcp(x->host, kX11TcpBase + x->number);
      break;
  }
  // A connection is enough: no X handshake takes place, so a server that would turn the program
  // away still counts as reached.
  if (reached) {
    return {};
  }
  return "cannot connect to the X display " + Quoted(env.display) + ": no X server answers there";
}

}  // namespace display_probe
