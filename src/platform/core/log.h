#pragma once
// One thread-safe line sink for every diagnostic the game and the engine write.
// Lines go to stderr and, once openLogFile() succeeded, to that file as well.
// Tests capture lines with LogCapture.
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Writes one line (no trailing newline needed). Safe from any thread.
void logLine(std::string_view line);

// Also append every later line to `path`. Returns false (and logs why) when it cannot be opened.
bool openLogFile(const std::string& path);
// Writes what is queued and closes the file. Returns why some line logged since the file was
// opened did not reach it (a full disk, a file that takes no writes), or "" when all did.
std::string closeLogFile();

// Whether lines also go to stderr (on by default; tests turn it off while they capture).
void setLogToStderr(bool on);
bool logToStderr();

// Collects every line logged while it lives (from any thread), in order.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view line) const;
  void clear();

  struct State;

 private:
  State* state_;
};

}  // namespace qm
