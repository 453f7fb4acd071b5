// The name of a file left blank: the next command-line argument, else the console
// question answered on the run's question input.
// Byte-frozen: the console question is the program's own bytes; tests hold it.
#include <unistd.h>

#include <cerrno>

#include "textio/file_names.hpp"
#include "textio/units.hpp"

namespace korvane2::textio {

namespace {

constexpr std::size_t kQuestionLineLimit = 260;

// A name from the command line or the console is used as given or not at all: the file
// system would cut it at a NUL, and no other control character belongs in a name.
void refuse_control_characters(std::string_view given, const std::string& origin) {
  const std::size_t bad = find_control_character(given);
  if (bad == std::string_view::npos) return;
  // A name that cannot be used.
  throw runtime::RunTermination{runtime::kExitUnusableInput, "korvane2: " + origin + ": the file name is refused: it holds " +
                                               describe_control_character(given, bad, 1) + "\n"};
}

}  // namespace

std::string UnitTable::resolve_name(int unit, std::string_view name12) {
  std::string name = trim_name(name12);
  if (!name.empty()) return name;
  while (nextArg_ < args_.size()) {
    const std::string& given = args_[nextArg_++];
    name = trim_name(given);
    if (name.empty()) continue;
    refuse_control_characters(given, "command-line argument " + std::to_string(nextArg_) + " (unit " +
                                         std::to_string(unit) + ")");
    return name;
  }
  for (;;) {
    console_.end_line();
    std::string question = "File name missing or blank - please enter file name\r\nUNIT " +
                           std::to_string(unit) + "? ";
    console_.channel().write(question);
    std::string answer;
    bool gotAny = false;
    while (questionInput_ >= 0) {
      char c;
      ssize_t n = ::read(questionInput_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      gotAny = true;
      if (c == '\n') break;
      if (c != '\r' && answer.size() < kQuestionLineLimit) answer.push_back(c);
    }
    if (!gotAny) {
      std::string label = "UNIT " + std::to_string(unit);
      io_failure(kReportBadName, "OPEN", label,
                 "file name missing: standard input ended before a name was given");
    }
    name = trim_name(answer);
    if (name.empty()) continue;
    refuse_control_characters(answer, "the name answered on standard input for unit " + std::to_string(unit));
    return name;
  }
}

}  // namespace korvane2::textio
