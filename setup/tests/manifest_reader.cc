/*
 * Reads a YAML manifest line by line into a flat map of places such as "Installers[0].Locale". A
 * stack of open mappings, each keyed by the column its keys start at, gives the prefix for a line.
 * A map from column to key tells which key a "- " item belongs to, and a counter per list key
 * numbers its items. Scalar strips the quotes from values, and Manifest::Value looks places up
 * afterwards.
 */
#include "setup/tests/manifest_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace brontel::testing {

namespace {

// In single quotes, '' gives one quote: the first is kept and the second skipped. In double
// quotes, a backslash is dropped and the next character kept as it is, so \n gives "n". Plain text
// comes back unchanged; text starting with a quote it cannot close, or with {, [, & or *, is
// refused.
std::string Scalar(const std::string& text, const std::string& where) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    std::string value;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      value += text[i];
      if (text[i] == '\'') ++i;  // '' stands for one quote
    }
    return value;
  }
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    std::string value;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      if (text[i] == '\\') ++i;
      value += text[i];
    }
    return value;
  }
  if (!text.empty() && (text.front() == '\'' || text.front() == '"' || text.front() == '{' ||
                        text.front() == '[' || text.front() == '&' || text.front() == '*')) {
    throw std::runtime_error(where + ": not a scalar of this reader: " + text);
  }
  return text;
}

}  // namespace

Manifest ReadManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::map<std::string, std::string> values;
  // The mappings open at each depth: the column of their keys and their place.
  std::vector<std::pair<std::size_t, std::string>> open = {{0, ""}};
  // The key with no value of its own at each column: a sequence at that column is its list.
  std::map<std::size_t, std::string> lists;
  std::map<std::string, int> counts;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t column = line.find_first_not_of(' ');
    if (column == std::string::npos || line[column] == '#') continue;
    while (open.size() > 1 && open.back().first > column) open.pop_back();
    std::string rest = line.substr(column);
    std::string place = open.back().second;
    std::size_t key_column = column;
    // Example: "Installers:" at column 0 makes it the list at column 0 and opens column 2, so "-
    // Locale: x" at column 0 pops that, names the place "Installers[0]" and opens a mapping at
    // column 2 for the item's keys.
    if (rest.starts_with("- ")) {
      const auto list = lists.find(column);
      if (list == lists.end()) throw std::runtime_error(where + ": an item outside a list");
      // Each item takes the next index of its list's own counter, so items number 0, 1, 2 even
      // across nested keys.
      place = list->second + "[" + std::to_string(counts[list->second]++) + "]";
      rest = rest.substr(2);
      key_column = column + 2;
      // An item with no key, such as "- en-US", is stored directly under its indexed place.
      if (rest.find(": ") == std::string::npos && !rest.ends_with(":")) {
        values[place] = Scalar(rest, where);
        continue;
      }
      open.emplace_back(key_column, place);
    } else if (open.back().first != column) {
      throw std::runtime_error(where + ": indented where no mapping is open");
    }
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) throw std::runtime_error(where + ": no key");
    const std::string key = (place.empty() ? "" : place + ".") + rest.substr(0, colon);
    std::string value = rest.substr(colon + 1);
    // A key with nothing after the colon owns what follows: a sequence at its own column, or a
    // mapping two columns deeper.
    if (value.empty()) {
      lists[key_column] = key;
      open.emplace_back(key_column + 2, key);
      continue;
    }
    if (value.front() != ' ') throw std::runtime_error(where + ": no blank after the colon");
    values[key] = Scalar(value.substr(1), where);
  }
  return Manifest(std::move(values));
}

// A missing place records a test failure but returns "" so the test can go on.
std::string Manifest::Value(const std::string& place) const {
  const auto found = values_.find(place);
  EXPECT_NE(found, values_.end()) << place;
  return found == values_.end() ? std::string() : found->second;
}

}  // namespace brontel::testing
