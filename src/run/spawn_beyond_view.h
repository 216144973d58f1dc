#pragma once
// Things spawned ahead of the runner come in from beyond the view's right edge: on wide screens
// the view reaches further ahead than the spawn distances, and a copy made inside it would pop
// into sight. The view is the world camera's ("Main Camera").
namespace qm {

class GameObject;

// `x`, or further right if a copy of `original` made at `x` would show any part of itself
// inside the view.
float spawnBeyondView(float x, const GameObject& original);

}  // namespace qm
