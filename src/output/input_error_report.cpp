// Input error report: "*01KV Error reading file Korvane2.dat *** " and the parameter
// values (Itab left out), written twice as one free-format record.
// Byte-frozen: the text in quotes is the report's own bytes; tests and golden runs hold it.
#include "output/input_error_report.hpp"

#include "output/parameter_echo.hpp"
#include "state/unit_numbers.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

namespace {

void write_echo(textio::LineSink& sink, const Parameters& par) {
  textio::FreeFormatWriter w(sink);
  w.begin_record();
  w.put_text("*01KV Error reading file Korvane2.dat *** ");
  put_parameter_values(w, par, ItabInEcho::kLeftOut, par.Ctilt);
  w.end_record();
}

}  // namespace

void write_input_error_report(textio::RunContext& ctx, const FileNames& names, const Parameters& par) {
  auto& table = ctx.units;
  write_echo(table.console(), par);
  table.open_unit(kReportUnit, textio::trim_name(textio::view(names.fnErr)), textio::UnitUse::kWrite, false);
  write_echo(*table.unit(kReportUnit), par);
  table.close_unit(kReportUnit);
}

}  // namespace korvane2
