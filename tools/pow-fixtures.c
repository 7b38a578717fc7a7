/* The C library's pow() for the known-answer tests of the MT19937 variates
 * (tests/testthat/helper-variates.R): R's `^` is no stand-in for it (R
 * squares by a multiplication, and may use other routes elsewhere).
 *
 *   cc -o /tmp/pow-fixtures tools/pow-fixtures.c -lm
 *   /tmp/pow-fixtures < inputs > table
 *
 * Reads lines "x y" of doubles in C99 hexadecimal notation (R's
 * sprintf("%a", x)) and writes "x y pow(x, y)" in the same notation. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  char xs[64], ys[64];
  while (scanf("%63s %63s", xs, ys) == 2) {
    const double x = strtod(xs, NULL), y = strtod(ys, NULL);
    printf("%a %a %a\n", x, y, pow(x, y));
  }
  return 0;
}
