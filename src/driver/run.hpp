// The run: the fixed sequence of phases on one run-state record, returning the exit
// status instead of ending the process.
#pragma once

namespace korvane2 {

int run(int argc, char** argv);

}  // namespace korvane2
