// Units, files and the console: how opening, writing, reading and closing a unit act on
// its file, and the input/output run-time failure reports.
#include "textio/units.hpp"

#include "textio/file_names.hpp"
#include "textio/interrupt_hold.hpp"
#include "textio/progress_line.hpp"
#include "textio/temporary_file.hpp"
#include "textio/warning.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane2::textio {

namespace {

constexpr std::size_t kQuestionLineLimit = 260;

bool is_blank(char c) { return c == ' '; }

}  // namespace

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string trim_name(std::string_view name) {
  std::size_t b = 0, e = name.size();
  while (b < e && is_blank(name[b])) ++b;
  while (e > b && is_blank(name[e - 1])) --e;
  return std::string(name.substr(b, e - b));
}

// ---------------------------------------------------------------------------- Unit

Unit::Unit(int number, std::string name, int fd, dev_t dev, ino_t ino, Replacement replacement)
    : CharSource(1 << 16),
      number_(number),
      name_(std::move(name)),
      fd_(fd),
      dev_(dev),
      ino_(ino),
      replacement_(std::move(replacement)) {}

Unit::~Unit() {
  if (fd_ >= 0) ::close(fd_);
}

int Unit::create_temporary() {
  const int fd = create_temporary_file(replacement_.temporary, replacement_.target);
  if (fd < 0) return errno;
  fd_ = fd;
  // A file still to be created is known by its temporary file until it is renamed.
  struct stat st;
  if (::stat(replacement_.target.c_str(), &st) != 0 && ::fstat(fd, &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  return 0;
}

void Unit::discard_temporary() const {
  if (writes_through_temporary()) ::unlink(replacement_.temporary.c_str());
}

long Unit::refill(char* buf, std::size_t cap) {
  for (;;) {
    ssize_t n = ::read(fd_, buf, cap);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

void Unit::write_bytes(const char* data, std::size_t size) {
  InterruptHold hold;
  if (!out_) out_.reset(new char[kBufferSize]);
  written_ = true;
  while (size > 0) {
    std::size_t room = kBufferSize - outLen_;
    std::size_t n = size < room ? size : room;
    std::memcpy(out_.get() + outLen_, data, n);
    outLen_ += n;
    data += n;
    size -= n;
    if (outLen_ == kBufferSize)
      if (const int error = flush()) units().io_failure(kReportWriteFault, "WRITE", name_, std::strerror(error));
  }
}

void Unit::put_line(std::string_view line) {
  InterruptHold hold;
  write_bytes(line.data(), line.size());
  write_bytes("\r\n", 2);
}

int Unit::flush() {
  if (outLen_ == 0) return 0;
  InterruptHold hold;
  const bool ok = write_all(fd_, out_.get(), outLen_);
  const int error = ok ? 0 : errno;
  outLen_ = 0;
  if (!ok) writeFailed_ = true;
  return error;
}

int Unit::close_file() {
  InterruptHold hold;
  int error = flush();
  if (error == 0 && writes_through_temporary() && written_ && ::fsync(fd_) != 0) error = errno;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR && error == 0) error = errno;
  fd_ = -1;
  if (writes_through_temporary()) {
    // Nothing written: the named file keeps its contents.
    if (error == 0 && written_ && ::rename(replacement_.temporary.c_str(), replacement_.target.c_str()) != 0)
      error = errno;
    if (error != 0 || !written_) discard_temporary();
    replacement_.temporary.clear();
  }
  if (error == 0 && written_ && !writeFailed_ && replacement_.guarded)
    units().note_replaced_file(ReplacedFile::kWritten);
  return error;
}

// ------------------------------------------------------------------------- Console

void Console::put_line(std::string_view line) {
  InterruptHold hold;
  if (lineOpen_) write_all(STDOUT_FILENO, "\r\n", 2);
  // The first column is the line-control character; the system always puts a blank
  // there, which means "start on a new line", and it is not shown.
  if (line.size() > 1) write_all(STDOUT_FILENO, line.data() + 1, line.size() - 1);
  lineOpen_ = true;
}

void Console::end_line() {
  InterruptHold hold;
  if (lineOpen_) write_all(STDOUT_FILENO, "\r\n", 2);
  lineOpen_ = false;
}

// ----------------------------------------------------------------------- UnitTable

UnitTable& units() {
  static UnitTable table;
  return table;
}

void UnitTable::set_arguments(std::vector<std::string> args) {
  args_ = std::move(args);
  nextArg_ = 0;
  replaced_ = ReplacedFile::kNotWritten;
}

namespace {

// A name from the command line or the console is used as given or not at all: the file
// system would cut it at a NUL, and no other control character belongs in a name.
void refuse_control_characters(std::string_view given, const std::string& origin) {
  const std::size_t bad = find_control_character(given);
  if (bad == std::string_view::npos) return;
  const std::string line = "korvane2: " + origin + ": the file name is refused: it holds " +
                           describe_control_character(given, bad, 1) + "\n";
  write_all(STDERR_FILENO, line.data(), line.size());
  throw RunTermination{kExitUnusableInput};  // a name that cannot be used
}

// An answer longer than a console line holds is refused rather than cut to another name.
[[noreturn]] void refuse_long_answer(const std::string& origin) {
  const std::string line = "korvane2: " + origin + ": the file name is refused: it is longer than " +
                           std::to_string(kQuestionLineLimit) + " characters\n";
  write_all(STDERR_FILENO, line.data(), line.size());
  throw RunTermination{kExitUnusableInput};
}

}  // namespace

std::string UnitTable::resolve_name(int unit, std::string_view name12) {
  std::string name = trim_name(name12);
  if (!name.empty()) return name;
  while (nextArg_ < args_.size()) {
    const std::string& given = args_[nextArg_++];
    name = trim_name(given);
    if (name.empty()) continue;
    refuse_control_characters(given, "command-line argument " + std::to_string(nextArg_) + " (unit " +
                                         std::to_string(unit) + ")");
    return name;
  }
  for (;;) {
    console_.end_line();
    std::string question = "File name missing or blank - please enter file name\r\nUNIT " +
                           std::to_string(unit) + "? ";
    write_all(STDOUT_FILENO, question.data(), question.size());
    const std::string origin = "the name answered on standard input for unit " + std::to_string(unit);
    std::string answer;
    bool gotAny = false;
    for (;;) {
      char c;
      ssize_t n = ::read(STDIN_FILENO, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      gotAny = true;
      if (c == '\n') break;
      answer.push_back(c);
      // Room for the longest answer and the CR of a CR LF line end; an answer that goes
      // on (standard input that never ends a line) is refused here.
      if (answer.size() > kQuestionLineLimit + 1) refuse_long_answer(origin);
    }
    if (!gotAny) {
      std::string label = "UNIT " + std::to_string(unit);
      io_failure(kReportBadName, "OPEN", label,
                 "file name missing: standard input ended before a name was given");
    }
    // A CR at the end of the line is its line end; anywhere else it is a control character.
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    if (answer.size() > kQuestionLineLimit) refuse_long_answer(origin);
    name = trim_name(answer);
    if (name.empty()) continue;
    refuse_control_characters(answer, origin);
    return name;
  }
}

Unit* UnitTable::unit(int number) const {
  if (number < 0 || number > kMaxUnit) return nullptr;
  return units_[number].get();
}

namespace {

// Failures of the process's own resources rather than of the file: never a statement's
// error branch.
bool resources_exhausted(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

// The report number of an open that failed with errno `error`.
int open_report(UnitUse use, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return use == UnitUse::kRead ? kReportNotFound : kReportBadName;
    case EACCES:
    case EPERM:
    case EROFS: return kReportAccessDenied;
    default: return kReportBadName;
  }
}

// The one-line message of that report: the cause in the report's own words where they
// exist, otherwise the system's.
std::string open_message(UnitUse use, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return use == UnitUse::kRead ? "file not found" : "file name cannot be used: no such directory";
    case EACCES:
    case EPERM: return "permission to access file denied";
    case EISDIR: return "file name names a directory";
    case ENAMETOOLONG: return "file name cannot be used: name too long";
    default: return std::strerror(error);
  }
}

}  // namespace

void UnitTable::open_failure(UnitUse use, const std::string& name, int error) {
  io_failure(open_report(use, error), "OPEN", name, open_message(use, error).c_str());
}

int UnitTable::open_unit(int unit, const std::string& name, UnitUse use, bool errorBranch) {
  InterruptHold hold;
  auto fail = [&](int error) -> int {
    if (errorBranch && !resources_exhausted(error)) return open_report(use, error);
    open_failure(use, name, error);
  };

  struct stat st {};
  const bool exists = ::stat(name.c_str(), &st) == 0;
  const int statErrno = errno;
  if (exists) {
    if (Unit* u = units_[unit].get(); u && u->same_file(st.st_dev, st.st_ino)) return 0;
  }
  if (units_[unit]) close_unit(unit);
  if (exists) {
    for (int other = 0; other <= kMaxUnit; ++other)
      if (other != unit && units_[other] && units_[other]->same_file(st.st_dev, st.st_ino)) {
        if (errorBranch) return kReportAlreadyConnected;
        io_failure(kReportAlreadyConnected, "OPEN", name, "file already connected to another unit");
      }
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  }
  if (use == UnitUse::kRead && !exists) return fail(statErrno);

  if (use == UnitUse::kReplace && (!exists || S_ISREG(st.st_mode))) {
    Replacement replacement;
    replacement.guarded = true;
    replacement.target = follow_links(name);
    replacement.temporary = temporary_name(replacement.target);
    // In the table before the temporary file exists: whatever ends the run from here on
    // removes it.
    units_[unit] = std::make_unique<Unit>(unit, name, -1, st.st_dev, st.st_ino, std::move(replacement));
    const int error = units_[unit]->create_temporary();
    if (error == 0) return 0;
    units_[unit].reset();
    if (!exists || (error != EACCES && error != EPERM)) return fail(error);
    return open_in_place(unit, name);
  }

  const int flags = use == UnitUse::kRead ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return fail(errno);
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return fail(error);
  }
  Replacement replacement;
  if (use == UnitUse::kReplace) {
    // A device or a pipe: written as it comes.
    replacement.guarded = true;
    note_replaced_file(ReplacedFile::kIncomplete);
  }
  units_[unit] = std::make_unique<Unit>(unit, name, fd, st.st_dev, st.st_ino, std::move(replacement));
  return 0;
}

int UnitTable::open_in_place(int unit, const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) open_failure(UnitUse::kReplace, name, errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    open_failure(UnitUse::kReplace, name, error);
  }
  warn("the folder of " + name + " takes no new file, so no temporary file can be made beside it: " + name +
       " is written in place, over the earlier file, which a failure or an interrupt from here on leaves "
       "incomplete");
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    io_failure(kReportWriteFault, "WRITE", name, std::strerror(error));
  }
  note_replaced_file(ReplacedFile::kOverwrittenIncomplete);
  Replacement replacement;
  replacement.guarded = true;
  units_[unit] = std::make_unique<Unit>(unit, name, fd, st.st_dev, st.st_ino, std::move(replacement));
  return 0;
}

void UnitTable::close_unit(int unit) {
  InterruptHold hold;
  std::unique_ptr<Unit> u = std::move(units_[unit]);
  if (!u) return;
  if (const int error = u->flush()) {
    u->discard_temporary();
    io_failure(kReportWriteFault, "WRITE", u->name(), std::strerror(error));
  }
  if (const int error = u->close_file()) io_failure(kReportCloseFault, "CLOSE", u->name(), std::strerror(error));
}

void UnitTable::io_failure(int report, const char* statement, const std::string& name,
                           const char* message) {
  erase_progress_line();
  std::string text = "\r\nrun-time error F" + std::to_string(report) + ": " + statement + "(" + name +
                     ")\r\n- " + message + "\r\n";
  write_all(STDERR_FILENO, text.data(), text.size());
  throw RunTermination{kExitRunTimeFailure};
}

void UnitTable::end_run(bool complete) {
  InterruptHold hold;
  for (auto& u : units_) {
    if (u && !complete) u->discard_temporary();
    if (u && (complete || !u->writes_through_temporary())) u->close_file();
    u.reset();
  }
  console_.end_line();
  nextArg_ = 0;
  const ReplacedFile replaced = replaced_;
  if (!complete && (replaced == ReplacedFile::kOverwrittenIncomplete || replaced == ReplacedFile::kIncomplete)) {
    const std::string line = std::string("korvane2: ") + replaced_file_outcome() + "\n";
    write_all(STDERR_FILENO, line.data(), line.size());
  }
}

void UnitTable::emergency_flush(bool writePending) const {
  for (const auto& u : units_) {
    if (!u) continue;
    if (u->writes_through_temporary()) {
      u->discard_temporary();
    } else if (writePending && u->fd() >= 0) {
      write_all(u->fd(), u->pending_data(), u->pending_size());
    }
    if (u->fd() >= 0) ::close(u->fd());
  }
  if (writePending && console_.line_open()) write_all(STDOUT_FILENO, "\r\n", 2);
}

const char* UnitTable::replaced_file_outcome() const {
  switch (replaced_.load()) {
    case ReplacedFile::kWritten: return "the initial-data file was written";
    case ReplacedFile::kOverwrittenIncomplete:
      return "the earlier initial-data file was overwritten in place and is now incomplete";
    case ReplacedFile::kIncomplete: return "the initial-data file was written in place and is incomplete";
    default: return "the initial-data file was not written";
  }
}

}  // namespace korvane2::textio
