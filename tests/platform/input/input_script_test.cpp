/*
 * Checks the text scripts that drive input, in two halves. The parsing half turns a text or a file
 * into events sorted by frame, or into one error that names the source and the line. The playback
 * half goes through Player, which opens a frame on a real Input, feeds it the script's events for
 * that frame and then lets the test read the edges, touches and position a game would read. Player
 * keeps its Input, its script and its quit flag from frame to frame, so what a test reads depends
 * on the frames it played before.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

using Kind = ScriptEventKind;

// Parses under the name in.txt, so failures that playback reports later carry that name too. A
// parse error is recorded as a test failure with its text but does not stop the caller.
InputScript parseOk(std::string_view text) {
  InputScriptResult result = parseInputScript(text, "in.txt");
  EXPECT_TRUE(result.script) << result.error;
  // An empty script is returned after a failed parse, since dereferencing the empty optional would
  // be undefined behaviour. A caller that indexes events must therefore check the count first.
  return result.script ? *result.script : InputScript{};
}

// The text mixes the spacing the parser has to accept: tabs between fields, leading blanks, a CRLF
// ending, a trailing comment, blanks after an object name and a last line with no newline.
TEST(InputScript, ParsesEveryEventWithCommentsAndBlankLines) {
  const InputScript script = parseOk(
      "# a comment line\n"
      "\n"
      "120 key_down Space   # trailing comment\n"
      "121\tkey_up\tEscape\r\n"
      "  130 mouse_down 960 540\n"
      "131 mouse_up 960.5 -2\n"
      "132 mouse_move 1e3 0\n"
      "140 touch_begin 1 10 20\n"
      "141 touch_move 1 11 21\n"
      "142 touch_stationary 1 11 21\n"
      "143 touch_end 1 12 22\n"
      "144 touch_cancel 2 0 0\n"
      "150 tap Play Button  \n"
      "160 tap_if_shown PlayBtn\n"
      "900 quit");
  ASSERT_EQ(script.events.size(), 13u);
  const std::vector<Kind> kinds = {
      Kind::KeyDown,   Kind::KeyUp,       Kind::MouseDown, Kind::MouseUp,
      Kind::MouseMove, Kind::TouchBegin,  Kind::TouchMove, Kind::TouchStationary,
      Kind::TouchEnd,  Kind::TouchCancel, Kind::Tap,       Kind::TapIfShown,
      Kind::Quit};
  const std::vector<int> lines = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(script.events[i].kind, kinds[i]) << i;
    EXPECT_EQ(script.events[i].line, lines[i]) << i;
  }
  EXPECT_EQ(script.events[0].frame, 120);
  EXPECT_EQ(script.events[0].key, Key::Space);
  EXPECT_EQ(script.events[1].key, Key::Escape);
  EXPECT_EQ(script.events[2].position, glm::vec2(960, 540));
  EXPECT_EQ(script.events[3].position, glm::vec2(960.5f, -2));
  // 1e3 is read as 1000: coordinates may have an exponent, a fraction or, as in the event before,
  // a minus sign.
  EXPECT_EQ(script.events[4].position, glm::vec2(1000, 0));
  EXPECT_EQ(script.events[8].finger, 1);
  EXPECT_EQ(script.events[8].position, glm::vec2(12, 22));
  EXPECT_EQ(script.events[9].finger, 2);
  EXPECT_EQ(script.events[10].target, "Play Button");  // names may hold spaces
  EXPECT_EQ(script.events[11].target, "PlayBtn");
  EXPECT_EQ(script.events[12].frame, 900);
}

TEST(InputScript, SortsByFrameKeepingFileOrderWithinAFrame) {
  const InputScript script = parseOk(
      "5 key_down E\n"
      "2 key_down T\n"
      "5 key_up E\n"
      "0 quit\n"
      "2 key_up T\n");
  std::vector<int> lines;
  for (const ScriptEvent& event : script.events) lines.push_back(event.line);
  EXPECT_EQ(lines, (std::vector<int>{4, 2, 5, 1, 3}));
}

// A script without events is valid, not an error: parseOk would record a failure if no script came
// back.
TEST(InputScript, EmptyAndCommentOnlyTextsHoldNoEvents) {
  EXPECT_TRUE(parseOk("").events.empty());
  EXPECT_TRUE(parseOk("\n\n# nothing\n   \n").events.empty());
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"10 jump", "in.txt:1: unknown event 'jump'"},
      {"# ok\n\n10 key_down Space\nabc quit", "in.txt:4: bad frame number 'abc'"},
      {"1.5 quit", "in.txt:1: bad frame number '1.5'"},
      {"0 quit\n-3 quit", "in.txt:2: negative frame -3 (frames count from 0)"},
      {"10", "in.txt:1: missing event after frame 10"},
      {"10 # only a comment after it", "in.txt:1: missing event after frame 10"},
      {"10 key_down",
       "in.txt:1: missing argument: key_down needs a key (Space, E, T, P, Escape, Up, Down, "
       "Left, Right or Enter)"},
      {"10 key_up space",
       "in.txt:1: unknown key 'space' (Space, E, T, P, Escape, Up, Down, Left, Right or Enter)"},
      {"10 key_down Space E", "in.txt:1: extra argument 'E' after key_down"},
      {"10 pad_down",
       "in.txt:1: missing argument: pad_down needs a pad button (a, b, x, y, "
       "start, back, dpad_up, ...)"},
      {"10 pad_up A", "in.txt:1: unknown pad button 'A' (a, b, x, y, start, back, dpad_up, ...)"},
      {"10 pad_down a b", "in.txt:1: extra argument 'b' after pad_down"},
      {"10 pad_removed now", "in.txt:1: extra argument 'now' after pad_removed"},
      {"10 mouse_down 5", "in.txt:1: missing argument: mouse_down needs X Y"},
      {"10 mouse_move x 5", "in.txt:1: bad number 'x' for X of mouse_move"},
      {"10 mouse_up 5 5px", "in.txt:1: bad number '5px' for Y of mouse_up"},
      {"10 mouse_up 5 inf", "in.txt:1: bad number 'inf' for Y of mouse_up"},
      {"10 mouse_up 1 2 3", "in.txt:1: extra argument '3' after mouse_up"},
      {"10 touch_begin 1 2", "in.txt:1: missing argument: touch_begin needs ID X Y"},
      {"10 touch_end one 2 3", "in.txt:1: bad number 'one' for the finger ID of touch_end"},
      {"10 touch_move 1.5 2 3", "in.txt:1: bad number '1.5' for the finger ID of touch_move"},
      {"10 touch_cancel 1 2 3 4", "in.txt:1: extra argument '4' after touch_cancel"},
      {"10 tap", "in.txt:1: missing argument: tap needs an object name"},
      {"10 tap   # no name", "in.txt:1: missing argument: tap needs an object name"},
      {"10 tap_if_shown", "in.txt:1: missing argument: tap_if_shown needs an object name"},
      {"10 quit now", "in.txt:1: extra argument 'now' after quit"},
      {"10 focus_lost 1", "in.txt:1: extra argument '1' after focus_lost"},
      {"10 Background", "in.txt:1: unknown event 'Background'"},
      {"1 quit\r\n2 quit\r\n3 Quit\r\n", "in.txt:3: unknown event 'Quit'"},
  };
  for (const Case& c : cases) {
    InputScriptResult result = parseInputScript(c.text, "in.txt");
    // One bad line withholds the whole script, valid lines before it included, so a caller cannot
    // play half of it.
    EXPECT_FALSE(result.script) << c.text;
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

TEST(InputScript, LoadsFromAFileAndNamesItInErrors) {
  const test::TempFolder dir("input-script");
  const std::string good = (dir / "good.txt").string();
  const std::string bad = (dir / "bad.txt").string();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(good) << "3 tap PlayBtn\n1 quit\n";
  std::ofstream(bad) << "3 tap PlayBtn\n1 quit 2\n";

  InputScriptResult loaded = loadInputScript(good);
  ASSERT_TRUE(loaded.script) << loaded.error;
  ASSERT_EQ(loaded.script->events.size(), 2u);
  // The quit stands second in the file but first here, as frame 1 comes before frame 3.
  EXPECT_EQ(loaded.script->events[0].kind, Kind::Quit);

  EXPECT_EQ(loadInputScript(bad).error, bad + ":2: extra argument '2' after quit");

  const std::string missing = (dir / "missing.txt").string();
  // The reason in brackets is the system's own error text, so a missing path and a directory read
  // differently.
  EXPECT_EQ(loadInputScript(missing).error,
            missing + ": cannot read the file (No such file or directory)");
  EXPECT_FALSE(loadInputScript(missing).script);
  EXPECT_EQ(loadInputScript(dir.string()).error,
            dir.string() + ": cannot read the file (Is a directory)");
}

TEST(InputScript, AFileLargerThanTheLimitOrEndlessIsRefusedUnread) {
  const test::TempFolder dir("input-limit");
  const std::string atLimit = (dir / "at_limit.txt").string();
  const std::string pastLimit = (dir / "past_limit.txt").string();
  {
    // Comment lines up to the limit exactly: a script of that size is still read.
    std::string line(1023, '#');
    // With its newline a line is 1024 bytes, and the limit of 16777216 is 16384 such lines, so the
    // loop stops exactly on the limit.
    line += '\n';
    // The enclosing block ends the stream's life, so the buffered tail is in the file before its
    // size is measured and it is copied.
    std::ofstream out(atLimit, std::ios::binary);
    for (std::size_t written = 0; written < kMaxInputScriptBytes; written += line.size())
      out << line;
  }
  ASSERT_EQ(std::filesystem::file_size(atLimit), kMaxInputScriptBytes);
  EXPECT_TRUE(loadInputScript(atLimit).script);
  std::filesystem::copy_file(atLimit, pastLimit);
  // One more byte takes the copy past the limit. Append mode keeps the copied content, which the
  // default mode would truncate.
  std::ofstream(pastLimit, std::ios::app) << "\n";

  const std::string tooLarge = ": more than 16777216 bytes, the most an input script may hold";
  // /dev/zero never comes to an end, so a loader that first read the whole file and then compared
  // its size would hang here.
  for (const std::string& path : {pastLimit, std::string("/dev/zero")}) {
    InputScriptResult loaded = loadInputScript(path);
    EXPECT_FALSE(loaded.script) << path;
    EXPECT_EQ(loaded.error, path + tooLarge);
  }
}

// Runs frames first..last, checking a condition after each frame's feed.
struct Player {
  explicit Player(std::string_view text) : scripted(parseOk(text)) {}

  // beginFrame has to come first: it clears the last frame's edges, so after feed it would wipe
  // the presses and releases just fed.
  void frame(long long number) {
    input.beginFrame();
    scripted.feed(number, input, resolve, quit);
  }

  Input input;
  ScriptedInput scripted;
  // Plays the part of the scene's lookup from object name to screen position. PlayBtn is the one
  // known name; another gives nullopt, the case where a tap has nothing to hit.
  TapResolver resolve = [](const std::string& name) -> std::optional<glm::vec2> {
    if (name == "PlayBtn") return glm::vec2(960, 300);
    return std::nullopt;
  };
  // Handed to feed, which raises it on a quit event; Player itself never lowers it again.
  bool quit = false;
};

TEST(ScriptedInput, FeedsEachFrameItsOwnEdges) {
  Player player(
      "1 mouse_down 10 10\n"
      "1 key_down Space\n"
      "3 mouse_up 12 10\n"
      "3 key_up Space\n"
      "4 mouse_down 1 1\n"
      "4 mouse_up 2 2\n");
  struct Expect {
    bool down, held, up, space, spaceDown, spaceUp;
  };
  // The frames without events matter too: frame 2 shows that held outlasts the down edge, frame 5
  // that a click begun and ended in frame 4 leaves nothing behind. In frame 4 held is true
  // although the release was already fed, so code that polls held does not miss the click.
  const std::vector<Expect> frames = {
      {false, false, false, false, false, false},  // 0
      {true, true, false, true, true, false},      // 1
      {false, true, false, true, false, false},    // 2
      {false, false, true, false, false, true},    // 3
      {true, true, true, false, false, false},     // 4: press and release in one frame
      {false, false, false, false, false, false},  // 5
  };
  for (std::size_t f = 0; f < frames.size(); ++f) {
    player.frame(static_cast<long long>(f));
    const Input& in = player.input;
    const Expect& e = frames[f];
    EXPECT_EQ(in.getMouseButtonDown(0), e.down) << "frame " << f;
    EXPECT_EQ(in.getMouseButton(0), e.held) << "frame " << f;
    EXPECT_EQ(in.getMouseButtonUp(0), e.up) << "frame " << f;
    EXPECT_EQ(in.getKey(Key::Space), e.space) << "frame " << f;
    EXPECT_EQ(in.getKeyDown(Key::Space), e.spaceDown) << "frame " << f;
    EXPECT_EQ(in.getKeyUp(Key::Space), e.spaceUp) << "frame " << f;
  }
  // Frame 5 moved nothing, so the position is still that of the last mouse_up.
  EXPECT_EQ(player.input.mousePosition(), glm::vec2(2, 2));
  EXPECT_TRUE(player.scripted.finished());
  EXPECT_FALSE(player.quit);
}

// The two spellings name one button, so the dpup of frame 1 meets a button that dpad_up already
// holds. pad_removed then gives an up edge to A and DpadUp, which are held, but not to Start,
// which was let go in frame 2.
TEST(ScriptedInput, DrivesPadButtonsAndAnUnplugLetsGoOfThem) {
  Player player(
      "0 pad_down a\n"
      "0 pad_down dpad_up\n"  // the long spelling of SDL's dpup
      "1 pad_down dpup\n"
      "1 pad_down start\n"
      "2 pad_up start\n"
      "3 pad_removed\n");
  player.frame(0);
  EXPECT_TRUE(player.input.getPadButtonDown(PadButton::A));
  EXPECT_TRUE(player.input.getPadButtonDown(PadButton::DpadUp));
  player.frame(1);
  EXPECT_FALSE(player.input.getPadButtonDown(PadButton::DpadUp));  // already held
  EXPECT_TRUE(player.input.getPadButtonDown(PadButton::Start));
  player.frame(2);
  EXPECT_TRUE(player.input.getPadButtonUp(PadButton::Start));
  EXPECT_TRUE(player.input.getPadButton(PadButton::A));
  player.frame(3);
  EXPECT_TRUE(player.input.getPadButtonUp(PadButton::A));
  EXPECT_TRUE(player.input.getPadButtonUp(PadButton::DpadUp));
  EXPECT_FALSE(player.input.getPadButtonUp(PadButton::Start));
  // Held state would carry over into this frame without events, so reading it here shows that the
  // unplug ended the hold and did not just raise an edge.
  player.frame(4);
  for (PadButton b : {PadButton::A, PadButton::DpadUp, PadButton::Start})
    EXPECT_FALSE(player.input.getPadButton(b));
}

TEST(ScriptedInput, DrivesTouchPhases) {
  using P = TouchPhase;
  Player player(
      "0 touch_begin 1 100 100\n"
      "2 touch_move 1 110 100\n"
      "2 touch_begin 2 500 500\n"
      "3 touch_stationary 1 110 100\n"
      "3 touch_end 2 505 500\n"
      "4 touch_cancel 1 110 100\n"
      "4 touch_move 9 0 0\n");  // unknown finger: ignored
  // A finger needs no line in each frame: finger 1 has none in frame 1 and reads Stationary. An
  // ended or canceled touch is listed in the frame of its end and then gone, so frame 4 holds
  // finger 1 alone and frame 5 nothing.
  const std::vector<std::vector<P>> frames = {
      {P::Began},                 // 0
      {P::Stationary},            // 1
      {P::Moved, P::Began},       // 2
      {P::Stationary, P::Ended},  // 3
      {P::Canceled},              // 4
      {},                         // 5
  };
  for (std::size_t f = 0; f < frames.size(); ++f) {
    player.frame(static_cast<long long>(f));
    std::vector<P> phases;
    for (const Touch& touch : player.input.touches()) phases.push_back(touch.phase);
    EXPECT_EQ(phases, frames[f]) << "frame " << f;
  }
}

// One tap line becomes two mouse events: a press at the resolved position in its own frame and a
// release in the next.
TEST(ScriptedInput, TapPressesAtTheObjectAndReleasesNextFrame) {
  Player player(
      "2 tap PlayBtn\n"
      "3 tap PlayBtn\n");
  player.frame(0);
  player.frame(1);
  EXPECT_FALSE(player.input.getMouseButtonDown(0));

  player.frame(2);
  EXPECT_TRUE(player.input.getMouseButtonDown(0));
  EXPECT_FALSE(player.input.getMouseButtonUp(0));
  EXPECT_EQ(player.input.mousePosition(), glm::vec2(960, 300));
  EXPECT_FALSE(player.scripted.finished());

  // The release of the first tap comes before the second tap's press.
  player.frame(3);
  // With the press fed first, the button would still be held and give no down edge, and the
  // release after it would let go of the button, losing the second tap.
  EXPECT_TRUE(player.input.getMouseButtonUp(0));
  EXPECT_TRUE(player.input.getMouseButtonDown(0));

  player.frame(4);
  EXPECT_TRUE(player.input.getMouseButtonUp(0));
  EXPECT_FALSE(player.input.getMouseButtonDown(0));
  EXPECT_EQ(player.input.mousePosition(), glm::vec2(960, 300));
  // The script is finished once the last release is fed, here one frame after the frame of its
  // last line.
  EXPECT_TRUE(player.scripted.finished());

  player.frame(5);
  EXPECT_FALSE(player.input.getMouseButtonUp(0));
}

TEST(ScriptedInput, FeedingAFrameAgainNeitherRepeatsNorReleasesEarly) {
  Player player("2 tap PlayBtn\n");
  player.frame(2);
  // This second call comes without a beginFrame and with the same number. The release the tap
  // still owes waits for a later frame number, not for the next call.
  player.scripted.feed(2, player.input, player.resolve, player.quit);
  EXPECT_TRUE(player.input.getMouseButton(0));
  EXPECT_FALSE(player.input.getMouseButtonUp(0));
  player.frame(3);
  EXPECT_TRUE(player.input.getMouseButtonUp(0));
}

TEST(ScriptedInput, AnUnresolvedTapFailsTheScriptAtItsLineAndFeedsNothingMore) {
  Player player(
      "# a tap on a name that nothing carries\n"
      "1 tap Nowhere\n"
      "1 key_down Space\n"
      "2 tap PlayBtn\n");
  player.frame(0);
  EXPECT_EQ(player.scripted.failure(), "");
  player.frame(1);
  EXPECT_EQ(player.scripted.failure(), "in.txt:2: tap: no object named Nowhere on screen");
  EXPECT_FALSE(player.input.getKeyDown(Key::Space));
  player.frame(2);
  EXPECT_FALSE(player.input.getMouseButton(0));
  EXPECT_FALSE(player.input.getMouseButtonUp(0));
}

// An unresolved name is nothing to do here, where a plain tap would fail the script. After the
// miss in frame 1, the hit in frame 2 gives the usual press and next-frame release.
TEST(ScriptedInput, ATapIfShownOnNothingDoesNothingAndTheScriptGoesOn) {
  Player player(
      "1 tap_if_shown Nowhere\n"
      "2 tap_if_shown PlayBtn\n");
  player.frame(1);
  EXPECT_EQ(player.scripted.failure(), "");
  EXPECT_FALSE(player.input.getMouseButton(0));
  player.frame(2);
  EXPECT_TRUE(player.input.getMouseButtonDown(0));
  EXPECT_EQ(player.input.mousePosition(), glm::vec2(960, 300));
  player.frame(3);
  EXPECT_TRUE(player.input.getMouseButtonUp(0));
  EXPECT_TRUE(player.scripted.finished());
}

TEST(ScriptedInput, QuitIsRaisedInItsFrame) {
  Player player("3 quit\n");
  // The earlier frames are read too, as frame 3 alone would also pass if quit were raised too
  // soon.
  for (long long f = 0; f < 3; ++f) {
    player.frame(f);
    EXPECT_FALSE(player.quit) << f;
  }
  player.frame(3);
  EXPECT_TRUE(player.quit);
}

TEST(ScriptedInput, TellsTheAppWhenThePlayerLeavesAndComesBackInTheirFrames) {
  Player player(
      "2 focus_lost\n"
      "2 background\n"
      "4 foreground\n"
      "5 focus_gained\n"
      "5 key_down P\n");
  std::vector<std::pair<long long, AppEvent>> told;
  // Declared outside the loop so that the sink can capture it by reference and store each event
  // with the frame being fed. A loop variable of the same name would shadow it and leave the sink
  // recording 0.
  long long now = 0;
  player.scripted.setAppEventSink([&](AppEvent event) { told.emplace_back(now, event); });
  for (now = 0; now < 6; ++now) player.frame(now);
  const std::vector<std::pair<long long, AppEvent>> expected = {{2, AppEvent::FocusLost},
                                                                {2, AppEvent::Background},
                                                                {4, AppEvent::Foreground},
                                                                {5, AppEvent::FocusGained}};
  EXPECT_EQ(told, expected);
  // App events do not swallow ordinary input: the key on the line after focus_gained arrives in
  // the same frame.
  EXPECT_TRUE(player.input.getKeyDown(Key::P));

  // With no one to tell, the events are dropped and nothing else changes.
  Player alone("1 background\n");
  alone.frame(0);
  alone.frame(1);
  EXPECT_FALSE(alone.quit);
}

// The jump from frame 0 to 5 passes over frame 1. Delivered late, its key_down would make E read
// as held in frame 5.
TEST(ScriptedInput, EventsOfSkippedFramesAreDropped) {
  Player player(
      "1 key_down E\n"
      "5 key_down T\n");
  player.frame(0);
  player.frame(5);
  EXPECT_FALSE(player.input.getKey(Key::E));
  EXPECT_TRUE(player.input.getKeyDown(Key::T));
}

}  // namespace
}  // namespace qm
