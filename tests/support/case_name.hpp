// The name of a parameterised test's case: the `name` member of its parameter, so that
// a failure names the case ("Cases/RingTable.ReadsEveryRecord/ShortLastRecord").
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace korvane2::testing {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& testCase) const {
    return std::string(testCase.param.name);
  }
};

}  // namespace korvane2::testing
