// The unit numbers of the run's files, as its read and write statements name them.
#pragma once

namespace korvane2 {

constexpr int kParameterUnit = 1;    // Korvane2.dat, read by the parameter phase
constexpr int kReportUnit = 3;       // Korvane2Err: ring reports and the closing report
constexpr int kInitialDataUnit = 5;  // the initial-data file named by line 17
constexpr int kSummaryUnit = 6;      // rngtbout.dat: one record per ring
constexpr int kTableUnit = 7;        // rngtbinp.dat, the optional ring table

}  // namespace korvane2
