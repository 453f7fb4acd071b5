// Which check judges each item of the initial-data file's header and trailer: every item
// is either checked against what it must be (its fixed value, or what the bodies make
// it) or said to be not checked, with why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane2::inspect {

struct ItemCheck {
  std::string_view check;  // the check that fails when the item is wrong; empty when none can tell
  std::string_view why;    // why the item is not checked (when `check` is empty)
};

// The item (1-based) of the header or the trailer.
ItemCheck header_item_check(int item);
ItemCheck trailer_item_check(int item);

// One line per item no check judges: "header item 17 (Phead): why".
std::vector<std::string> unchecked_items();

}  // namespace korvane2::inspect
