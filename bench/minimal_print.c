/* The floor for memory: a minimal C program that prints a dialogue's text.
 * It copies standard input (a file holding enemy_registry's output) to
 * standard output through the C library's stdio, and nothing else. */
#include <stdio.h>

int main(void) {
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, stdin)) != 0) {
    if (fwrite(chunk, 1, got, stdout) != got) {
      return 1;
    }
  }
  return 0;
}
