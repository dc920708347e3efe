// Lets the compiler check the arguments of a printf-style function against
// its format, as it checks those of printf itself.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ENEMY_PRINTF_FORMAT(formatIndex, firstArg)                                                 \
  __attribute__((format(printf, formatIndex, firstArg)))
#else
#define ENEMY_PRINTF_FORMAT(formatIndex, firstArg)
#endif

#if defined(_MSC_VER)
#include <sal.h>
#define ENEMY_PRINTF_STRING _Printf_format_string_
#else
#define ENEMY_PRINTF_STRING
#endif
