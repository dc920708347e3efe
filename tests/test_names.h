// Names for the instances of parameterized tests, so that each test's name
// says which row of its table it ran.
#pragma once

#include <string>

#include <gtest/gtest.h>

// Names each test after its row's `name`, for any table whose rows have one:
//   INSTANTIATE_TEST_SUITE_P(Replies, ReadNumberTest, ::testing::ValuesIn(kRows), RowName());
struct RowName {
  template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// Names each test after the program it runs, "enemy_one" as "EnemyOne".
inline std::string ProgramName(const ::testing::TestParamInfo<const char*>& program) {
  std::string name;
  bool upper = true;
  for (const char* c = program.param; *c != '\0'; ++c) {
    if (*c == '_') {
      upper = true;
    } else {
      name += upper ? static_cast<char>(*c - 'a' + 'A') : *c;
      upper = false;
    }
  }
  return name;
}
