// Closing section of the report file, eleven free-format records on unit 3.
// Byte-frozen: the texts in quotes are the report's own bytes, misspellings included
// ("baricentre", "undimensional"); tests and golden runs hold them.
#include "output/structure_report.hpp"

#include "output/parameter_echo.hpp"
#include "state/unit_numbers.hpp"
#include "textio/free_format_writer.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

namespace {

// Writes a record with a single text item.
void text_record(textio::FreeFormatWriter& w, std::string_view text) {
  w.begin_record();
  w.put_text(text);
  w.end_record();
}

// Writes one real item for each element of v, in order. It takes any range of doubles, so both the
// barycentre arrays and the Xu and Vu entries fit.
template <typename Triple>
void triple_record(textio::FreeFormatWriter& w, const Triple& v) {
  w.begin_record();
  for (double d : v) w.put_double(d);
  w.end_record();
}

}  // namespace

// The report unit is dereferenced without a check, so it must already be open. The caller opens it
// with open_report_files and closes it with close_report_file after this call.
void write_structure_report(textio::RunContext& ctx, const FileNames& names, const Parameters& par,
                            const RingLoop& loop, const Structure& str) {
  textio::FreeFormatWriter w(*ctx.units.unit(kReportUnit));
  text_record(w, "******  Parameters of all structure   ******");

  w.begin_record();
  w.put_text("The minimal distance between bodies ");
  w.put_integer(loop.iRminn);
  w.put_text(" and ");
  w.put_integer(loop.jRminn);
  w.put_text(" Rminn = ");
  w.put_double(loop.Rminn);
  w.put_text(" is in ");
  w.put_integer(loop.ringRminn);
  w.put_text(" ring.");
  w.end_record();

  text_record(w, "Coordinates and velocities of the system baricentre");
  triple_record(w, str.Xbar);
  triple_record(w, str.Vbar);
  text_record(w, "Initial undimensional coordinates and velocities");
  text_record(w, "             of the 1-st body");
  triple_record(w, str.Xu.v[2]);
  triple_record(w, str.Vu.v[2]);

  w.begin_record();
  w.put_text("Initial data in file ");
  w.put_text(textio::view(names.fnPar));
  w.end_record();

  w.begin_record();
  // This echo includes Itab, unlike the input error echo. It shows the tilt held in loop.Ctilt
  // after the ring loop.
  put_parameter_values(w, par, ItabInEcho::kIncluded, loop.Ctilt);
  w.end_record();
}

}  // namespace korvane2
