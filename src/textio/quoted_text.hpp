// Texts and numbers as messages quote them: control characters made visible, a text
// between double quotes, a double in the shortest form that reads back as itself.
#pragma once

#include <string>
#include <string_view>

namespace korvane2::textio {

// A text with control characters shown as \t, \r or \xNN.
std::string visible(std::string_view text);
// The same between double quotes.
std::string in_quotes(std::string_view text);
// The shortest decimal form that reads back as the same double ("0.02", "1e-05").
std::string shortest_real(double value);

}  // namespace korvane2::textio
