#include <cstdlib>
#include <sstream>

#include "process.h"

std::vector<std::string> ProgramCommand(const std::string& builtPath) {
  std::vector<std::string> command;
  if (const char* launcher = std::getenv("ENEMY_PROGRAM_LAUNCHER")) {
    std::istringstream words(launcher);
    for (std::string word; words >> word;) {
      command.push_back(word);
    }
  }
  command.push_back(builtPath);
  return command;
}
