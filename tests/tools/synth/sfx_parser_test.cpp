// The sound description format: notes, the step sequencer's timing, loops, and messages that
// point at the bad line.
#include "sfx_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "synth.h"

namespace qm::synth {
namespace {

TEST(SfxParser, NoteNamesGiveEqualTemperedPitches) {
  // A4 is the reference, and each semitone multiplies by 2^(1/12): C4 lies nine below, so 440 *
  // 2^(-9/12) = 261.626.
  EXPECT_DOUBLE_EQ(noteFrequency("A4"), 440.0);
  EXPECT_NEAR(noteFrequency("C4"), 261.626, 0.001);
  EXPECT_DOUBLE_EQ(noteFrequency("Bb2"), noteFrequency("A#2"));
  EXPECT_DOUBLE_EQ(noteFrequency("A5"), 880.0);
  // A malformed name yields 0.0 instead of throwing, so a caller has to test for zero.
  for (const char* notNote : {"H4", "A", "A#", "4", "Ax", "C10", "a4"}) {
    EXPECT_EQ(noteFrequency(notNote), 0.0) << notNote;
  }
}

TEST(SfxParser, TrackStepsPlaceNotesAndHolds) {
  Program p = parseSfx("t.sfx",
                       "tempo 120 steps=4\n"  // one step = 0.125 s
                       "instrument lead wave=square r=0.01\n"
                       "pattern a C4 - . E4\n"
                       "track lead @a*2 G4\n");
  // The pattern fills four steps, the dot being a silent one, so E4 falls on step 3 (0.375 s). Two
  // copies give four voices over eight steps, and G4 follows at 8 * 0.125 = 1.0 s.
  ASSERT_EQ(p.voices.size(), 5u);
  EXPECT_DOUBLE_EQ(p.voices[0].start, 0.0);
  EXPECT_DOUBLE_EQ(p.voices[0].hold, 0.25);  // C4 held for two steps
  EXPECT_DOUBLE_EQ(p.voices[1].start, 0.375);
  EXPECT_DOUBLE_EQ(p.voices[1].freq, noteFrequency("E4"));
  EXPECT_DOUBLE_EQ(p.voices[2].start, 0.5);  // the second copy of the pattern
  EXPECT_DOUBLE_EQ(p.voices[4].start, 1.0);
  EXPECT_DOUBLE_EQ(p.voices[4].freq, noteFrequency("G4"));
}

TEST(SfxParser, BadLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"tone freq=440\ntone fre=440\n", "bad.sfx:2: unknown key 'fre'"},
      {"\n\nplay 1\n", "bad.sfx:3: unknown command 'play'"},
      {"tone freq=abc\n", "bad.sfx:1: 'abc' is not a number for key 'freq'"},
      {"tempo 100\ninstrument i\ntrack i - C4\n", "bad.sfx:3: '-' must follow a note or 'x'"},
      {"tempo 100\ninstrument i\ntrack i @nope\n", "bad.sfx:3: unknown pattern 'nope'"},
      {"instrument i\ntrack i C4\n", "bad.sfx:2: 'track' needs a 'tempo' line before it"},
      {"# nothing but a comment\n", "bad.sfx:2: no sounds"},
      {"tone wave=pulse\n", "bad.sfx:1: unknown wave 'pulse'"},
  };
  for (const Case& c : cases) {
    try {
      parseSfx("bad.sfx", c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SfxError& e) {
      // Matches only the start of the message, so the parser may add detail after it.
      EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
    }
  }
}

TEST(SfxRender, ALoopWrapsTailsToItsStart) {
  // A note that starts near the end of a one-second loop must be heard at its start.
  Program p = parseSfx("loop.sfx",
                       "length 1\nloop\npeak off\n"
                       "tone wave=sine freq=440 at=0.9 dur=0.3 a=0 d=0 s=1 r=0 amp=0.5\n");
  std::vector<float> samples = render(p);
  ASSERT_EQ(samples.size(), 44100u);
  float early = 0;
  // The note runs from 0.9 s to 1.2 s, so its last 0.2 s wraps onto samples 0 to 8819; the first
  // 4410 lie within that tail.
  for (int i = 0; i < 4410; ++i) early = std::max(early, std::abs(samples[i]));
  EXPECT_NEAR(early, 0.5f, 0.01f);
  float quiet = 0;
  // This window ends before the note starts at sample 39690 and begins well after the wrapped
  // tail, so it must be exactly silent.
  for (int i = 22050; i < 39000; ++i) quiet = std::max(quiet, std::abs(samples[i]));
  EXPECT_EQ(quiet, 0.0f);
}

TEST(SfxRender, PeakScalesTheLoudestSample) {
  Program p = parseSfx("p.sfx", "peak 0.5\ntone wave=square freq=100 dur=0.2 amp=0.1\n");
  std::vector<float> samples = render(p);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // The tone is written at amp 0.1, so reaching 0.5 shows that peak raises quiet sounds too.
  EXPECT_NEAR(peak, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace qm::synth
