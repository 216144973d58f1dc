#pragma once
// A child process that reports to the test down a pipe, in records of a fixed size, until the
// test kills it: how the kill tests watch a writer they stop at a random moment. However the
// test leaves (a failed ASSERT included), the child is killed and reaped, so no writer goes on
// running into the next round or test.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>

namespace qm::test {

class ReportingChild {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs `body(fd)` in a child process, `fd` the pipe's writing end. The child leaves with
  // _exit: the test's exit handlers and the destructors of its copy of the test never run.
  template <class Body>
  explicit ReportingChild(Body&& body) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe for the child");
    pid_ = fork();
    if (pid_ < 0) {
      close(fds[0]);
      close(fds[1]);
      throw std::runtime_error("no child process");
    }
    if (pid_ == 0) {
      close(fds[0]);
      body(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~ReportingChild() {
    if (pid_ > 0) kill();
    close(fd_);
  }
  ReportingChild(const ReportingChild&) = delete;
  ReportingChild& operator=(const ReportingChild&) = delete;

  // Reads the next whole record, waiting until `deadline` (with none, for as long as the pipe
  // lasts); false at the deadline or once the pipe has ended.
  template <class Record>
  bool read(Record& record, std::optional<Clock::time_point> deadline = std::nullopt) {
    std::size_t filled = 0;
    for (;;) {
      int timeoutMs = -1;
      if (deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
        if (left.count() <= 0) return false;
        timeoutMs = static_cast<int>(left.count());
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) continue;
      ssize_t got = ::read(fd_, reinterpret_cast<char*>(&record) + filled, sizeof record - filled);
      if (got <= 0) return false;
      filled += static_cast<std::size_t>(got);
      if (filled == sizeof record) return true;
    }
  }

  // Kills the child and waits for its end: whether the kill ended it, rather than the child
  // leaving before. What it wrote before stays in the pipe to be read.
  bool kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, 0);
    pid_ = -1;
    return ended > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

}  // namespace qm::test
