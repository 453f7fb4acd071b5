// Refusal of parameter values the construction cannot use, each with one line on the
// run's diagnostics (standard error for korvane2) naming the parameter, its line, its
// value and what would be accepted.
#include "parameters/parameter_checks.hpp"

#include <limits.h>
#include <unistd.h>

#include <algorithm>

#include "textio/file_names.hpp"
#include "textio/quoted_text.hpp"
#include "textio/run_context.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

namespace {

// The first column of a value's field in the parameter file.
constexpr std::size_t kFieldColumn = 60;

// The refusals of a check, one line each on the run's diagnostics.
struct Refusals {
  textio::RunContext& ctx;
  // Each refusal becomes one line, prefixed with "korvane2: " and ended with a newline, before it
  // is handed to ctx.refuse.
  void operator()(const std::string& what) const { ctx.refuse("korvane2: " + what + "\n"); }
};

// What makes a name too long for the file system, or nothing: a part between slashes
// longer than a file name may be, or the whole longer than a path.
std::string name_length_fault(const std::string& name) {
  // The whole name may be at most PATH_MAX - 1 characters, which is the figure the message gives,
  // so a name of exactly PATH_MAX characters is refused.
  if (name.size() >= PATH_MAX)
    return "it is " + std::to_string(name.size()) + " characters long; a path may have at most " +
           std::to_string(PATH_MAX - 1);
  std::size_t begin = 0;
  // Testing begin <= size also measures the part after a trailing slash. For "a/bb": begin 0 gives
  // slash 1 and a part of length 1; begin 2 finds no slash, so min clamps slash to 4 and the part
  // length is 2; begin then becomes 5 and the loop ends.
  while (begin <= name.size()) {
    const std::size_t slash = std::min(name.find('/', begin), name.size());
    if (slash - begin > NAME_MAX)
      return "a part of it between slashes is " + std::to_string(slash - begin) +
             " characters long; a file name may have at most " + std::to_string(NAME_MAX);
    begin = slash + 1;
  }
  return {};
}

}  // namespace

// Each output is compared only with the names listed before it in others. The report file is
// checked against the parameter file and the ring table. The summary file is checked against those
// two and the report file, so each pair is tested once.
bool check_output_names(textio::RunContext& ctx, const FileNames& names) {
  const Refusals refuse{ctx};
  struct Named {
    const Text12* name;
    const char* role;
  };
  const Named outputs[] = {{&names.fnErr, "report file"}, {&names.fnOut, "ring summary file"}};
  const Named others[] = {{&names.fnPar, "parameter file"}, {&names.fnInp, "ring table"}, {&names.fnErr, "report file"}};
  for (const Named& output : outputs) {
    const std::string name = textio::trim_name(textio::view(*output.name));
    const textio::FileIdentity id = textio::identify_file(ctx.files, name);
    for (const Named& other : others) {
      // Names are matched by address, so this break stops at the output's own entry in others.
      if (other.name == output.name) break;
      const std::string otherName = textio::trim_name(textio::view(*other.name));
      if (textio::same_file(id, textio::identify_file(ctx.files, otherName))) {
        refuse(std::string("the ") + output.role + " \"" + name + "\" is refused: it is the " + other.role + " \"" +
               otherName + "\" under another name; replace the link or the file");
        // The first clash found ends the check, so at most one line is written.
        return false;
      }
    }
  }
  return true;
}

bool check_initial_data_name(textio::RunContext& ctx, const FileNames& names, const std::string& name,
                             const std::string& origin) {
  const Refusals refuse{ctx};
  // The length is checked first and any fault ends the check, so identify_file only ever sees
  // names that passed it.
  if (const std::string tooLong = name_length_fault(name); !tooLong.empty()) {
    refuse(origin + ": the initial-data file name is refused: " + tooLong);
    return false;
  }
  const textio::FileIdentity id = textio::identify_file(ctx.files, name);
  // All four names are tested here, including both outputs, because the initial-data file must
  // replace none of them.
  for (const Text12* other : {&names.fnPar, &names.fnInp, &names.fnErr, &names.fnOut}) {
    std::string otherName = textio::trim_name(textio::view(*other));
    if (textio::same_file(id, textio::identify_file(ctx.files, otherName))) {
      refuse(origin + ": the initial-data file name \"" + name + "\" is refused: it would replace \"" + otherName +
             "\"; give a name other than Korvane2.dat, rngtbinp.dat, Korvane2Err and rngtbout.dat");
      return false;
    }
  }
  return true;
}

// Checks run in parameter-file order and each returns at its first refusal. Because the Ecc and
// Rho tests are written as negated ranges, a NaN value fails them too.
bool check_parameters(textio::RunContext& ctx, const FileNames& names, const Parameters& par) {
  const Refusals refuse{ctx};
  if (par.NRing < 1) {
    refuse("Korvane2.dat line 1: NRing = " + std::to_string(par.NRing) +
           " is refused: the number of rings must be at least 1");
    return false;
  }
  if (par.N30 < 1) {
    refuse("Korvane2.dat line 2: N30 = " + std::to_string(par.N30) +
           " is refused: the base number of bodies of a ring must be at least 1");
    return false;
  }
  if (!(par.Ecc > -1.0 && par.Ecc < 1.0)) {
    refuse("Korvane2.dat line 6: Ecc = " + textio::shortest_real(par.Ecc) +
           " is refused: the eccentricity must lie strictly between -1 and 1");
    return false;
  }
  if (par.EPS < 0.0) {
    refuse("Korvane2.dat line 11: EPS = " + textio::shortest_real(par.EPS) +
           " is refused: the relative tolerance of the ring iteration must be 0 or more (0 stops the iteration "
           "when the coefficient repeats exactly)");
    return false;
  }
  if (!(par.Rho > 0.0)) {
    refuse("Korvane2.dat line 15: Rho = " + textio::shortest_real(par.Rho) +
           " is refused: the density of the bodies must be greater than 0 (kg/m^3)");
    return false;
  }
  // The untrimmed field is searched, so the position passed on counts from the field's start at
  // kFieldColumn.
  const std::size_t bad = textio::find_control_character(textio::view(par.fnIni));
  if (bad != std::string_view::npos) {
    refuse("Korvane2.dat line 17 (fnIni): the initial-data file name is refused: it holds " +
           textio::describe_control_character(textio::view(par.fnIni), bad, kFieldColumn));
    return false;
  }
  std::string name = textio::trim_name(textio::view(par.fnIni));
  // A blank fnIni passes with no name check here.
  if (!name.empty()) return check_initial_data_name(ctx, names, name, "Korvane2.dat line 17 (fnIni)");
  return true;
}

}  // namespace korvane2
