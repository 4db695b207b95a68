// The value a store_worker writes beside its generation: long enough that a save takes a while, and different
// for every writer and generation, so that a file holding parts of two saves is caught.
#pragma once

#include <string>

namespace eng::test {

inline std::string payload(const std::string& writer, int generation) {
  const std::string line = writer + " generation " + std::to_string(generation) + "; ";
  std::string out;
  while (out.size() < 64 * 1024) out += line;
  return out;
}

}  // namespace eng::test
