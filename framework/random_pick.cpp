// Random picks from a list, on the engine's seeded RNG.
// Depends on the engine context.
#include "framework/random_pick.h"

#include "engine/engine.h"

int randomPick(int count, int last) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  if (last < 0 || last >= count) return engine::Engine::get().randomInt(0, count);
  // Draw among the others and step over `last`: uniform over count - 1 entries.
  int i = engine::Engine::get().randomInt(0, count - 1);
  return i >= last ? i + 1 : i;
}
