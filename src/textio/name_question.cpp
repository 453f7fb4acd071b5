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

// An answer longer than a console line holds is refused rather than cut to another name.
[[noreturn]] void refuse_long_answer(const std::string& origin) {
  throw runtime::RunTermination{runtime::kExitUnusableInput, "korvane2: " + origin +
                                                                 ": the file name is refused: it is longer than " +
                                                                 std::to_string(kQuestionLineLimit) + " characters\n"};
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
    const std::string origin = "the name answered on standard input for unit " + std::to_string(unit);
    std::string answer;
    bool gotAny = false;
    while (questionInput_ >= 0) {
      char c;
      ssize_t n = ::read(questionInput_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      gotAny = true;
      if (c == '\n') break;
      answer.push_back(c);
      // Room for the longest answer and the CR of a CR LF line end; an answer that goes
      // on (standard input that never ends a line) is refused here.
      if (answer.size() > kQuestionLineLimit + 1) refuse_long_answer(origin);
    }
    if (!gotAny) {
      std::string label = "UNIT " + std::to_string(unit);
      io_failure(kReportBadName, "OPEN", label,
                 "file name missing: standard input ended before a name was given");
    }
    // A CR at the end of the line is its line end; anywhere else it is a control character.
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    if (answer.size() > kQuestionLineLimit) refuse_long_answer(origin);
    name = trim_name(answer);
    if (name.empty()) continue;
    refuse_control_characters(answer, origin);
    return name;
  }
}

}  // namespace korvane2::textio
