// The thunderclap of scene 03: strike, rest, strike again.
// Depends on the engine core and the armature module.
#include "games/03/daleiyanchi_3.h"

#include "engine/log.h"
#include "engine/object.h"

// Alternates one play of "hd" with a rest. strike starts the clip and zeroes time; once the clip
// has ended, update adds up frame times and strikes again when they exceed waittime. Both work
// through me, which awake fills in if the scene left it empty.
ENGINE_REGISTER_COMPONENT(DaleiYanChi_3)

void DaleiYanChi_3::describe(engine::TypeBuilder<DaleiYanChi_3>& t) {
  t.field("waittime", &DaleiYanChi_3::waittime)
      .field("time", &DaleiYanChi_3::time)
      .field("me", &DaleiYanChi_3::me);
}

void DaleiYanChi_3::awake() {
  if (!me) me.reset(getComponent<engine::Armature>());
  if (!me)
    engine::logError("DaleiYanChi_3 on {}: no Armature beside it; the thunder stays still",
                     engine::logQuoted(object()->path()));
}

void DaleiYanChi_3::onEnable() {
  strike();
}

void DaleiYanChi_3::update() {
  engine::Armature* a = me.get();
  // Without an armature nothing is counted either, so time stays as it was.
  if (!a || a->isPlaying()) return;
  time += deltaTime();
  if (time > waittime) strike();
}

void DaleiYanChi_3::strike() {
  if (engine::Armature* a = me.get()) a->play("hd", 1);
  time = 0;
}
