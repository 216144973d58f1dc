#pragma once
// Runs the real game binary headless through a scene with an input script, the way tools and CI
// watch a run, and reads back what it left: the --dump as JSON and the --log as text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace qm::test {

namespace detail {
// Writes the script in `dir`, runs `launch` + the common options headless with its outputs in
// `dir` (dump.json, game.log, out.txt), and reads the dump and the log back.
inline nlohmann::json runHeadless(const std::filesystem::path& dir, const std::string& launch,
                                  int seed, int frames, const std::string& script,
                                  std::string& log) {
  auto at = [&](const char* name) { return (dir / name).string(); };
  std::ofstream(at("input.txt")) << script;
  std::filesystem::remove(at("game.log"));
  std::string command = launch + " --headless --seed " + std::to_string(seed) + " --data-dir " +
                        at("data") + " --frames " + std::to_string(frames) + " --input " +
                        at("input.txt") + " --dump " + at("dump.json") + " --log " +
                        at("game.log") + " > " + at("out.txt") + " 2>&1";
  int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
  std::ifstream logFile(at("game.log"));
  log.assign(std::istreambuf_iterator<char>(logFile), {});
  std::ifstream dump(at("dump.json"));
  return nlohmann::json::parse(dump);
}
}  // namespace detail

// Writes the script and the outputs in `dir` (input.txt, dump.json, game.log, out.txt).
inline nlohmann::json runScriptedGame(const std::filesystem::path& dir, const std::string& scene,
                                      int seed, int frames, const std::string& script,
                                      std::string& log) {
  return detail::runHeadless(dir, std::string(QM_BINARY) + " --scene " + scene, seed, frames,
                             script, log);
}

// The same for a whole session from the first scene (the splash), the way a player launches the
// game: `environment` goes before the command ("QM_ADS_OFF=1"), and the progress store in
// dir/data is kept between launches.
inline nlohmann::json runScriptedSession(const std::filesystem::path& dir,
                                         const std::string& environment, int seed, int frames,
                                         const std::string& script, std::string& log) {
  return detail::runHeadless(dir, environment + " " + std::string(QM_BINARY), seed, frames, script,
                             log);
}

}  // namespace qm::test
