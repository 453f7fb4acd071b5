// Subprocess runner for the end-to-end tests: fork, chdir into the run directory,
// standard streams to and from temporary files, wait for the status.
#include "support/program_run.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane2::testing {

namespace {

// mkdtemp replaces the XXXXXX in place and creates the directory; a failure throws.
std::string make_temp_dir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvane2-test.XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

// A file that cannot be opened yields an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr useconds_t kPollMicroseconds = 200;

// True once the child has ended (it is not reaped here).
bool has_ended(pid_t pid) {
  // WNOWAIT leaves the child waitable so that the waitpid at the end still collects its status.
  // With WNOHANG, si_pid stays 0 while the child is running.
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

TempDir::TempDir() : path_(make_temp_dir()) {}

// Removal errors are ignored so that the destructor never throws.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const { return slurp(file(name)); }

// lstat is used, so a dangling symbolic link still counts as existing.
bool TempDir::exists(const std::string& name) const {
  struct stat st;
  return ::lstat(file(name).c_str(), &st) == 0;
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> leftovers(const TempDir& dir, const std::vector<std::string>& alsoNamed) {
  std::vector<std::string> named = {"Korvane2.dat", "Korvane2Err", "rngtbout.dat", "rngtbinp.dat", "ring.ini"};
  named.insert(named.end(), alsoNamed.begin(), alsoNamed.end());
  std::vector<std::string> extra;
  for (const auto& name : dir.entries())
    if (std::find(named.begin(), named.end(), name) == named.end()) extra.push_back(name);
  return extra;
}

ProgramResult run_program(const std::string& program, const TempDir& dir, const RunOptions& options) {
  // A second temporary directory holds the standard streams; it is removed when the function
  // returns, after out and err have been read.
  TempDir streams;
  streams.write("in", options.input);
  const std::string outPath = streams.file("out"), errPath = streams.file("err"), inPath = streams.file("in");

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The stream files are opened before chdir. Any failure in the child before exec exits with
    // 126, which the parent cannot tell apart from a program's own exit 126.
    int in = ::open(inPath.c_str(), O_RDONLY);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::chdir(dir.path().c_str()) != 0) _exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The run starts with descriptors 0, 1 and 2 only, as from a shell.
    ::close_range(3, ~0u, 0);
    // These pipes are made after close_range, and their write ends are moved onto the requested
    // descriptors. Since the read end is already closed, writing to one raises SIGPIPE.
    for (const int fd : options.brokenPipes) {
      int ends[2];
      if (::pipe(ends) != 0) _exit(126);
      ::close(ends[0]);
      ::dup2(ends[1], fd);
      ::close(ends[1]);
    }
    // Descriptors are closed after the broken pipes are set up, so closing takes effect on those
    // descriptors last.
    for (const int fd : options.closed) ::close(fd);
    for (const auto& [k, v] : options.env) ::setenv(k.c_str(), v.c_str(), 1);
    // Soft and hard limits are set to the same value, so the run cannot raise them.
    for (const ResourceLimit& limit : options.limits) {
      const struct rlimit value = {limit.bytes, limit.bytes};
      if (::setrlimit(limit.resource, &value) != 0) _exit(126);
    }
    // The order of setgroups, setgid and setuid matters, because after setuid the process can no
    // longer change its groups. When the effective user is not root, this option does nothing.
    if (options.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(options.user) != 0 || ::setuid(options.user) != 0))
      _exit(126);
    // argv[0] is the program path. The arguments are copied so that data() gives writable char
    // pointers that live until execv.
    std::vector<char*> argv;
    std::string exe = program;
    argv.push_back(exe.data());
    std::vector<std::string> args = options.args;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    // Exit 127 is reached only when execv returns, that is, when it failed.
    _exit(127);
  }
  ProgramResult r;
  // The parent sleeps signalAfterMs, then polls signalWhen every 200 microseconds until it holds
  // or the child ends. signalled is true only if the child was still running and kill succeeded.
  if (options.signal != 0) {
    ::usleep(static_cast<useconds_t>(options.signalAfterMs) * 1000);
    while (options.signalWhen && !options.signalWhen() && !has_ended(pid)) ::usleep(kPollMicroseconds);
    r.signalled = !has_ended(pid) && ::kill(pid, options.signal) == 0;
    if (options.signalAgainAfterMs != 0) {
      ::usleep(static_cast<useconds_t>(options.signalAgainAfterMs) * 1000);
      if (!has_ended(pid)) ::kill(pid, options.signal);
    }
  }
  int wstatus = 0;
  // The wait is repeated until the status is collected.
  while (::waitpid(pid, &wstatus, 0) < 0) {
  }
  // A normal exit gives its own code. A death by signal 9 gives 137.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  return r;
}

// The executable path is the one given by the KORVANE2_EXE macro.
ProgramResult run_korvane2(const TempDir& dir, const RunOptions& options) {
  return run_program(KORVANE2_EXE, dir, options);
}

ProgramResult run_inspect(const TempDir& dir, const RunOptions& options) {
  return run_program(KORVANE2_INSPECT_EXE, dir, options);
}

}  // namespace korvane2::testing
