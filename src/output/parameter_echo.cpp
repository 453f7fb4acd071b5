// Parameter values as items of a free-format record, in the order of the parameter file.
#include "output/parameter_echo.hpp"

#include <type_traits>

#include "state/parameter_lines.hpp"
#include "textio/text12.hpp"

namespace korvane2 {

// Each line of kParameterLines gives one item, so the items follow the parameter file's order and
// a skipped line leaves no gap.
void put_parameter_values(textio::FreeFormatWriter& w, const Parameters& par, ItabInEcho itab, double Ctilt) {
  for (const ParameterLine& line : kParameterLines) {
    if (line.member == ParameterMember(&Parameters::Itab) && itab == ItabInEcho::kLeftOut) continue;
    // The Ctilt item comes from the argument, not from par.Ctilt, but it keeps Ctilt's place in
    // the order.
    if (line.member == ParameterMember(&Parameters::Ctilt)) {
      w.put_double(Ctilt);
      continue;
    }
    // The value's type chooses the item: int32 becomes an integer, double becomes a real, and any
    // other type is written as text through view.
    visit_parameter(par, line, [&w](const auto& value) {
      using Value = std::remove_cvref_t<decltype(value)>;
      if constexpr (std::is_same_v<Value, std::int32_t>) w.put_integer(value);
      else if constexpr (std::is_same_v<Value, double>) w.put_double(value);
      else w.put_text(textio::view(value));
    });
  }
}

}  // namespace korvane2
