// The roadcrew program: parses the command line and runs the game.

#include <cstdio>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  roadcrew::ParseResult parsed = roadcrew::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (!parsed.message.empty() && parsed.message.back() != '\n') {
      std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
    }
    return parsed.exitCode;
  }
  roadcrew::GameApp app(*parsed.options);
  return app.Run();
}
