// The progress line: drawn on standard error only when it is a terminal (a
// pseudo-terminal here) and the work is predicted to last more than about two seconds,
// erased at the end and before any other message (a warning, the line of an interrupt);
// a pipe never receives a byte of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "runtime/progress_line.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"
#include "runtime/warning.hpp"

namespace korvane2 {
namespace {

using namespace std::chrono_literals;

// Everything readable from a pseudo-terminal's master side until the slave side is gone
// (the read then fails with EIO) or, with `untilQuiet`, nothing more is waiting.
std::string drain(int master, bool untilQuiet) {
  std::string bytes;
  char buf[4096];
  for (;;) {
    if (untilQuiet) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(master, &set);
      timeval none{0, 0};
      if (::select(master + 1, &set, nullptr, nullptr, &none) <= 0) return bytes;
    }
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) bytes.append(buf, static_cast<std::size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else return bytes;
  }
}

// Standard error of this process on a pseudo-terminal for the life of the object.
class StderrOnTerminal {
 public:
  StderrOnTerminal() {
    termios raw{};
    cfmakeraw(&raw);
    EXPECT_EQ(::openpty(&master_, &slave_, nullptr, &raw, nullptr), 0);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(slave_, STDERR_FILENO);
  }
  ~StderrOnTerminal() {
    ::dup2(saved_, STDERR_FILENO);
    for (int fd : {saved_, slave_, master_}) ::close(fd);
  }
  std::string written() { return drain(master_, true); }

 private:
  int master_ = -1, slave_ = -1, saved_ = -1;
};

TEST(ProgressLine, LongWorkOnATerminalIsShownAndErased) {
  StderrOnTerminal terminal;
  runtime::OutputChannel diagnostics(STDERR_FILENO);
  {
    runtime::ProgressLine line("ring 2 of 5", 1000, &diagnostics);
    line.advance(100);
    line.show_if_due();  // too early: nothing yet
    EXPECT_EQ(terminal.written(), "");
    std::this_thread::sleep_for(600ms);
    line.show_if_due();  // a tenth done after 0.6 s: 6 s predicted
    const std::string shown = terminal.written();
    EXPECT_EQ(shown.rfind("\r\033[Kkorvane2: ring 2 of 5:  10 % of its rotations, ", 0), 0u) << shown;
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
  }
  EXPECT_EQ(terminal.written(), "\r\033[K");
}

// A message while the line is shown starts on a clean line: the line is erased first,
// once, and the end of the work erases nothing more.
TEST(ProgressLine, IsErasedBeforeAWarning) {
  StderrOnTerminal terminal;
  runtime::OutputChannel diagnostics(STDERR_FILENO);
  runtime::Warnings warnings(diagnostics);
  {
    runtime::ProgressLine line("ring 1 of 1", 1000, &diagnostics);
    line.advance(100);
    std::this_thread::sleep_for(600ms);
    line.show_if_due();
    EXPECT_NE(terminal.written(), "");
    warnings.warn("a message");
    EXPECT_EQ(terminal.written(), "\r\033[Kkorvane2: warning: a message\n");
  }
  EXPECT_EQ(terminal.written(), "");
}

TEST(ProgressLine, ShortWorkIsNeverShown) {
  StderrOnTerminal terminal;
  runtime::OutputChannel diagnostics(STDERR_FILENO);
  {
    runtime::ProgressLine line("ring 1 of 1", 1000, &diagnostics);
    line.advance(900);
    std::this_thread::sleep_for(600ms);
    line.show_if_due();  // nine tenths after 0.6 s: 0.67 s predicted
  }
  EXPECT_EQ(terminal.written(), "");
}

TEST(ProgressLine, StandardErrorOnAPipeNeverGetsIt) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(pipeEnds[1], STDERR_FILENO);
  runtime::OutputChannel diagnostics(STDERR_FILENO);
  {
    runtime::ProgressLine line("ring 1 of 1", 1000, &diagnostics);
    line.advance(1);
    std::this_thread::sleep_for(600ms);
    line.show_if_due();
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(pipeEnds[1]);
  EXPECT_EQ(drain(pipeEnds[0], false), "");
  ::close(pipeEnds[0]);
}

struct TerminalRun {
  int status = -1;       // exit status, or 128 + the signal that ended the run
  std::string onTerminal;  // everything the run wrote to standard error
};

// A run of the ring of 150 000 bodies in `dir` with standard error on a terminal; with
// `interrupt`, SIGINT is sent once the progress line is drawn.
TerminalRun run_on_terminal(const testing::TempDir& dir, bool interrupt) {
  TerminalRun run;
  int master = -1, slave = -1;
  termios raw{};
  cfmakeraw(&raw);
  EXPECT_EQ(::openpty(&master, &slave, nullptr, &raw, nullptr), 0);
  const pid_t pid = ::fork();
  EXPECT_GE(pid, 0);
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(dir.path().c_str()) != 0) _exit(126);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    ::close(master);
    ::execl(KORVANE2_EXE, KORVANE2_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(slave);
  if (interrupt) {
    char first = 0;
    while (::read(master, &first, 1) < 0 && errno == EINTR) {
    }
    run.onTerminal.push_back(first);
    ::kill(pid, SIGINT);
  }
  run.onTerminal += drain(master, false);
  ::close(master);
  int wstatus = 0;
  EXPECT_EQ(::waitpid(pid, &wstatus, 0), pid);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return run;
}

std::string ring_of_150000_bodies() {
  return testing::ParameterFile().set("N30", "150000").set("okf0", "0.9").text();
}

// A ring of 150 000 bodies takes some seconds: under a terminal the run draws the line
// and erases it before its warning (the ring crosses itself and two bodies overlap),
// which then starts a clean line.
TEST(ProgressLine, ALongRunShowsItOnATerminal) {
  testing::TempDir dir;
  dir.write("Korvane2.dat", ring_of_150000_bodies());
  const TerminalRun run = run_on_terminal(dir, false);
  const std::string& onTerminal = run.onTerminal;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(onTerminal.rfind("\r\033[Kkorvane2: ring 1 of 1: ", 0), 0u) << onTerminal.substr(0, 200);
  const std::size_t warning = onTerminal.find("korvane2: warning:");
  ASSERT_NE(warning, std::string::npos) << onTerminal.substr(0, 200);
  EXPECT_EQ(onTerminal.substr(warning - 4, 4), "\r\033[K");
  EXPECT_EQ(onTerminal.find('\n'), onTerminal.size() - 1);  // the warning's line end only
}

// An interrupt while the line is shown: the line is erased before the interrupt's own.
TEST(ProgressLine, IsErasedBeforeTheLineOfAnInterrupt) {
  testing::TempDir dir;
  dir.write("Korvane2.dat", ring_of_150000_bodies());
  const TerminalRun run = run_on_terminal(dir, true);
  EXPECT_EQ(run.status, 130);
  const std::string said = "korvane2: interrupted (SIGINT); the initial-data file was not written\n";
  ASSERT_GE(run.onTerminal.size(), said.size() + 4) << run.onTerminal;
  EXPECT_EQ(run.onTerminal.substr(run.onTerminal.size() - said.size() - 4), "\r\033[K" + said);
}

}  // namespace
}  // namespace korvane2
