// The items of a free-format record of the run's result files, as a table: each item's
// name, kind (32-bit integer or double), meaning and, for an item that is always the
// same, its value. The layouts of the initial-data file and of the ring record are such
// tables; writers, readers and checks find an item by its name.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace korvane2 {

enum class ItemKind { kInteger, kReal };

struct RecordItem {
  std::string_view name;     // the variable the item holds, as the run calls it
  ItemKind kind;
  std::string_view meaning;  // what the item holds, in words
  bool fixed = false;        // the item always holds `value`
  double value = 0.0;
};

// An item that holds a variable of the run.
constexpr RecordItem item(std::string_view name, ItemKind kind, std::string_view meaning) {
  return RecordItem{name, kind, meaning, false, 0.0};
}

// An item that always holds the same value.
constexpr RecordItem fixed_item(std::string_view name, ItemKind kind, double value, std::string_view meaning) {
  return RecordItem{name, kind, meaning, true, value};
}

// The number (1-based) of the item named `name`; a name the table lacks does not compile
// where a constant is needed.
template <std::size_t N>
constexpr int item_number(const std::array<RecordItem, N>& items, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (items[i].name == name) return static_cast<int>(i + 1);
  throw "no item of that name";
}

// The item `number` (1-based) of a table.
template <std::size_t N>
constexpr const RecordItem& item_at(const std::array<RecordItem, N>& items, int number) {
  return items[static_cast<std::size_t>(number - 1)];
}

template <std::size_t N>
constexpr bool is_integer_item(const std::array<RecordItem, N>& items, int number) {
  return item_at(items, number).kind == ItemKind::kInteger;
}

// The values of a record with every fixed item in place and 0 elsewhere.
template <std::size_t N>
constexpr std::array<double, N> fixed_values(const std::array<RecordItem, N>& items) {
  std::array<double, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = items[i].fixed ? items[i].value : 0.0;
  return values;
}

}  // namespace korvane2
