/* A reference for the refused-reply benchmark: the lines of one refusal in
 * enemy_registry (the type menu, the prompt, the notice and the clear),
 * printed as often as the first argument says with the C library's printf,
 * one call per line as the dialogue makes them. Built with the programs'
 * -fexec-charset=CP932, so the bytes are the same. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const long count = argc > 1 ? atol(argv[1]) : 1000000;
  for (long i = 0; i < count; ++i) {
    printf("#====================================#\n");
    printf("# %2d体目の敵はどのタイプにしますか？ #\n", 1);
    printf("#====================================#\n");
    printf("%d.人型\n", 1);
    printf("%d.鳥型\n", 2);
    printf("0.終了\n");
    printf("タイプを入力してください > ");
    printf("\n");
    printf("%s", "*** ちげーよ！ ***\n\n");
    printf("*** 何かキーを入力してください ***\n");
    printf("\f");
  }
  return 0;
}
