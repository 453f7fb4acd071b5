// Reading the parameter file "Korvane2.dat" line by line with its fixed-column layouts,
// and the constants and derived quantities set right after it.
#include "parameters/parameters.hpp"

#include <type_traits>
#include <utility>

#include "state/parameter_lines.hpp"
#include "state/physical_constants.hpp"
#include "state/unit_numbers.hpp"
#include "textio/fixed_column_reader.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

ParameterLineReading read_parameter_line(textio::CharSource& source, int line, Parameters& par) {
  const ParameterLine& format = parameter_line(line);
  textio::FixedColumnReader reader;
  int status = reader.begin_read(source, format.layout);
  // Status 0 means the line's layout has begun; visit_parameter hands the lambda this line's
  // member of par, and its type picks the reader call: int32 to read_integer, double to
  // read_double, anything else to read_text.
  if (status == 0)
    status = visit_parameter(par, format, [&reader](auto& value) {
      using Value = std::remove_reference_t<decltype(value)>;
      if constexpr (std::is_same_v<Value, std::int32_t>) return reader.read_integer(value);
      else if constexpr (std::is_same_v<Value, double>) return reader.read_double(value);
      else return reader.read_text(value);
    });
  // end_read runs only when the field was read, so a nonzero status always names the first step
  // that failed.
  if (status == 0) status = reader.end_read();
  return {status, reader.first_column(), reader.last_column(), reader.field_text(), reader.past_field(),
          reader.past_field_cut()};
}

void assign_file_names(FileNames& names) {
  names.fnPar = textio::make_text12("Korvane2.dat");
  names.fnErr = textio::make_text12("Korvane2Err");
  names.fnOut = textio::make_text12("rngtbout.dat");
  names.fnInp = textio::make_text12("rngtbinp.dat");
}

bool read_parameters(textio::RunContext& ctx, const FileNames& names, Parameters& par, ParameterReadFailure& failure,
                     std::vector<ParameterLineReading>* lines) {
  auto& table = ctx.units;
  table.open_unit(kParameterUnit, textio::trim_name(textio::view(names.fnPar)), textio::UnitUse::kRead, false);
  textio::CharSource& in = *table.unit(kParameterUnit);
  for (int line = 1; line <= kParameterLineCount; ++line) {
    ParameterLineReading reading = read_parameter_line(in, line, par);
    // Only lines that were read are collected; a failing reading goes to `failure` instead.
    if (lines != nullptr && reading.status == 0) lines->push_back(reading);
    if (reading.status != 0) {
      // The reading fills the base part of `failure`; the line number is set apart from it.
      static_cast<ParameterLineReading&>(failure) = std::move(reading);
      failure.line = line;
      return false;
    }
  }
  table.close_unit(kParameterUnit);
  return true;
}

void set_constants(Constants& con) {
  con.Pi = 3.141592653589793;
  // Pi2 is computed from Pi, so it must follow it.
  con.Pi2 = con.Pi * 2.0;
  con.Ibeg = 1;
  con.Zero = 0.0;
  con.G = kGravitationalConstant;
  con.AU = kAstronomicalUnit;
  con.Ysid = kSiderealYearDays;
  con.Day = kDay;
  con.Pw32 = 1.5;
  con.Pw13 = 0.3333333333333333;
}

void derive_global_quantities(const Parameters& par, const Constants& con, GlobalQuantities& glob) {
  // Mcen + Mrng is Mstr: Fcen = 0.25 and Mstr = 4 give Mcen = 1 and Mrng = 3.
  glob.Mcen = par.Fcen * par.Mstr;
  glob.Mrng = par.Mstr - par.Fcen * par.Mstr;
  glob.dFi = con.Pi2 / static_cast<double>(par.NRing);
  glob.R1 = par.R1au * con.AU;
  // Qe + 1 = Ecc / (Ecc + 1), which compute_conic_points uses: Ecc = 0 gives Qe = -1, and Ecc =
  // 0.5 gives Qe = -0.6667.
  glob.Qe = -(1.0 / (par.Ecc + 1.0));
}

}  // namespace korvane2
