#pragma once

namespace qm {

// Whom a picture read ahead is for: the scene on screen, or the one it is about to give way to
// (whose pictures are kept apart from this scene's, and kept until it comes).
enum class ReadAheadFor { ThisScene, NextScene };

}  // namespace qm
