// The eighteen lines of the parameter file "Korvane2.dat", in file order: each line's
// parameter name, the layout of its read statement (which fixes its field's columns and
// implied decimals) and the member of the parameters it sets. The parameter reader, the
// input error report, the report's closing echo and the inspector's dry run all walk
// this one table.
#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "state/run_state.hpp"
#include "textio/fixed_column_reader.hpp"

namespace korvane2 {

using ParameterMember = std::variant<std::int32_t Parameters::*, double Parameters::*, Text12 Parameters::*>;

struct ParameterLine {
  const char* name;
  textio::FixedLayout layout;
  ParameterMember member;
};

constexpr int kParameterLineCount = 18;

namespace parameter_layouts {
constexpr textio::FixedLayout I = textio::FixedLayout::kInteger12, D = textio::FixedLayout::kDouble11_5,
                              A = textio::FixedLayout::kText12;
}  // namespace parameter_layouts

// Integers in "(59X,I12)", reals in "(59X,D11.5)", the initial-data file name in
// "(59X,A12)".
inline constexpr std::array<ParameterLine, kParameterLineCount> kParameterLines = [] {
  using namespace parameter_layouts;
  return std::array<ParameterLine, kParameterLineCount>{{
      {"NRing", I, &Parameters::NRing}, {"N30", I, &Parameters::N30},     {"Mstr", D, &Parameters::Mstr},
      {"Fcen", D, &Parameters::Fcen},   {"R1au", D, &Parameters::R1au},   {"Ecc", D, &Parameters::Ecc},
      {"dRr", D, &Parameters::dRr},     {"FN3", D, &Parameters::FN3},     {"okf0", D, &Parameters::okf0},
      {"Ctilt", D, &Parameters::Ctilt}, {"EPS", D, &Parameters::EPS},     {"Irot", I, &Parameters::Irot},
      {"Itab", I, &Parameters::Itab},   {"Incl", D, &Parameters::Incl},   {"Rho", D, &Parameters::Rho},
      {"Phead", D, &Parameters::Phead}, {"fnIni", A, &Parameters::fnIni}, {"Ntail", I, &Parameters::Ntail},
  }};
}();

// Every line's layout reads the kind of its member.
static_assert([] {
  for (const ParameterLine& line : kParameterLines) {
    const std::size_t kind = line.layout == textio::FixedLayout::kInteger12    ? 0
                             : line.layout == textio::FixedLayout::kDouble11_5 ? 1
                                                                               : 2;
    if (line.member.index() != kind) return false;
  }
  return true;
}());

// The line 1..18 of the table.
inline const ParameterLine& parameter_line(int line) { return kParameterLines[static_cast<std::size_t>(line - 1)]; }

// Name of the parameter of a line (1..18), as the program's messages call it; "?"
// for any other line.
inline const char* parameter_name(int line) {
  return line >= 1 && line <= kParameterLineCount ? parameter_line(line).name : "?";
}

// Calls `visit` with a reference to the member of `p` that the line sets.
template <typename P, typename Visit>
decltype(auto) visit_parameter(P& p, const ParameterLine& line, Visit&& visit) {
  return std::visit([&](auto member) -> decltype(auto) { return visit(p.*member); }, line.member);
}

}  // namespace korvane2
