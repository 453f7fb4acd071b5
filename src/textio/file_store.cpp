// A directory store calls the *at system calls on its descriptor. A memory store keeps a
// map of names to anonymous memory files; a file opened again is reopened through the
// process's descriptor table, so that each open has a position of its own as a file on
// disk does.
#include "textio/file_store.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "runtime/output_channel.hpp"

namespace korvane2::textio {

// A map from names to descriptors, under one lock for every call; each descriptor kept here
// belongs to the store, and nextTemporary numbers the temporary names of this store.
struct FileStore::MemoryFiles {
  std::mutex lock;
  std::map<std::string, int> files;
  unsigned long nextTemporary = 0;

  ~MemoryFiles() {
    // Only the kept descriptors are closed; those returned by open are separate reopenings that
    // their callers close.
    for (const auto& [name, fd] : files) ::close(fd);
  }
  // The descriptor kept for `name`, or -1.
  int find(const std::string& name) {
    const auto at = files.find(name);
    return at == files.end() ? -1 : at->second;
  }
};

namespace {

// Opening /proc/self/fd/N gives a new open file description with its own offset; the file already
// exists, so the creation flags are dropped and truncation is done with ftruncate.
int reopen(int fd, int flags) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int opened = ::open(path.c_str(), (flags & ~(O_CREAT | O_EXCL | O_TRUNC)) | O_CLOEXEC);
  // An output opened to be cut is cut, as on disk.
  if (opened >= 0 && (flags & O_TRUNC) != 0 && ::ftruncate(opened, 0) != 0) {
    // close may change errno, so the ftruncate error is saved and restored.
    const int error = errno;
    ::close(opened);
    errno = error;
    return -1;
  }
  return opened;
}

// The name is only a label for the memory file; several files may share one.
int new_memory_file(const std::string& name) { return ::memfd_create(name.c_str(), MFD_CLOEXEC); }

// Asks for huge pages behind the whole 2 MiB pages of a large buffer not yet touched: a
// page fault per 2 MiB instead of per 4 KiB when it is first written. Only advice; the
// system may decline it.
void advise_huge_pages(char* buffer, std::size_t size) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  // Rounds the start up and the end down to 2 MiB: a buffer at 0x1000 of 5 MiB gives begin
  // 0x200000 and end 0x400000, one huge page.
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(buffer) + size) & ~(kHugePage - 1);
  // A buffer smaller than about 2 MiB has no whole huge page, and no advice is given.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

FileStore::FileStore(int dirFd) : dirFd_(dirFd) {}

// AT_FDCWD makes every *at call resolve from the process's current directory; the store does not
// own it.
FileStore FileStore::current_directory() { return FileStore(AT_FDCWD); }

std::optional<FileStore> FileStore::directory(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  FileStore store(fd);
  // Only a descriptor opened here is closed by the destructor.
  store.ownsDir_ = true;
  return store;
}

FileStore FileStore::memory() {
  FileStore store(AT_FDCWD);
  store.memory_ = std::make_unique<MemoryFiles>();
  return store;
}

FileStore::FileStore(FileStore&& other) noexcept
    : dirFd_(other.dirFd_), ownsDir_(other.ownsDir_), memory_(std::move(other.memory_)) {
  // The source keeps dirFd_ but no longer closes it, and its memory_ is null after the move.
  other.ownsDir_ = false;
}

FileStore& FileStore::operator=(FileStore&& other) noexcept {
  if (this != &other) {
    // Assigning memory_ destroys any memory files this store held, closing their kept descriptors.
    if (ownsDir_) ::close(dirFd_);
    dirFd_ = other.dirFd_;
    ownsDir_ = other.ownsDir_;
    memory_ = std::move(other.memory_);
    other.ownsDir_ = false;
  }
  return *this;
}

FileStore::~FileStore() {
  if (ownsDir_) ::close(dirFd_);
}

int FileStore::stat(const std::string& name, struct stat& st) const {
  if (!memory_) return ::fstatat(dirFd_, name.c_str(), &st, 0);
  std::lock_guard<std::mutex> guard(memory_->lock);
  const int fd = memory_->find(name);
  if (fd < 0) {
    errno = ENOENT;
    return -1;
  }
  return ::fstat(fd, &st);
}

int FileStore::lstat(const std::string& name, struct stat& st) const {
  if (!memory_) return ::fstatat(dirFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
  // Memory files have no symbolic links, so lstat is stat.
  return stat(name, st);
}

int FileStore::open(const std::string& name, int flags, mode_t mode) const {
  if (!memory_) return ::openat(dirFd_, name.c_str(), flags, mode);
  std::lock_guard<std::mutex> guard(memory_->lock);
  const int fd = memory_->find(name);
  // An existing file gets a new descriptor; O_TRUNC cuts the contents that all its descriptors
  // share.
  if (fd >= 0) return reopen(fd, flags);
  if ((flags & O_CREAT) == 0) {
    errno = ENOENT;
    return -1;
  }
  const int created = new_memory_file(name);
  if (created < 0) return -1;
  // The map keeps the creating descriptor and the caller gets a reopening, so closing the caller's
  // descriptor leaves the file in the store.
  memory_->files[name] = created;
  return reopen(created, flags);
}

int FileStore::rename(const std::string& from, const std::string& to) const {
  if (!memory_) return ::renameat(dirFd_, from.c_str(), dirFd_, to.c_str());
  std::lock_guard<std::mutex> guard(memory_->lock);
  const int fd = memory_->find(from);
  if (fd < 0) {
    errno = ENOENT;
    return -1;
  }
  // Erasing first lets from == to end with the file still under its name; an existing target is
  // replaced, as rename replaces it.
  memory_->files.erase(from);
  if (const int old = memory_->find(to); old >= 0) ::close(old);
  memory_->files[to] = fd;
  return 0;
}

int FileStore::unlink(const std::string& name) const {
  if (!memory_) return ::unlinkat(dirFd_, name.c_str(), 0);
  std::lock_guard<std::mutex> guard(memory_->lock);
  const int fd = memory_->find(name);
  if (fd < 0) {
    errno = ENOENT;
    return -1;
  }
  ::close(fd);
  memory_->files.erase(name);
  return 0;
}

std::optional<std::string> FileStore::readlink(const std::string& name) const {
  if (memory_) return std::nullopt;
  char target[PATH_MAX];
  const ssize_t n = ::readlinkat(dirFd_, name.c_str(), target, sizeof target);
  // readlinkat does not terminate the target; a result filling the whole buffer may be cut and is
  // taken as no link.
  if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) return std::nullopt;
  return std::string(target, static_cast<std::size_t>(n));
}

int FileStore::make_temporary(std::string& pattern) const {
  // Only the process's own directory on disk uses mkstemp; other stores make names here so they
  // are relative to the store.
  if (dirFd_ == AT_FDCWD && !memory_) return ::mkstemp(pattern.data());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t x = pattern.size() - 6;
  unsigned long seed = memory_ ? memory_->nextTemporary++ : static_cast<unsigned long>(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Each of the six letters is v % 62 before v /= 62: seed 0 on attempt 0 gives v = 12345 and
    // the letters "hndaaa".
    unsigned long v = seed * 2654435761ul + static_cast<unsigned long>(attempt) * 40503ul + 12345ul;
    for (std::size_t i = 0; i < 6; ++i, v /= 62) pattern[x + i] = kLetters[v % 62];
    struct stat st;
    // A taken name is skipped; a failing open is returned without another attempt.
    if (stat(pattern, st) == 0) continue;
    return open(pattern, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  errno = EEXIST;
  return -1;
}

std::optional<std::string> FileStore::real_folder(const std::string& folder) const {
  // Memory has no folders; this fixed name stands for each one when identify_file builds a path.
  if (memory_) return std::string("memory:");
  std::string path = folder.empty() ? "." : folder;
  // A relative folder of an opened directory is resolved through its descriptor's /proc link, not
  // the process's current directory.
  if (dirFd_ != AT_FDCWD && path[0] != '/') path = "/proc/self/fd/" + std::to_string(dirFd_) + "/" + path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string result(real);
  std::free(real);
  return result;
}

bool FileStore::put(const std::string& name, const std::string& bytes) const {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // The write counts as done only when close also succeeds.
  const bool ok = ::ftruncate(fd, 0) == 0 && runtime::write_all(fd, bytes.data(), bytes.size());
  return ::close(fd) == 0 && ok;
}

std::optional<std::string> FileStore::contents(const std::string& name) const {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Read into one string of the file's size (the initial-data file of a large ring is
  // tens of megabytes), which grows only if the file does meanwhile.
  struct stat st {};
  // An empty file, a failed fstat or a file reporting no size starts with an empty buffer; the
  // loop still reads it.
  const std::size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::string bytes;
  bytes.reserve(expected);
  // Given before resize, whose zeros are the first writes to the pages.
  advise_huge_pages(bytes.data(), expected);
  bytes.resize(expected);
  std::size_t size = 0;
  for (;;) {
    // A full buffer grows by 64 KiB: a file that reported size 0 is first read into 65536 bytes.
    if (size == bytes.size()) bytes.resize(size + (1 << 16));
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the loop like the file's end, keeping the bytes read so far.
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(size);
  return bytes;
}

}  // namespace korvane2::textio
