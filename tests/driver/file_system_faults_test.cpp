// The initial-data file on a file system that refuses it: no inode left for the
// temporary file, no room for the whole file, a file system mounted read-only. The
// earlier file stands, untouched, whatever fails; the message names the cause; nothing
// is written in place and no temporary file is left. The file system is a small tmpfs
// mounted in this test's own mount namespace (skipped where that is not allowed).
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/parameter_file.hpp"
#include "support/program_run.hpp"

namespace korvane2::testing {
namespace {

const std::string kEarlier = "earlier initial data\r\n";

struct FileSystemCase {
  std::string name;
  std::string mountOptions;  // of the tmpfs that holds the initial-data file
  bool earlierFile;          // fs/ring.ini exists before the run
  bool readOnly;             // the tmpfs is mounted again read-only before the run
  std::string err;
};

void PrintTo(const FileSystemCase& c, std::ostream* os) { *os << c.name; }

// This process in a mount namespace of its own, once: a mount made here is seen by the
// runs it starts and by nobody else.
bool own_mount_namespace() {
  static const bool own =
      ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own;
}

class FileSystemFault : public ::testing::TestWithParam<FileSystemCase> {
 protected:
  void SetUp() override {
    if (!own_mount_namespace()) GTEST_SKIP() << "no mount namespace of its own for this test";
    ASSERT_EQ(::mkdir(dir_.file("fs").c_str(), 0755), 0);
    mounted_ = ::mount("tmpfs", dir_.file("fs").c_str(), "tmpfs", 0, GetParam().mountOptions.c_str()) == 0;
    if (!mounted_) GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  void TearDown() override {
    if (mounted_) ::umount2(dir_.file("fs").c_str(), MNT_DETACH);
  }

  TempDir dir_;
  bool mounted_ = false;
};

TEST_P(FileSystemFault, LeavesTheEarlierFileAndNamesTheCause) {
  const FileSystemCase& c = GetParam();
  const std::string fs = dir_.file("fs");
  // One ring of 2000 bodies: an initial-data file of about 770 kB.
  dir_.write("Korvane2.dat", ParameterFile().set("N30", "2000").set("fnIni", "fs/ring.ini").text());
  if (c.earlierFile) dir_.write("fs/ring.ini", kEarlier);
  if (c.readOnly) {
    ASSERT_EQ(::mount(nullptr, fs.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  }

  const ProgramResult r = run_korvane2(dir_);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, c.err);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(fs)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, c.earlierFile ? std::vector<std::string>{"ring.ini"} : std::vector<std::string>{});
  if (c.earlierFile) {
    EXPECT_EQ(dir_.read("fs/ring.ini"), kEarlier);
  }
  // The report was complete before the initial-data file was opened.
  EXPECT_NE(dir_.read("Korvane2Err").find("fs/ring.ini"), std::string::npos);
}

const std::string kOpenFull = "\r\nrun-time error F6412: OPEN(fs/ring.ini)\r\n- No space left on device\r\n";
const std::string kWriteFull = "\r\nrun-time error F6422: WRITE(fs/ring.ini)\r\n- No space left on device\r\n";
const std::string kReadOnly = "\r\nrun-time error F6414: OPEN(fs/ring.ini)\r\n- Read-only file system\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, FileSystemFault,
    ::testing::Values(
        // Two inodes: the folder and the earlier file; none for a temporary file.
        FileSystemCase{"NoInodeForTheTemporaryFile", "size=4m,nr_inodes=2", true, false, kOpenFull},
        FileSystemCase{"NoRoomForTheWholeFile", "size=256k", true, false, kWriteFull},
        FileSystemCase{"NoRoomForTheWholeFileNorAnEarlierOne", "size=256k", false, false, kWriteFull},
        FileSystemCase{"ReadOnly", "size=4m", true, true, kReadOnly},
        FileSystemCase{"ReadOnlyWithoutAnEarlierFile", "size=4m", false, true, kReadOnly}),
    CaseName());

}  // namespace
}  // namespace korvane2::testing
