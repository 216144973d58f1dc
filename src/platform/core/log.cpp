#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace qm {

struct LogCapture::State {
  std::vector<std::string> lines;
};

namespace {

struct Sink {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  std::vector<LogCapture::State*> captures;
};

Sink& sink() {
  static Sink instance;
  return instance;
}

}  // namespace

void logLine(std::string_view line) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
  for (LogCapture::State* capture : s.captures) capture->lines.emplace_back(line);
}

bool openLogFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    logLine("Cannot open log file " + path);
    return false;
  }
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = file;
  return true;
}

void closeLogFile() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void setLogToStderr(bool on) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

LogCapture::LogCapture() : state_(new State) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(state_);
}

LogCapture::~LogCapture() {
  Sink& s = sink();
  {
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, state_);
  }
  delete state_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(sink().mutex);
  return state_->lines;
}

bool LogCapture::contains(std::string_view line) const {
  std::lock_guard lock(sink().mutex);
  return std::find(state_->lines.begin(), state_->lines.end(), line) != state_->lines.end();
}

void LogCapture::clear() {
  std::lock_guard lock(sink().mutex);
  state_->lines.clear();
}

}  // namespace qm
