// Parsing of the inspector's command line: long options with a separate or an attached
// value, one positional file, and the optional file of --params.
#include "inspect/command/options.hpp"

#include <cstddef>
#include <optional>

namespace korvane2::inspect {

namespace {

// Gives an Options whose only set fields are the kUsageError mode and the message, which main
// prints with a hint to try --help.
Options usage_error(std::string message) {
  Options o;
  o.mode = Mode::kUsageError;
  o.error = std::move(message);
  return o;
}

}  // namespace

// A static literal, valid for the whole run; --help prints it to standard output.
const char* usage_text() {
  return "Usage: korvane2-inspect [--rings FILE] [--svg FILE] [--csv FILE] [--html FILE] INITIAL-DATA-FILE\n"
         "       korvane2-inspect --hdf5 FILE [--units si|file] [--rings FILE] [--parameter-file FILE]\n"
         "                        INITIAL-DATA-FILE\n"
         "       korvane2-inspect --params [PARAMETER-FILE]\n"
         "\n"
         "Reads an initial-data file written by korvane2, prints a summary of the structure it\n"
         "describes (bodies, units, total mass, barycentre, momentum, angular momentum, energies,\n"
         "radii, the closest pair of bodies) and checks the contract an integration program\n"
         "relies on: record counts, the fixed items, the masses, the barycentre, the momentum,\n"
         "the angular momentum, bodies at the same place, bodies that overlap and bodies on\n"
         "collision course.\n"
         "\n"
         "With --params it reads a parameter file (default Korvane2.dat) exactly as korvane2\n"
         "does, shows each value with its line, columns and text, warns about edits that have\n"
         "probably gone wrong, and shows every ring as it will be built (with the ring table\n"
         "rngtbinp.dat of the same directory, when there is one), without building it.\n"
         "\n"
         "Options:\n"
         "  --rings FILE    the ring summary rngtbout.dat of the same run: bodies by ring\n"
         "  --svg FILE      draw the structure (x-y and x-z projections) as an SVG picture\n"
         "  --csv FILE      write one row per body as a CSV table, the unit of each column in its\n"
         "                  header\n"
         "  --html FILE     write one self-contained page that shows the structure in 3D: turn\n"
         "                  it, zoom, point at a body; its address fixes a view (#view=z&zoom=1)\n"
         "  --hdf5 FILE     write the bodies as HDF5 initial conditions in the GADGET/SWIFT layout\n"
         "                  (PartType1, with a Units and a Parameters group); an export: no\n"
         "                  summary is printed and no check is made\n"
         "  --units si|file the units of --hdf5 and --csv: kg, m, m/s (si, the default) or the\n"
         "                  file's own (total mass 1, G = 1)\n"
         "  --parameter-file FILE\n"
         "                  the run's parameter file for the Parameters group of --hdf5 (default:\n"
         "                  Korvane2.dat beside the initial-data file, when it is there)\n"
         "  --params [FILE] dry run of a parameter file instead of inspecting a result\n"
         "  -h, --help      show this text and exit\n"
         "  --version       show the version and exit\n"
         "\n"
         "An output that is the same file as an input or as another output is refused.\n"
         "\n"
         "Exit status: 0 every check holds (or the parameter file reads without an error, or\n"
         "the --hdf5 export is written);\n"
         "1 a check failed; 2 a file cannot be read or written (standard output included),\n"
         "an output is an input or another output, memory runs out, or bad usage.\n";
}

// Two passes: the first looks only for --help, -h and --version before any "--" and returns the
// first one it meets, whatever else is wrong, so "--bogus --version" shows the version; the second
// pass parses everything else.
Options parse_options(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    // After "--" these words are file names, so the scan stops there.
    if (a == "--") break;
    Options o;
    if (a == "--help" || a == "-h") o.mode = Mode::kHelp;
    if (a == "--version") o.mode = Mode::kVersion;
    // A mode still at kUsageError marks that a is neither word; here it serves only as a not-found
    // value.
    if (o.mode != Mode::kUsageError) return o;
  }

  Options o;
  o.mode = Mode::kInspect;
  bool params = false;
  bool paramsFileGiven = false;
  bool optionsEnded = false;
  bool unitsGiven = false;
  std::vector<std::string> positional;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // After "--", and for anything that does not start with '-' or is just "-", the argument is
    // positional, so "-" is taken as a file name.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      positional.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = a;
    std::string value;
    bool attached = false;
    // Only arguments starting with "--" split, at the first '=': "--svg=a=b.svg" names a=b.svg,
    // "--rings=" leaves an empty value, and "-x=1" stays whole and falls through to unknown
    // option.
    if (std::size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      attached = true;
    }

    std::string* target = nullptr;
    if (name == "--rings") target = &o.ringsFile;
    if (name == "--svg") target = &o.svgFile;
    if (name == "--csv") target = &o.csvFile;
    if (name == "--html") target = &o.htmlFile;
    if (name == "--hdf5") target = &o.hdf5File;
    if (name == "--parameter-file") target = &o.parameterFile;
    if (target != nullptr) {
      if (!attached) {
        if (i + 1 >= args.size()) return usage_error("option " + name + " needs a file name");
        // The next argument is taken as the value whatever it looks like: "--svg --csv" names an
        // SVG file "--csv".
        value = args[++i];
      }
      if (value.empty()) return usage_error("option " + name + " needs a file name");
      // Empty values are refused just above, so a non-empty field can only come from an earlier
      // occurrence.
      if (!target->empty()) return usage_error("option " + name + " is given twice");
      *target = value;
      continue;
    }
    if (name == "--units") {
      if (!attached) {
        if (i + 1 >= args.size()) return usage_error("option --units needs si or file");
        value = args[++i];
      }
      // A flag, not the field, detects a repeat, since the default kSi looks the same as an
      // explicit si.
      if (unitsGiven) return usage_error("option --units is given twice");
      const std::optional<UnitSystem> units = unit_system_named(value);
      if (!units) return usage_error("option --units takes si or file, not \"" + value + "\"");
      o.units = *units;
      unitsGiven = true;
      continue;
    }
    // Only an attached value belongs to --params: in "--params F", F stays positional and is taken
    // up at the end.
    if (name == "--params") {
      if (params) return usage_error("option --params is given twice");
      params = true;
      if (attached) {
        if (value.empty()) return usage_error("option --params= needs a file name");
        o.paramsFile = value;
        paramsFileGiven = true;
      }
      continue;
    }
    // Anything else starting with '-' is refused, "--help=x" included, since the first pass
    // matched only whole words.
    return usage_error("unknown option " + name);
  }

  // --params anywhere makes the command a dry run, so the options that belong to an inspection are
  // refused with it.
  if (params) {
    if (!o.ringsFile.empty() || !o.svgFile.empty() || !o.csvFile.empty() || !o.htmlFile.empty() ||
        !o.hdf5File.empty() || unitsGiven || !o.parameterFile.empty())
      return usage_error("--params cannot be combined with --rings, --svg, --csv, --html, --hdf5, --units or "
                         "--parameter-file");
    // With --params=F no positional is allowed, without it one: "--params a b" and "--params=a b"
    // are both refused; with none, the default Korvane2.dat in Options stays.
    if (positional.size() > (paramsFileGiven ? 0u : 1u))
      return usage_error("--params takes at most one parameter file");
    if (!positional.empty()) o.paramsFile = positional.front();
    o.mode = Mode::kParams;
    return o;
  }
  // These run only for an inspection; --units without an output that uses it, and --parameter-file
  // without --hdf5, are refused rather than ignored.
  if (unitsGiven && o.hdf5File.empty() && o.csvFile.empty()) return usage_error("--units applies to --hdf5 and --csv");
  if (!o.parameterFile.empty() && o.hdf5File.empty()) return usage_error("--parameter-file applies to --hdf5");
  if (positional.empty()) return usage_error("no initial-data file given");
  // The second positional is named, so the user sees which extra word was read as a file.
  if (positional.size() > 1) return usage_error("more than one initial-data file given: " + positional[1]);
  o.dataFile = positional.front();
  return o;
}

}  // namespace korvane2::inspect
