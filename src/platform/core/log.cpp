#include "platform/core/log.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/background_work.h"

namespace qm {

struct LogCapture::State {
  std::vector<std::string> lines;
};

namespace {

// Writing a line to stderr costs a frame far more than the line is worth: when a pipe or a
// terminal reads it, the write wakes the reader, and on these machines a wake-up of another
// thread is 10 to 20 microseconds. So where threads exist, lines are queued and written by a
// thread of the sink's own that looks at the queue every kWritePeriod, and the thread that
// logs never wakes anybody. Lines reach stderr and the file in the order they were logged.
// What is queued is also written when the file is switched, when a queue is full, and at exit.
constexpr std::size_t kQueueBytes = 16 * 1024;
constexpr auto kWritePeriod = std::chrono::milliseconds(50);

struct Sink {
  // Guards the settings, the captures and the queues; held only for a copy into a queue.
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  std::vector<LogCapture::State*> captures;
  // Bytes not yet written, for stderr and for the file, and the ones being written. Reserved
  // once, so that queueing a line never allocates.
  std::string queuedErr, queuedFile, writingErr, writingFile;
  bool queueing = false;  // the writer thread runs

  // Held while queued bytes are written (lock order: `io`, then `mutex`), so that a drain by
  // the writer and one by a logging thread never interleave.
  std::mutex io;
  std::condition_variable wake;
  bool stopping = false;
  std::thread writer;

  // The first write to the file that failed since it was opened: its errno, or 0. Written and
  // read with `io` held.
  int fileError = 0;

  Sink() {
    for (std::string* queue : {&queuedErr, &queuedFile, &writingErr, &writingFile})
      queue->reserve(kQueueBytes);
  }
};

// Never destroyed: a line logged from another object's destructor at exit still finds the sink.
Sink& sink() {
  static Sink* instance = new Sink;
  return *instance;
}

// Returns the errno of a failed write, or 0.
int writeAll(std::FILE* to, const std::string& bytes) {
  if (!to || bytes.empty()) return 0;
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), to) == bytes.size();
  written = std::fflush(to) == 0 && written;
  return written ? 0 : (errno ? errno : EIO);
}

// Called with `io` held, after a write to the log file.
void noteFileWrite(Sink& s, int error) {
  if (error && !s.fileError) s.fileError = error;
}

// Writes everything queued so far, in order; with `nextFile`, the file is switched to it in the
// same step (what was queued goes to the file it was logged for, which is then closed). The last
// round, at exit, also turns queueing off, so that later lines are written at once.
void writeQueued(std::FILE* const* nextFile = nullptr, bool lastRound = false) {
  Sink& s = sink();
  std::lock_guard io(s.io);
  std::FILE* file = nullptr;
  {
    std::lock_guard lock(s.mutex);
    std::swap(s.queuedErr, s.writingErr);
    std::swap(s.queuedFile, s.writingFile);
    file = s.file;
    if (nextFile) s.file = *nextFile;
    if (lastRound) s.queueing = false;
  }
  writeAll(stderr, s.writingErr);
  noteFileWrite(s, writeAll(file, s.writingFile));
  s.writingErr.clear();
  s.writingFile.clear();
  if (nextFile && file && std::fclose(file) != 0) noteFileWrite(s, errno ? errno : EIO);
  // A new file starts with a clean record; closing keeps the old file's for its caller.
  if (nextFile && *nextFile) s.fileError = 0;
}

void runWriter() {
  Sink& s = sink();
  for (;;) {
    {
      std::unique_lock lock(s.mutex);
      s.wake.wait_for(lock, kWritePeriod, [&s] { return s.stopping; });
      if (s.stopping) return;
    }
    writeQueued();
  }
}

// At exit: the writer stops, what it left is written, and later lines are written at once.
void stopWriter() {
  Sink& s = sink();
  {
    std::lock_guard lock(s.mutex);
    if (!s.queueing) return;
    s.stopping = true;
  }
  s.wake.notify_one();
  s.writer.join();
  writeQueued(nullptr, true);
}

// A child made by fork() has no writer thread, and the sink's locks must not be left held by
// the parent's writer at the moment of the fork. The child writes its own lines at once; what
// the parent had queued is the parent's to write.
void beforeFork() {
  sink().io.lock();
  sink().mutex.lock();
}
void afterForkInParent() {
  sink().mutex.unlock();
  sink().io.unlock();
}
void afterForkInChild() {
  Sink& s = sink();
  s.queueing = false;
  s.queuedErr.clear();
  s.queuedFile.clear();
  s.mutex.unlock();
  s.io.unlock();
}

// Called with the sink's mutex held.
void startWriterLocked(Sink& s) {
  static bool started = false;
  if (started || !backgroundThreadsAvailable()) return;
  started = true;
  s.queueing = true;
  s.writer = std::thread(runWriter);
  pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);
  std::atexit(stopWriter);
}

// Whether the queues this line goes to have room for `bytes` more.
bool roomFor(const Sink& s, std::size_t bytes) {
  auto fits = [bytes](const std::string& queue) {
    return queue.size() + bytes <= queue.capacity();
  };
  return (!s.toStderr || fits(s.queuedErr)) && (!s.file || fits(s.queuedFile));
}

// Returns the errno of a failed write, or 0.
int writeLine(std::FILE* to, std::string_view line) {
  errno = 0;
  bool written = std::fwrite(line.data(), 1, line.size(), to) == line.size();
  written = std::fputc('\n', to) != EOF && written;
  written = std::fflush(to) == 0 && written;
  return written ? 0 : (errno ? errno : EIO);
}

}  // namespace

void logLine(std::string_view line) {
  Sink& s = sink();
  std::unique_lock lock(s.mutex);
  for (LogCapture::State* capture : s.captures) capture->lines.emplace_back(line);
  if (!s.toStderr && !s.file) return;
  startWriterLocked(s);
  const std::size_t bytes = line.size() + 1;
  if (s.queueing && !roomFor(s, bytes)) {
    lock.unlock();
    writeQueued();
    lock.lock();
  }
  if (s.queueing && roomFor(s, bytes)) {
    if (s.toStderr) s.queuedErr.append(line).push_back('\n');
    if (s.file) s.queuedFile.append(line).push_back('\n');
    return;
  }
  // No writer thread, or a line longer than a queue: written here, after what is queued.
  lock.unlock();
  std::lock_guard io(s.io);
  lock.lock();
  if (s.toStderr) writeLine(stderr, line);
  if (s.file) noteFileWrite(s, writeLine(s.file, line));
}

bool openLogFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    logLine("Cannot open log file " + path);
    return false;
  }
  writeQueued(&file);
  return true;
}

std::string closeLogFile() {
  std::FILE* none = nullptr;
  writeQueued(&none);
  Sink& s = sink();
  std::lock_guard io(s.io);
  std::string why = s.fileError ? std::strerror(s.fileError) : "";
  s.fileError = 0;
  return why;
}

void setLogToStderr(bool on) {
  // Lines queued before still go out: they were logged while it was on.
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

bool logToStderr() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  return s.toStderr;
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
