// Fuzzes the command line: each input is the arguments after the program name, separated by NUL
// bytes. The parse must give either options or one error sentence, and options that came back
// must keep the ranges the header promises.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/command_line.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"quillmarsh"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 0) arguments.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);  // as main() gets it

  qm::CommandLineResult result =
      qm::parseCommandLine(static_cast<int>(arguments.size()), argv.data());
  check(result.options.has_value() == result.error.empty());
  if (!result.options) {
    check(result.error.back() != '\n');
    return 0;
  }
  const qm::CommandLine& line = *result.options;
  if (line.help) return 0;  // the rest of the line was never checked
  if (line.frames) check(*line.frames >= 1);
  check(std::isfinite(line.dt) && line.dt > 0 && line.dt <= 1);
  if (line.screen) {
    check(line.screen->x >= 1 && line.screen->x <= 16384);
    check(line.screen->y >= 1 && line.screen->y <= 16384);
  }
  for (const qm::ScreenshotRequest& shot : line.screenshots)
    check(!shot.path.empty() && shot.frame >= 0 && (!line.frames || shot.frame < *line.frames));
  return 0;
}
