// Authority files written byte by byte, as the tests of the cookie lookup
// need them.
#pragma once

#include <cstdint>
#include <string>

// An authority file entry: family, address, display number, protocol name
// and secret, each but the family with its length, all big-endian.
inline std::string AuthorityEntry(uint16_t family, const std::string& address, const std::string& number,
                                  const std::string& name, const std::string& data) {
  const auto counted = [](const std::string& bytes) {
    return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
  };
  return std::string{static_cast<char>(family >> 8), static_cast<char>(family & 0xFF)} + counted(address) +
         counted(number) + counted(name) + counted(data);
}
