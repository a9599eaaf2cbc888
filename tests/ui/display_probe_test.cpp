// Deciding, before Qt starts, whether there is a display to show the window on.

#include "display_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace dp = display_probe;
using Transport = dp::XDisplay::Transport;

namespace {

// Checks how an X display name is split into its parts, and whether an environment leads to a
// server that can show a window. Both are table tests: each row becomes its own named test. The
// problem tests hand display_probe a connector from FakeNetwork, which answers from a set of
// addresses and records every attempt, so no real display is needed and the expected address
// spellings are part of the contract. The last test alone uses the system's connector, on a Unix
// socket it creates itself.
struct ParseCase {
  const char* name;
  const char* display;
  bool valid;
  Transport transport = Transport::LocalSocket;
  const char* host = "";
  int number = 0;
};

class ParseXDisplayTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseXDisplayTest, ReadsTheDisplayName) {
  const ParseCase& c = GetParam();
  const auto parsed = dp::ParseXDisplay(c.display);
  // A mismatch ends the test here, so the lines below dereference only a value that is present.
  ASSERT_EQ(parsed.has_value(), c.valid);
  if (!c.valid) {
    return;
  }
  EXPECT_EQ(parsed->transport, c.transport);
  EXPECT_EQ(parsed->host, c.host);
  EXPECT_EQ(parsed->number, c.number);
}

// The screen suffix is checked but not kept: ":1.0" gives number 1, while ":0.x" is rejected.
// "unix:2" and "unix/:3" both mean the local socket and leave the host empty. A socket path keeps
// its ":0" in the host, because that is part of the file's name. The row names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseXDisplayTest,
    testing::Values(
        ParseCase{"local", ":0", true, Transport::LocalSocket, "", 0},
        ParseCase{"local_with_screen", ":1.0", true, Transport::LocalSocket, "", 1},
        ParseCase{"unix_host", "unix:2", true, Transport::LocalSocket, "", 2},
        ParseCase{"unix_protocol", "unix/:3", true, Transport::LocalSocket, "", 3},
        ParseCase{"ssh_forwarding", "localhost:10.0", true, Transport::Tcp, "localhost", 10},
        ParseCase{"remote_host", "school-server:1", true, Transport::Tcp, "school-server", 1},
        ParseCase{"tcp_protocol", "tcp/example:4", true, Transport::Tcp, "example", 4},
        ParseCase{"socket_path", "/tmp/launch-x/org.xquartz:0", true, Transport::SocketPath,
                  "/tmp/launch-x/org.xquartz:0", 0},
        ParseCase{"empty", "", false}, ParseCase{"no_colon", "banana", false},
        ParseCase{"no_number", "host:", false}, ParseCase{"letters", ":x", false},
        ParseCase{"bad_screen", ":0.x", false}, ParseCase{"unknown_protocol", "dnet/h:0", false}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// A pretend network: the addresses where a server answers, and every address tried.
struct FakeNetwork {
  // Unix sockets are listed by path, with a leading "@" for an abstract one; TCP servers as
  // host#port.
  std::set<std::string> listening;
  std::vector<std::string> tried;

  // The lambdas capture this object, so it must outlive the connector and stay where it is.
  dp::Connector Connector() {
    return {[this](const std::string& path) {
              tried.push_back(path);
              return listening.count(path) > 0;
            },
            [this](const std::string& host, int port) {
              // Display "localhost:10.0" arrives here as port 6010, that is 6000 plus the display
              // number, and is looked up as "localhost#6010".
              const std::string address = host + "#" + std::to_string(port);
              tried.push_back(address);
              return listening.count(address) > 0;
            }};
  }
};

struct ProblemCase {
  const char* name;
  // The rows fill it in this order: chosen platform, X display, Wayland display, runtime
  // directory.
  dp::Environment env;
  std::set<std::string> listening;
  bool fine;
  const char* mentions = "";  // part of the message when there is a problem
};

class ProblemTest : public testing::TestWithParam<ProblemCase> {};

// An empty string means a window can be shown; otherwise the message must be a single line that
// names the variable or value at fault.
TEST_P(ProblemTest, SaysWhyNoWindowCanBeShown) {
  const ProblemCase& c = GetParam();
  FakeNetwork network{c.listening, {}};
  const std::string problem = dp::Problem(c.env, network.Connector());
  if (c.fine) {
    EXPECT_EQ(problem, "");
    return;
  }
  EXPECT_NE(problem, "");
  EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line only";
  EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem;
}

// A chosen platform is accepted even with nothing listening. A dead Wayland display falls back to
// X when there is one. Some rows have a server listening at a near miss: X1 must not satisfy ":0",
// and "/wayland-0" must not be reached by joining an empty runtime directory with the name.
INSTANTIATE_TEST_SUITE_P(
    Environments, ProblemTest,
    testing::Values(
        ProblemCase{"nothing_set", {}, {}, false, "DISPLAY"},
        ProblemCase{"platform_chosen", {"offscreen", "", "", ""}, {}, true},
        ProblemCase{"platform_chosen_beats_dead_display", {"xcb", ":7", "", ""}, {}, true},
        ProblemCase{"x_socket", {"", ":0", "", ""}, {"/tmp/.X11-unix/X0"}, true},
        ProblemCase{"x_abstract_socket", {"", ":5.0", "", ""}, {"@/tmp/.X11-unix/X5"}, true},
        ProblemCase{"x_socket_missing", {"", ":0", "", ""}, {"/tmp/.X11-unix/X1"}, false, ":0"},
        ProblemCase{"ssh_forwarding", {"", "localhost:10.0", "", ""}, {"localhost#6010"}, true},
        ProblemCase{"remote_silent", {"", "far:2", "", ""}, {}, false, "far:2"},
        ProblemCase{"display_garbage", {"", "banana", "", ""}, {}, false, "banana"},
        ProblemCase{"wayland_socket",
                    {"", "", "wayland-0", "/run/user/1000"},
                    {"/run/user/1000/wayland-0"},
                    true},
        ProblemCase{"wayland_absolute", {"", "", "/tmp/w", ""}, {"/tmp/w"}, true},
        ProblemCase{
            "wayland_dead_no_x", {"", "", "wayland-0", "/run/user/1000"}, {}, false, "wayland-0"},
        ProblemCase{"wayland_dead_x_alive",
                    {"", ":0", "wayland-0", "/run/user/1000"},
                    {"/tmp/.X11-unix/X0"},
                    true},
        ProblemCase{"wayland_without_runtime_dir",
                    {"", "", "wayland-0", ""},
                    {"/wayland-0"},
                    false,
                    "wayland-0"}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(ProblemTest, TriesTheFileSocketBeforeTheAbstractOne) {
  FakeNetwork network;
  // The result is ignored on purpose: with nothing listening both attempts fail, so the record
  // shows the full order.
  dp::Problem({"", ":3", "", ""}, network.Connector());
  EXPECT_EQ(network.tried, (std::vector<std::string>{"/tmp/.X11-unix/X3", "@/tmp/.X11-unix/X3"}));
}

// The real connector against a real listening socket and a path where nothing listens.
TEST(SystemConnectorTest, ReachesOnlyAListeningSocket) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("probe-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "X0").string();

  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its terminating zero; a truncated one would bind the socket under
  // another name than the connector is asked for.
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // Binding alone creates the file, but connections are refused until the socket listens. Nothing
  // needs to accept them, since the kernel completes a connection into the backlog.
  ASSERT_EQ(::listen(server, 1), 0);

  const dp::Connector connector = dp::SystemConnector();
  EXPECT_TRUE(connector.unixSocket(path));
  EXPECT_FALSE(connector.unixSocket((dir / "X1").string()));
  EXPECT_FALSE(connector.unixSocket(""));

  ::close(server);
  // Closing the socket does not remove its file, so the directory is deleted with it.
  std::filesystem::remove_all(dir);
}

}  // namespace
