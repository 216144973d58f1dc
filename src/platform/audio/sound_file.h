#pragma once
// How long a sound file plays, read from its header without decoding it: WAV (RIFF, any sample
// format with a byte rate) and Ogg Vorbis (the last page's sample position over the rate).
#include <string>

namespace qm {

// Seconds of sound in the file at `path`. Throws FieldError with the path and the reason when the
// file cannot be read or is neither format.
double soundFileLength(const std::string& path);

}  // namespace qm
