// The argument and environment arrays that the exec functions take.
#pragma once

#include <string>
#include <vector>

// Pointers to each of `strings`, then a null pointer. The strings must
// outlive the array and stay unchanged.
inline std::vector<char*> ExecArguments(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& string : strings) {
    pointers.push_back(string.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}
