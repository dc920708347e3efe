// Built into each program's transcript test with that program's name.
#include "process.h"
#include "transcript.h"

std::vector<std::string> ProgramUnderTest() { return ProgramCommand(ENEMY_PROGRAM); }
