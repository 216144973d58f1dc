/*
 * Turns the text into a Program in one pass from top to bottom. The first word of a line picks a
 * command, which changes a setting of the mix, stores a named instrument or pattern, or appends
 * voices. The tempo, instruments and patterns are looked up when a later line uses them, so they
 * must come first. A track becomes one ordinary voice per sounding step, which leaves notes and
 * tempo out of the Program. The first error throws and ends the parse.
 */
#include "sfx_parser.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace qm::synth {

namespace {

struct Instrument {
  Voice voice;
  double gate = 1;           // share of a note's steps that are held before the release
  double bendSemitones = 0;  // pitch change over each note's hold
  double cursorSteps = 0;    // where the next `track` line of this instrument continues
};

// One step of a pattern: a note to start (with its length in steps) or a rest.
struct Step {
  double freq = 0;  // 0 = rest; < 0 = a hit at the instrument's own pitch
  // A '-' adds one here and leaves its own slot with length 0, so "C4 - -" gives lengths 3, 0, 0.
  int length = 1;
};

// Good for one run, because `run` moves the Program out at the end. Words are views into the
// caller's text, which must stay alive until then; names kept in the maps are copied into strings.
class Parser {
 public:
  Parser(std::string_view source, std::string_view text) : text_(text) {
    program_.source = std::string(source);
  }

  Program run() {
    std::size_t begin = 0;
    // With <=, an empty text and the empty piece after a final newline still count as a line; the
    // loop ends because `begin` then moves to size + 1.
    while (begin <= text_.size()) {
      std::size_t end = text_.find('\n', begin);
      if (end == std::string_view::npos) end = text_.size();
      ++line_;
      parseLine(text_.substr(begin, end - begin));
      begin = end + 1;
    }
    if (program_.voices.empty()) fail("no sounds: add a 'tone' or a 'track' line");
    return std::move(program_);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw SfxError(program_.source + ":" + std::to_string(line_) + ": " + message);
  }

  // Any run of whitespace separates words, including the carriage return of Windows line ends. The
  // casts matter because std::isspace is undefined for negative char values.
  static std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      std::size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
  }

  double number(std::string_view word, std::string_view what) const {
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so '12ms' fails instead of reading as 12. from_chars also
    // accepts 'inf' and 'nan', which isfinite turns away.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
      fail("'" + std::string(word) + "' is not a number for " + std::string(what));
    }
    return value;
  }

  double nonNegative(std::string_view word, std::string_view what) const {
    double value = number(word, what);
    if (value < 0) fail(std::string(what) + " must not be negative");
    return value;
  }

  // A pitch is hertz or a note name.
  double pitch(std::string_view word, std::string_view what) const {
    // A result of 0 means the word is not a note, so '440' goes on to be read as hertz.
    if (double note = noteFrequency(word); note > 0) return note;
    return nonNegative(word, what);
  }

  void parseLine(std::string_view line) {
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) return;
    std::string_view command = words[0];
    std::vector<std::string_view> args(words.begin() + 1, words.end());
    if (command == "rate") {
      program_.sampleRate = static_cast<int>(single(args, "rate"));
      if (program_.sampleRate < 8000 || program_.sampleRate > 96000) {
        fail("rate must be between 8000 and 96000");
      }
    } else if (command == "gain") {
      program_.gain = single(args, "gain");
    } else if (command == "peak") {
      // 'off' is stored as 0, the value that makes `render` skip the peak scaling.
      program_.peak = (args.size() == 1 && args[0] == "off") ? 0 : single(args, "peak");
    } else if (command == "length") {
      program_.length = single(args, "length");
    } else if (command == "loop") {
      if (!args.empty()) fail("'loop' takes no values");
      program_.loop = true;
    } else if (command == "echo") {
      if (args.size() != 2) fail("'echo' needs a delay and a feedback: echo 0.12 0.3");
      program_.echoDelay = nonNegative(args[0], "the echo delay");
      program_.echoFeedback = nonNegative(args[1], "the echo feedback");
      // At 1 or more the echo would never die away, and the renderer divides by the logarithm of
      // this value, which is 0 at 1.
      if (program_.echoFeedback >= 1) fail("the echo feedback must be below 1");
    } else if (command == "tone") {
      Voice voice;
      // Without an instrument, 'gate' and 'bend' are reported as unknown keys.
      applyKeys(args, voice, nullptr);
      program_.voices.push_back(voice);
    } else if (command == "instrument") {
      if (args.empty()) fail("'instrument' needs a name");
      Instrument instrument;
      std::vector<std::string_view> keys(args.begin() + 1, args.end());
      applyKeys(keys, instrument.voice, &instrument);
      // Defining a name again replaces the whole instrument, its cursor included, so its next
      // track starts at step 0. Voices already added keep the old sound.
      instruments_[std::string(args[0])] = instrument;
    } else if (command == "tempo") {
      parseTempo(args);
    } else if (command == "pattern") {
      if (args.size() < 2) fail("'pattern' needs a name and at least one step");
      std::vector<std::string_view> tokens(args.begin() + 1, args.end());
      // Stored fully expanded, so later changes to a pattern it refers to do not reach it. The
      // right side runs before the name is stored, so a pattern cannot contain itself; it can only
      // pull in an earlier definition of the same name.
      patterns_[std::string(args[0])] = expand(tokens);
    } else if (command == "track") {
      parseTrack(args);
    } else {
      fail("unknown command '" + std::string(command) +
           "' (expected rate, gain, peak, length, loop, echo, tone, instrument, tempo, pattern "
           "or track)");
    }
  }

  double single(const std::vector<std::string_view>& args, std::string_view what) const {
    if (args.size() != 1) fail("'" + std::string(what) + "' takes exactly one value");
    return nonNegative(args[0], what);
  }

  void parseTempo(const std::vector<std::string_view>& args) {
    if (args.empty() || args.size() > 2) fail("'tempo' needs beats per minute: tempo 120 steps=4");
    double bpm = nonNegative(args[0], "the tempo");
    if (bpm <= 0) fail("the tempo must be above 0");
    double stepsPerBeat = 4;
    if (args.size() == 2) {
      if (!args[1].starts_with("steps=")) fail("expected steps=N after the tempo");
      stepsPerBeat = nonNegative(args[1].substr(6), "steps");
      if (stepsPerBeat < 1) fail("steps must be at least 1");
    }
    // For 120 beats per minute and 4 steps per beat this is 60 / 120 / 4 = 0.125 s.
    stepSeconds_ = 60.0 / bpm / stepsPerBeat;
  }

  void applyKeys(const std::vector<std::string_view>& keys, Voice& voice,
                 Instrument* instrument) const {
    for (std::string_view token : keys) {
      std::size_t eq = token.find('=');
      if (eq == std::string_view::npos || eq == 0 || eq + 1 == token.size()) {
        fail("expected key=value, found '" + std::string(token) + "'");
      }
      applyKey(token.substr(0, eq), token.substr(eq + 1), voice, instrument);
    }
  }

  // Writes one setting and leaves the rest as they were, so a repeated key takes its last value.
  // `instrument` is null for a 'tone'.
  void applyKey(std::string_view key, std::string_view value, Voice& voice,
                Instrument* instrument) const {
    std::string what = "key '" + std::string(key) + "'";
    if (key == "wave") {
      static const std::map<std::string_view, Wave> waves = {{"sine", Wave::sine},
                                                             {"square", Wave::square},
                                                             {"triangle", Wave::triangle},
                                                             {"saw", Wave::saw},
                                                             {"noise", Wave::noise}};
      auto found = waves.find(value);
      if (found == waves.end()) {
        fail("unknown wave '" + std::string(value) + "' (sine, square, triangle, saw, noise)");
      }
      voice.wave = found->second;
    } else if (key == "sweep") {
      if (value == "exp") {
        voice.sweep = Sweep::exponential;
      } else if (value == "lin") {
        voice.sweep = Sweep::linear;
      } else {
        fail("sweep is 'exp' or 'lin', not '" + std::string(value) + "'");
      }
    } else if (key == "at") {
      voice.start = nonNegative(value, what);
    } else if (key == "dur") {
      voice.hold = nonNegative(value, what);
    } else if (key == "freq") {
      voice.freq = pitch(value, what);
    } else if (key == "to") {
      voice.freqEnd = pitch(value, what);
    } else if (key == "amp") {
      voice.amp = nonNegative(value, what);
    } else if (key == "a") {
      voice.attack = nonNegative(value, what);
    } else if (key == "d") {
      voice.decay = nonNegative(value, what);
    } else if (key == "s") {
      voice.sustain = nonNegative(value, what);
    } else if (key == "r") {
      voice.release = nonNegative(value, what);
    } else if (key == "duty") {
      voice.duty = nonNegative(value, what);
      if (voice.duty <= 0 || voice.duty >= 1) fail("duty must be between 0 and 1");
    } else if (key == "lp") {
      voice.lowpass = nonNegative(value, what);
    } else if (key == "lpto") {
      voice.lowpassEnd = nonNegative(value, what);
    } else if (key == "hp") {
      voice.highpass = nonNegative(value, what);
    } else if (key == "vib") {
      std::size_t colon = value.find(':');
      if (colon == std::string_view::npos) fail("vib is rate:depth, for example vib=6:0.3");
      voice.vibratoRate = nonNegative(value.substr(0, colon), "the vibrato rate");
      voice.vibratoDepth = nonNegative(value.substr(colon + 1), "the vibrato depth");
    } else if (key == "seed") {
      // The lowest bit is forced on because the noise generator would stay at 0 forever from a
      // seed of 0. So seed=4 and seed=5 both give 5.
      voice.seed = static_cast<uint32_t>(nonNegative(value, what)) | 1u;
    } else if (instrument && key == "gate") {
      instrument->gate = nonNegative(value, what);
    } else if (instrument && key == "bend") {
      // Read with plain `number`, since a bend may go down: -12 ends an octave lower.
      instrument->bendSemitones = number(value, what);
    } else {
      fail("unknown key '" + std::string(key) +
           "' (wave, at, dur, freq, to, sweep, amp, a, d, s, r, duty, lp, lpto, hp, vib, seed" +
           (instrument ? ", gate, bend)" : ")"));
    }
  }

  // Turns tokens into steps: notes and 'x' start a one-step sound, '-' lengthens the sound
  // before it, '.' rests, '@NAME' or '@NAME*N' inserts a pattern (N times).
  std::vector<Step> expand(const std::vector<std::string_view>& tokens) const {
    std::vector<Step> steps;
    for (std::string_view token : tokens) {
      if (token == "-") {
        // The sound being held is the last slot that is not itself a hold.
        auto held = steps.rbegin();
        while (held != steps.rend() && held->length == 0) ++held;
        // A rest has length 1, so the search stops on it and 'C4 . -' fails. A pattern is expanded
        // on its own, so it cannot begin with '-' to extend the sound before it.
        if (held == steps.rend() || held->freq == 0) fail("'-' must follow a note or 'x'");
        ++held->length;
        // A hold still takes its slot, so the timeline stays one slot per token.
        steps.push_back(Step{0, 0});
      } else if (token == ".") {
        steps.push_back(Step{0, 1});
      } else if (token == "x") {
        steps.push_back(Step{-1, 1});
      } else if (token.starts_with("@")) {
        // The copied steps join the same list, so a '-' after '@NAME' can lengthen the pattern's
        // last sound, in this copy alone.
        insertPattern(token.substr(1), steps);
      } else if (double freq = noteFrequency(token); freq > 0) {
        steps.push_back(Step{freq, 1});
      } else {
        fail("'" + std::string(token) +
             "' is not a note (C4, F#3, Bb2), 'x', '-', '.' or @pattern");
      }
    }
    return steps;
  }

  void insertPattern(std::string_view ref, std::vector<Step>& steps) const {
    int times = 1;
    if (std::size_t star = ref.find('*'); star != std::string_view::npos) {
      times = static_cast<int>(nonNegative(ref.substr(star + 1), "the repeat count"));
      ref = ref.substr(0, star);
    }
    auto found = patterns_.find(std::string(ref));
    if (found == patterns_.end()) fail("unknown pattern '" + std::string(ref) + "'");
    for (int i = 0; i < times; ++i) {
      steps.insert(steps.end(), found->second.begin(), found->second.end());
    }
  }

  void parseTrack(const std::vector<std::string_view>& args) {
    if (args.size() < 2) fail("'track' needs an instrument and at least one step");
    // The step length is 0 until a tempo line is read, which would put all notes at one time.
    if (stepSeconds_ <= 0) fail("'track' needs a 'tempo' line before it");
    auto found = instruments_.find(std::string(args[0]));
    if (found == instruments_.end()) fail("unknown instrument '" + std::string(args[0]) + "'");
    // A reference, because the moved cursor has to outlast this line: the instrument's next track
    // goes on where this one stops, while other instruments run in parallel from their own
    // cursors.
    Instrument& instrument = found->second;
    std::vector<std::string_view> tokens(args.begin() + 1, args.end());
    std::vector<Step> steps = expand(tokens);
    // Rests and holds only advance time; a note already knows how many slots it is held.
    for (const Step& step : steps) {
      // The cursor counts steps, turned into seconds with the tempo in force now. At 0.125 s a
      // step, 'C4 - . x' starts the note at 0 and the hit at 0.375 s.
      double at = instrument.cursorSteps * stepSeconds_;
      instrument.cursorSteps += 1;
      if (step.freq == 0) continue;
      Voice voice = instrument.voice;
      // Adds to the instrument's own 'at', which thus shifts its whole line.
      voice.start += at;
      if (step.freq > 0) {
        voice.freq = step.freq;
        // The instrument's 'dur' does not count for a note. Two slots of 0.125 s with gate 0.8
        // hold for 0.2 s, and the release comes after that.
        voice.hold = step.length * stepSeconds_ * instrument.gate;
        // The bend replaces any 'to' of the instrument, and 0 means no sweep. A bend of 12 takes
        // 440 Hz to 880.
        voice.freqEnd = instrument.bendSemitones != 0
                            ? step.freq * std::pow(2.0, instrument.bendSemitones / 12.0)
                            : 0;
      } else if (step.length > 1) {
        // A hit lengthened by '-' fills its slots like a note, while a single 'x' keeps the
        // instrument's 'dur'. Its pitch and 'to' stay as the instrument set them.
        voice.hold = step.length * stepSeconds_ * instrument.gate;
      }
      // Every note gets its own noise, so a drum line does not repeat one identical hit.
      voice.seed = voice.seed * 2654435761u + static_cast<uint32_t>(program_.voices.size()) * 2u;
      voice.seed |= 1u;
      program_.voices.push_back(voice);
    }
  }

  std::string_view text_;
  int line_ = 0;
  Program program_;
  double stepSeconds_ = 0;
  std::map<std::string, Instrument> instruments_;
  std::map<std::string, std::vector<Step>> patterns_;
};

}  // namespace

double noteFrequency(std::string_view name) {
  if (name.size() < 2) return 0;
  // Semitones above C, because octave numbers change at C and not at A.
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return 0;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    // Gives -1 for Cb, which the sum below turns into the B of the octave beneath: Cb4 is 5 * 12 -
    // 1 = 59, the same as B3.
    --semitone;
    ++i;
  }
  int octave = 0;
  std::string_view digits = name.substr(i);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), octave);
  // Leftover characters make it no note at all, so the caller can try the word as something else.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
  if (octave < -1 || octave > 9) return 0;
  // MIDI numbering: A4 is (4 + 1) * 12 + 9 = 69, the 440 Hz reference. Bb2 is 36 + 10 = 46, so 440
  // * 2^(-23/12), about 116.5 Hz.
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Program parseSfx(std::string_view sourceName, std::string_view text) {
  return Parser(sourceName, text).run();
}

}  // namespace qm::synth
