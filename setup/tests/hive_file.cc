/*
 * Stores a memory hive as text lines of tab-separated fields: key, value name, numeric type and
 * the data as hex. SaveHive walks the hive's values and writes one line each, and LoadHive reads
 * the lines back into a hive. Only the two functions of the header use the hex helpers, and
 * LoadHive accepts exactly the layout SaveHive writes.
 */
#include "setup/tests/hive_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace brontel::testing {

namespace {

// Data goes as hexadecimal, so that any byte (a NUL of a multi-string, a tab) survives a line.
std::string ToHex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    // Each byte gives two digits, high half first: the byte 0x0A becomes "0a" and a NUL becomes
    // "00".
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

bool FromHex(const std::string& hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    unsigned value = 0;
    // Reads one pair at a time; a pair sscanf cannot read as hex makes the whole decoding fail.
    if (std::sscanf(hex.substr(at, 2).c_str(), "%2x", &value) != 1) return false;
    bytes.push_back(static_cast<char>(value));
  }
  return true;
}

}  // namespace

bool SaveHive(const platform::MemoryRegistryView& hive, const std::string& host_path) {
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  hive.ForEachValue(
      [&](const std::string& key, const std::string& name, const platform::RegistryValue& value) {
        out << key << '\t' << name << '\t' << static_cast<int>(value.type) << '\t'
            << ToHex(value.data) << '\n';
      });
  // Flushed before the stream is tested, so a failed write shows in the returned state.
  out.flush();
  return static_cast<bool>(out);
}

bool LoadHive(const std::string& host_path, platform::MemoryRegistryView& hive) {
  std::ifstream in(host_path, std::ios::binary);
  std::string line;
  // With no such file the stream fails at once, the loop never runs, and the load succeeds with
  // nothing set.
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key, name, type, hex;
    if (!std::getline(fields, key, '\t') || !std::getline(fields, name, '\t') ||
        !std::getline(fields, type, '\t')) {
      return false;
    }
    // The hex is the rest of the line; a value with empty data leaves it empty, which FromHex
    // turns into empty data.
    std::getline(fields, hex);
    platform::RegistryValue value;
    value.type = static_cast<platform::RegistryType>(std::atoi(type.c_str()));
    if (!FromHex(hex, value.data)) return false;
    hive.SetValue(key, name, std::move(value));
  }
  return true;
}

}  // namespace brontel::testing
