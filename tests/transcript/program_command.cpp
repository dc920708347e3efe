#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "built_programs.h"
#include "process.h"

std::vector<std::string> ProgramCommand(const std::string& program) {
  std::vector<std::string> command;
  if (const char* launcher = std::getenv("ENEMY_PROGRAM_LAUNCHER")) {
    std::istringstream words(launcher);
    for (std::string word; words >> word;) {
      command.push_back(word);
    }
  }
  for (const BuiltProgram& built : kBuiltPrograms) {
    if (program == built.name) {
      command.emplace_back(built.path);
      return command;
    }
  }
  throw std::invalid_argument("no such program: " + program);
}
