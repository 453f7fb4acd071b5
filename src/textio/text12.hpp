// The 12-character blank-padded texts that hold file names: the field of the "(59X,A12)"
// layout and the names of the run's files.
#pragma once

#include <array>
#include <string_view>

namespace korvane2::textio {

using Text12 = std::array<char, 12>;

// The text padded with blanks (or cut) to 12 characters.
inline Text12 make_text12(std::string_view text) {
  Text12 t;
  t.fill(' ');
  for (std::size_t i = 0; i < t.size() && i < text.size(); ++i) t[i] = text[i];
  return t;
}

inline std::string_view view(const Text12& t) { return std::string_view(t.data(), t.size()); }

}  // namespace korvane2::textio
