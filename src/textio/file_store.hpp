// Where the files of a run are: a directory reached through its descriptor (the current
// directory for korvane2), whose relative names are resolved from it and never from the
// process's current directory; or memory, where each file is an anonymous memory file and
// the run leaves nothing on disk. The unit table and the name checks reach files only
// through these calls, which act as the system calls of the same names do.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace korvane2::textio {

class FileStore {
 public:
  // The process's current directory, as korvane2 works.
  static FileStore current_directory();
  // The directory `path`, opened now; std::nullopt (errno set) when it cannot be.
  static std::optional<FileStore> directory(const std::string& path);
  // Files in memory only.
  static FileStore memory();

  FileStore(FileStore&&) noexcept;
  FileStore& operator=(FileStore&&) noexcept;
  ~FileStore();

  int stat(const std::string& name, struct stat& st) const;
  int lstat(const std::string& name, struct stat& st) const;
  // A new descriptor of the file; each open has its own position.
  int open(const std::string& name, int flags, mode_t mode = 0) const;
  int rename(const std::string& from, const std::string& to) const;
  int unlink(const std::string& name) const;
  // The target of a symbolic link, or std::nullopt.
  std::optional<std::string> readlink(const std::string& name) const;
  // Creates a new file from `pattern` ending in "XXXXXX" (the X replaced), as mkstemp.
  int make_temporary(std::string& pattern) const;
  // The absolute name of an existing folder (empty: the store's directory), or
  // std::nullopt.
  std::optional<std::string> real_folder(const std::string& folder) const;

  bool in_memory() const { return memory_ != nullptr; }

  // For memory: puts a file of these bytes under `name`. For a directory: writes it.
  bool put(const std::string& name, const std::string& bytes) const;
  // The bytes of a file, or std::nullopt.
  std::optional<std::string> contents(const std::string& name) const;

 private:
  struct MemoryFiles;
  explicit FileStore(int dirFd);

  int dirFd_;
  bool ownsDir_ = false;
  std::unique_ptr<MemoryFiles> memory_;  // non-null: files in memory
};

}  // namespace korvane2::textio
