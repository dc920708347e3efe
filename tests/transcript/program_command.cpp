#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "built_programs.h"
#include "process.h"

namespace {

// Where `built` is to be started from: where the build made it or, with
// ENEMY_PROGRAM_DIR set, under the same name in that folder, such as an
// unpacked package's.
std::string ProgramPath(const BuiltProgram& built) {
  const char* folder = std::getenv("ENEMY_PROGRAM_DIR");
  if (folder == nullptr || *folder == '\0') {
    return built.path;
  }
  const std::string path = built.path;
  return std::string(folder) + "/" + path.substr(path.find_last_of('/') + 1);
}

}  // namespace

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
      command.push_back(ProgramPath(built));
      return command;
    }
  }
  throw std::invalid_argument("no such program: " + program);
}
