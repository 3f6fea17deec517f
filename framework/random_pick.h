// Random picks from a list, shared by every game that deals pictures or
// chooses a next piece: a uniform index, optionally never the last one, and
// taking an entry out of a pool. Depends on the engine's seeded RNG only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// A uniform index into a list of `count` entries, or -1 when it is empty.
// With `last` a valid index and at least two entries the result is never
// `last`; with one entry it is 0 all the same. One draw, never a retry loop,
// so a short list can neither hang nor crash it. Draws come from
// Engine::get().randomInt, so a seeded run repeats.
int randomPick(int count, int last = -1);

// The index of a uniformly drawn entry of `list`, or -1 when it is empty.
template <typename T>
int randomPick(const std::vector<T>& list, int last = -1) {
  return randomPick(static_cast<int>(list.size()), last);
}

// Removes a uniformly drawn entry from `pool` and returns it, with its index
// in `index` (-1 and a default value when the pool is empty).
template <typename T>
T takeRandom(std::vector<T>& pool, int& index) {
  index = randomPick(pool);
  if (index < 0) return T{};
  T picked = std::move(pool[static_cast<std::size_t>(index)]);
  pool.erase(pool.begin() + index);
  return picked;
}
