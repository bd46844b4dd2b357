// The host and the client started with bad options: each bad option ends the program with its own
// message, naming the option and the value, and a non-zero exit code before anything is started;
// --help prints one line per option with its default and exits 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "proc.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One row of a refusal table. The message leaves out the program name: the tests put "marbix_host:
// " or "marbix_client: " in front before they search stderr, so a row also checks which program
// spoke.
struct BadOption {
  const char* name;
  std::vector<std::string> args;  // after the program
  std::string message;            // a part of the error line
};

// Gives each test a scratch directory and runs a program in it to its end. The process id in the
// name keeps test processes running at the same time apart; tests within one process reuse the
// name, which works because TearDown removes the directory before the next SetUp.
class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("marbix_opt_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Exit code and stderr of one run; -1 when it did not end in time.
  std::pair<int, std::string> Run(const std::string& program, const std::vector<std::string>& args,
                                  std::string* out = nullptr) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    nt::Proc p(all, dir / "run.out", {"MARBIX_TICKET=t"});
    const int code = p.Wait(20s);
    // Stdout is handed over only on request, since the refusal tests look at stderr alone; it is
    // read after the wait, when the program has had its time to write.
    if (out) *out = p.Out();
    return {code, p.Err()};
  }

  // Counts occurrences by searching again one character after each hit, so overlapping ones count
  // too: "aa" is found twice in "aaa".
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  fs::path dir;
};

// A command line with each required client option present, so that the option a row adds is the
// only thing to complain about.
const std::vector<std::string> kClient{"--connect", "127.0.0.1:1", "--game", "g", "--user", "u"};

// Appends the row's options to the valid ones. Rows that test --connect itself pass
// without_connect, so that their bad address is the only one on the command line and the outcome
// does not hang on how a repeated option is treated.
std::vector<std::string> Client(std::vector<std::string> extra, bool without_connect = false) {
  std::vector<std::string> a = without_connect ? std::vector<std::string>{"--game", "g", "--user", "u"} : kClient;
  a.insert(a.end(), extra.begin(), extra.end());
  return a;
}

// Except for the last row, each run names a roster file that is not expected to exist. The
// expected message is still the one about the option, so a host that stopped at the roster first
// would fail these rows.
TEST_F(Options, HostRefusesEachBadOptionWithItsOwnMessage) {
  const std::vector<std::string> r{"--roster", "no-such-roster.json"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> a = r;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  // Numeric ranges are probed just outside their ends where that is cheap: 0 and 257 for workers
  // 1-256, -1 for ports. Because the extra options come last, a bare "--port" really ends the
  // command line, while "--time-scale --verbose" checks that a following switch is not swallowed
  // as the value.
  const std::vector<BadOption> table{
      {"port above range", with({"--port", "70000"}), "--port 70000: not a port (0-65535)"},
      {"negative port", with({"--port", "-1"}), "--port -1: not a port (0-65535)"},
      {"port not a number", with({"--port", "80x"}), "--port 80x: not a port (0-65535)"},
      {"scale zero", with({"--time-scale", "0"}), "--time-scale 0: not a positive number"},
      {"scale text", with({"--time-scale", "fast"}), "--time-scale fast: not a positive number"},
      {"scale not finite", with({"--time-scale", "inf"}), "--time-scale inf: not a positive number"},
      {"no workers", with({"--workers", "0"}), "--workers 0: not a number of workers (1-256)"},
      {"workers above range", with({"--workers", "257"}), "--workers 257: not a number of workers (1-256)"},
      {"tick timer zero", with({"--tick-timer-ms", "0"}), "--tick-timer-ms 0: not a number of milliseconds (1-1000)"},
      {"address does not resolve", with({"--host", "no-such-host.invalid"}),
       "--host no-such-host.invalid: cannot resolve: "},
      {"missing value at the end", with({"--port"}), "--port: missing its value N"},
      {"missing value before a switch", with({"--time-scale", "--verbose"}), "--time-scale: missing its value X"},
      {"unknown option", with({"--bogus"}), "--bogus: unknown option"},
      {"no roster", {"--port", "0"}, "--roster FILE is required"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    const auto [code, err] = Run(MARBIX_HOST, c.args);
    EXPECT_NE(code, 0);
    // Run reports a time-out as -1, which the check against 0 alone would let through as a
    // refusal.
    EXPECT_NE(code, -1);
    EXPECT_NE(err.find("marbix_host: " + c.message), std::string::npos) << err;
    EXPECT_EQ(err.find("listening"), std::string::npos);
  }
  // The resolver's reason follows: something after "cannot resolve: " on that line.
  const auto [code, err] = Run(MARBIX_HOST, with({"--host", "no-such-host.invalid"}));
  EXPECT_EQ(nt::Proc::After(err, "cannot resolve: ").empty(), false) << err;
}

TEST_F(Options, ClientRefusesEachBadOptionWithItsOwnMessage) {
  // The message repeats the value as typed and then adds its own colon, hence the two in
  // "localhost::". The row that cannot be resolved expects the host name without ":5000". Port 0
  // is refused here, although the host's --port range includes it.
  const std::vector<BadOption> table{
      {"connect without a port", Client({"--connect", "127.0.0.1"}, true), "--connect 127.0.0.1: no port (HOST:PORT)"},
      {"connect with an empty port", Client({"--connect", "localhost:"}, true),
       "--connect localhost:: no port (HOST:PORT)"},
      {"connect port above range", Client({"--connect", "127.0.0.1:65536"}, true),
       "--connect 127.0.0.1:65536: not a port (1-65535)"},
      {"connect port zero", Client({"--connect", "127.0.0.1:0"}, true), "--connect 127.0.0.1:0: not a port (1-65535)"},
      {"connect does not resolve", Client({"--connect", "no-such-host.invalid:5000"}, true),
       "--connect no-such-host.invalid: cannot resolve: "},
      {"scale negative", Client({"--time-scale", "-2"}), "--time-scale -2: not a positive number"},
      {"scale above the limit", Client({"--time-scale", "5000"}), "--time-scale 5000: not a positive number (at most 1000)"},
      {"delay one number", Client({"--delay", "50"}), "--delay 50: not MIN-MAX"},
      {"delay reversed", Client({"--delay", "150-50"}), "--delay 150-50: not MIN-MAX"},
      {"delay text", Client({"--delay", "a-b"}), "--delay a-b: not MIN-MAX"},
      {"max seconds text", Client({"--max-seconds", "ten"}), "--max-seconds ten: not a number of seconds"},
      {"orbs above the board", Client({"--auto-max-orbs", "17"}), "--auto-max-orbs 17: not a number of orbs (1-16)"},
      {"missing value", Client({"--game"}), "--game: missing its value ID"},
      {"unknown option", Client({"--fast"}), "--fast: unknown option"},
      {"no user", {"--connect", "127.0.0.1:1", "--game", "g"}, "--user is required"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    const auto [code, err] = Run(MARBIX_CLIENT, c.args);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
    EXPECT_NE(err.find("marbix_client: " + c.message), std::string::npos) << err;
  }
  // Said once: the transport's connection attempts never see the address.
  const auto [code, err] = Run(MARBIX_CLIENT, Client({"--connect", "127.0.0.1"}, true));
  // The table only searches for a part of the output and would accept extra lines; these exact
  // counts would not.
  EXPECT_EQ(Count(err, "127.0.0.1"), 1u) << err;
  EXPECT_EQ(Count(err, "\n"), 2u) << err;  // the message and the pointer to --help
}

// The option lists are kept by hand: an option dropped from the help text fails the test, but a
// newly added one is checked only once it is listed here.
TEST_F(Options, HelpPrintsOneLinePerOptionWithItsDefaultAndExitsZero) {
  struct Program {
    std::string path;
    std::vector<std::string> options;
  };
  const std::vector<Program> programs{
      {MARBIX_HOST, {"--roster", "--host", "--port", "--time-scale", "--digest-dir", "--workers", "--tick-timer-ms",
                     "--verbose"}},
      {MARBIX_CLIENT,
       {"--connect", "--game", "--user", "--ticket-env", "--auto", "--auto-max-orbs", "--script", "--digest-file",
        "--time-scale", "--delay", "--max-seconds", "--quiet", "--verbose"}},
  };
  for (const auto& p : programs) {
    SCOPED_TRACE(p.path);
    std::string out;
    const auto [code, err] = Run(p.path, {"--help"}, &out);
    EXPECT_EQ(code, 0) << err;
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with".
    EXPECT_EQ(out.rfind("usage: ", 0), 0u) << out;
    for (const auto& o : p.options) {
      // The spaces around the name make it match as a whole word at an indented place: "--auto"
      // does not match the line of "--auto-max-orbs".
      const std::string line = nt::Proc::After(out, "  " + o + " ");
      EXPECT_FALSE(line.empty()) << o << "\n" << out;
      EXPECT_TRUE(line.find("(default ") != std::string::npos || line.find("(required)") != std::string::npos)
          << o << ": " << line;
    }
  }
  std::string out;
  Run(MARBIX_HOST, {"--help"}, &out);
  EXPECT_NE(out.find("(default 127.0.0.1)"), std::string::npos) << out;
  EXPECT_NE(out.find("(default 0: a free one)"), std::string::npos) << out;
}

}  // namespace
