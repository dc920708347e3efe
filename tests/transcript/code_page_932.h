// Converts between the dialogue's code page 932 bytes and UTF-8. A byte that
// does not convert is shown as a hex escape such as "<81>", so a dialogue cut
// inside a character still prints as readable text.
#pragma once

#include <string>

std::string ToCodePage932(const std::string& utf8);
std::string FromCodePage932(const std::string& bytes);
