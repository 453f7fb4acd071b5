// Units, files and the console: how opening, writing, reading and closing a unit act on
// its file, and the input/output run-time failure reports.
// Byte-frozen: the run-time failure reports are the program's own bytes; tests hold them.
#include "textio/units.hpp"

#include "textio/atomic_replacement.hpp"
#include "textio/file_names.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane2::textio {

namespace {

bool is_blank(char c) { return c == ' '; }

}  // namespace

std::string trim_name(std::string_view name) {
  std::size_t b = 0, e = name.size();
  while (b < e && is_blank(name[b])) ++b;
  while (e > b && is_blank(name[e - 1])) --e;
  return std::string(name.substr(b, e - b));
}

// ---------------------------------------------------------------------------- Unit

Unit::Unit(UnitTable& table, int number, std::string name, int fd, dev_t dev, ino_t ino, Replacement replacement)
    : CharSource(1 << 16),
      table_(table),
      number_(number),
      name_(std::move(name)),
      fd_(fd),
      dev_(dev),
      ino_(ino),
      replacement_(std::move(replacement)) {}

Unit::~Unit() {
  if (fd_ >= 0) ::close(fd_);
}

void Unit::discard_temporary() const {
  if (writes_through_temporary()) table_.files().unlink(replacement_.temporary);
}

long Unit::refill(char* buf, std::size_t cap) {
  for (;;) {
    ssize_t n = ::read(fd_, buf, cap);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

void Unit::start_writing() {
  // The first write cuts the file at the current position: the beginning, since a unit
  // that is written is never read first.
  writing_ = true;
  out_.reset(new char[kBufferSize]);
  outLen_ = 0;
  if (::ftruncate(fd_, 0) != 0) {
    struct stat st;
    // Devices and pipes cannot be cut; only a regular file that refuses is a failure.
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
      table_.io_failure(kReportWriteFault, "WRITE", name_, std::strerror(errno));
  }
  ::lseek(fd_, 0, SEEK_SET);
  if (replacement_.guarded && !writes_through_temporary())
    table_.note_replaced_file(replacement_.earlierFile ? ReplacedFile::kOverwrittenIncomplete
                                                        : ReplacedFile::kIncomplete);
}

void Unit::write_bytes(const char* data, std::size_t size) {
  runtime::InterruptHold hold(table_.gate());
  if (!writing_) start_writing();
  while (size > 0) {
    std::size_t room = kBufferSize - outLen_;
    std::size_t n = size < room ? size : room;
    std::memcpy(out_.get() + outLen_, data, n);
    outLen_ += n;
    data += n;
    size -= n;
    if (outLen_ == kBufferSize && !flush())
      table_.io_failure(kReportWriteFault, "WRITE", name_, std::strerror(errno));
  }
}

void Unit::put_line(std::string_view line) {
  runtime::InterruptHold hold(table_.gate());
  write_bytes(line.data(), line.size());
  write_bytes("\r\n", 2);
}

bool Unit::flush() {
  if (outLen_ == 0) return true;
  runtime::InterruptHold hold(table_.gate());
  bool ok = runtime::write_all(fd_, out_.get(), outLen_);
  outLen_ = 0;
  if (!ok) writeFailed_ = true;
  return ok;
}

bool Unit::close_file() {
  runtime::InterruptHold hold(table_.gate());
  bool ok = flush();
  if (writes_through_temporary() && writing_ && ok && ::fsync(fd_) != 0) ok = false;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) ok = false;
  fd_ = -1;
  if (writes_through_temporary()) {
    // Nothing written: the named file keeps its contents.
    if (ok && writing_) ok = table_.files().rename(replacement_.temporary, replacement_.target) == 0;
    if (!ok || !writing_) discard_temporary();
    replacement_.temporary.clear();
  }
  if (ok && writing_ && !writeFailed_ && replacement_.guarded) table_.note_replaced_file(ReplacedFile::kWritten);
  return ok;
}

// ------------------------------------------------------------------------- Console

void Console::put_line(std::string_view line) {
  runtime::InterruptHold hold(gate_);
  if (lineOpen_) out_.write("\r\n", 2);
  // The first column is the line-control character; the system always puts a blank
  // there, which means "start on a new line", and it is not shown.
  if (line.size() > 1) out_.write(line.data() + 1, line.size() - 1);
  lineOpen_ = true;
}

void Console::end_line() {
  runtime::InterruptHold hold(gate_);
  if (lineOpen_) out_.write("\r\n", 2);
  lineOpen_ = false;
}

// ----------------------------------------------------------------------- UnitTable

UnitTable::UnitTable(const FileStore& files, runtime::OutputChannel& console, runtime::OutputChannel& diagnostics,
                     std::vector<std::string> arguments, int questionInput)
    : files_(files),
      diagnostics_(diagnostics),
      console_(console, gate_),
      args_(std::move(arguments)),
      questionInput_(questionInput) {}

Unit* UnitTable::unit(int number) const {
  if (number < 0 || number > kMaxUnit) return nullptr;
  return units_[number].get();
}

int UnitTable::open_unit(int unit, const std::string& name, OpenStatus status, bool errorBranch,
                         bool replaceAtomically) {
  runtime::InterruptHold hold(gate_);
  auto fail = [&](int report, const char* message) -> int {
    if (errorBranch) return report;
    io_failure(report, "OPEN", name, message);
  };

  struct stat st;
  bool exists = files_.stat(name, st) == 0;
  int statErrno = errno;
  if (exists) {
    if (Unit* u = units_[unit].get(); u && u->same_file(st.st_dev, st.st_ino)) return 0;
  }
  if (units_[unit]) close_unit(unit);
  if (exists) {
    for (int other = 0; other <= kMaxUnit; ++other)
      if (other != unit && units_[other] && units_[other]->same_file(st.st_dev, st.st_ino))
        return fail(kReportAlreadyConnected, "file already connected to another unit");
    if (S_ISDIR(st.st_mode)) return fail(kReportBadName, "file name names a directory");
  }
  if (status == OpenStatus::kOld && !exists) {
    if (statErrno == ENOENT || statErrno == ENOTDIR) return fail(kReportNotFound, "file not found");
    if (statErrno == EACCES) return fail(kReportAccessDenied, "permission to access file denied");
    return fail(kReportBadName, "file name cannot be used");
  }

  Replacement replacement;
  if (replaceAtomically && status == OpenStatus::kNone) {
    replacement.guarded = true;
    replacement.target = follow_links(files_, name);
    int fd = open_temporary_beside(files_, replacement.target, replacement.temporary);
    if (fd >= 0) {
      struct stat target;
      if (files_.stat(name, target) != 0 && ::fstat(fd, &target) != 0) target = st;
      units_[unit] = std::make_unique<Unit>(*this, unit, name, fd, target.st_dev, target.st_ino, std::move(replacement));
      return 0;
    }
    replacement.temporary.clear();
    replacement.earlierFile = exists && S_ISREG(st.st_mode);
  }

  int create = status == OpenStatus::kOld ? 0 : O_CREAT;
  int fd = files_.open(name, O_RDWR | create | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = files_.open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EPERM))
    fd = files_.open(name, O_WRONLY | create | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return fail(kReportAccessDenied, "permission to access file denied");
    if (errno == ENOENT && status == OpenStatus::kOld) return fail(kReportNotFound, "file not found");
    if (errno == ENOENT || errno == ENOTDIR) return fail(kReportBadName, "file name cannot be used: no such directory");
    if (errno == ENAMETOOLONG) return fail(kReportBadName, "file name cannot be used: name too long");
    return fail(kReportBadName, "file name cannot be used");
  }
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(kReportBadName, "file name cannot be used");
  }
  units_[unit] = std::make_unique<Unit>(*this, unit, name, fd, st.st_dev, st.st_ino, std::move(replacement));
  return 0;
}

void UnitTable::close_unit(int unit) {
  runtime::InterruptHold hold(gate_);
  std::unique_ptr<Unit> u = std::move(units_[unit]);
  if (!u) return;
  if (!u->flush()) {
    int error = errno;
    u->discard_temporary();
    io_failure(kReportWriteFault, "WRITE", u->name(), std::strerror(error));
  }
  if (!u->close_file()) io_failure(kReportCloseFault, "CLOSE", u->name(), std::strerror(errno));
}

void UnitTable::io_failure(int report, const char* statement, const std::string& name,
                           const char* message) {
  std::string text = "\r\nrun-time error F" + std::to_string(report) + ": " + statement + "(" + name +
                     ")\r\n- " + message + "\r\n";
  throw runtime::RunTermination{runtime::kExitRunTimeFailure, text};
}

void UnitTable::end_run(bool complete) {
  runtime::InterruptHold hold(gate_);
  for (auto& u : units_) {
    if (u && !complete) u->discard_temporary();
    if (u && (complete || !u->writes_through_temporary())) u->close_file();
    u.reset();
  }
  console_.end_line();
  nextArg_ = 0;
  const ReplacedFile replaced = replaced_;
  if (!complete && (replaced == ReplacedFile::kOverwrittenIncomplete || replaced == ReplacedFile::kIncomplete)) {
    diagnostics_.write(std::string("korvane2: ") + replaced_file_outcome() + "\n");
  }
}

void UnitTable::emergency_flush(bool writePending) const {
  for (const auto& u : units_) {
    if (!u || u->fd() < 0) continue;
    if (u->writes_through_temporary()) {
      u->discard_temporary();
    } else if (writePending) {
      runtime::write_all(u->fd(), u->pending_data(), u->pending_size());
    }
    ::close(u->fd());
  }
  if (writePending && console_.line_open() && console_.channel().fd() >= 0)
    runtime::write_all(console_.channel().fd(), "\r\n", 2);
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
