// A program that runs until its input ends. Tests copy it under the game's name to have a process
// to look for; it says "ready" once it runs, so that no test has to wait by the clock.
#include <cstdio>

int main() {
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
