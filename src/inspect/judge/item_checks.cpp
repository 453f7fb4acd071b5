// The checks of the header and trailer items, by item: the fixed items by the constants
// checks, the others by the check that compares them with the bodies or with each other.
#include "inspect/judge/item_checks.hpp"

#include "state/initial_data_layout.hpp"

namespace korvane2::inspect {

namespace {

using namespace initial_data;

// Phead and Ntail carry parameters through to the integration program unchanged.
constexpr std::string_view kCopiedParameter =
    "only the parameter file tells what it must be, and the checks do not read it";
constexpr std::string_view kNoCheck = "no check knows this item";

}  // namespace

ItemCheck header_item_check(int item) {
  if (item_at(kHeader, item).fixed) return {"header-constants", {}};
  if (item == kHeaderMmax) return {"largest-mass", {}};
  if (item >= kHeaderVbar && item < kHeaderVbar + 3) return {"momentum", {}};
  if (item >= kHeaderAmom && item < kHeaderAmom + 3) return {"angular-momentum", {}};
  if (item == kHeaderNB) return {"record-count", {}};
  if (item == kHeaderNcub) return {"ncub", {}};
  if (item == kHeaderPhead) return {{}, kCopiedParameter};
  return {{}, kNoCheck};
}

ItemCheck trailer_item_check(int item) {
  if (item_at(kTrailer, item).fixed) return {"trailer-constants", {}};
  if (item == kTrailerNB) return {"record-count", {}};
  if (item == kTrailerMtot || item == kTrailerRunit || item == kTrailerVfac) return {"units", {}};
  if (item == kTrailerNtail) return {{}, kCopiedParameter};
  return {{}, kNoCheck};
}

std::vector<std::string> unchecked_items() {
  std::vector<std::string> lines;
  auto add = [&](const char* record, int item, const RecordItem& layout, const ItemCheck& c) {
    if (c.check.empty())
      lines.push_back(std::string(record) + " item " + std::to_string(item) + " (" + std::string(layout.name) +
                      ", " + std::string(layout.meaning) + "): " + std::string(c.why));
  };
  for (int item = 1; item <= kHeaderItems; ++item) add("header", item, item_at(kHeader, item), header_item_check(item));
  for (int item = 1; item <= kTrailerItems; ++item)
    add("trailer", item, item_at(kTrailer, item), trailer_item_check(item));
  return lines;
}

}  // namespace korvane2::inspect
