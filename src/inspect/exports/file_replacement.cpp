// The atomic replacement of an output file with the program's temporary-file rule; the
// signals that would end the program are held back while the temporary file exists.
#include "inspect/exports/file_replacement.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/output_channel.hpp"
#include "textio/file_names.hpp"
#include "textio/file_store.hpp"
#include "textio/temporary_file.hpp"

namespace korvane2::inspect {

namespace {

// Holds back the signals that end the program until it is destroyed (one that came in
// the meantime is acted on then), and ignores SIGXFSZ meanwhile, so that a write past
// the file-size limit fails with EFBIG instead of ending the program.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &savedMask_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedFileSize_);
  }
  ~EndingSignalsHeld() {
    sigaction(SIGXFSZ, &savedFileSize_, nullptr);
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t savedMask_;
  struct sigaction savedFileSize_ {};
};

bool fail(const std::string& path, int error, std::ostream& err) {
  err << "korvane2-inspect: cannot write " << path << ": " << std::strerror(error) << "\n";
  return false;
}

// A device or a pipe: nothing to replace, so a signal may end the program at any time
// (also while an open waits for the reader of a pipe).
bool write_directly(const std::string& path, std::string_view bytes, std::ostream& err) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return fail(path, errno, err);
  const bool written = runtime::write_all(fd, bytes.data(), bytes.size());
  const int error = errno;
  if (::close(fd) != 0 && written) return fail(path, errno, err);
  return written || fail(path, error, err);
}

}  // namespace

bool write_replacing(const std::string& path, std::string_view bytes, std::ostream& err) {
  const textio::FileStore files = textio::FileStore::current_directory();
  const std::string target = textio::follow_links(files, path);
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return fail(path, EISDIR, err);
    return write_directly(path, bytes, err);
  }

  EndingSignalsHeld held;
  std::string temporary = textio::temporary_name(target);
  const int fd = textio::create_temporary_file(files, temporary, target);
  if (fd < 0) return fail(path, errno, err);
  bool ok = runtime::write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(path, error, err);
  }
  return true;
}

}  // namespace korvane2::inspect
