// The programs some tests need beside the built ones (a browser, an SVG renderer): where
// one is not installed, its tests fail with one line naming the Debian package to install.
#pragma once

#include <string>

namespace korvane2::testing {

// Empty when `command` is on the PATH; otherwise the one line a test fails with, as
// "needs chromium (apt-get install chromium)".
std::string missing_program(const std::string& command, const std::string& package);

}  // namespace korvane2::testing
