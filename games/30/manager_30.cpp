// Scene 30, the fruit tree: dealing a set of one kind, the drop, the walk
// and the tree's shake. Depends on the controller base, the game state's
// bursts, the audio service, scene copies, armatures and tweens.
#include "games/30/manager_30.h"

#include <string>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"

using engine::Object;

// Runs a tree whose fruits are reused from set to set. Each fruit enters itself in the
// controller's guozis on waking, and start then deals the first kind through SetNew. A tap goes
// from SetClick to the fruit's SetDown, which hides the fruit and sends a copy through two chained
// tweens, the drop and then the walk. The end of the walk destroys the copy and raises number, and
// FatherUpdate deals again once number equals the count of fruits.
ENGINE_REGISTER_COMPONENT(Manager_30)
ENGINE_REGISTER_COMPONENT(Guozi_30)

namespace {

// The height of the root canvas rectangle above `o`, reference units.
float rootCanvasHeight(Object* o) {
  float h = 1920;
  // The climb goes on to the top, so the outermost root canvas wins; 1920 stands when there is
  // none.
  for (Object* p = o; p; p = p->parent())
    if (auto* canvas = p->getComponent<engine::Canvas>(); canvas && canvas->isRoot())
      h = p->size().y;
  return h;
}

}  // namespace

void Manager_30::describe(engine::TypeBuilder<Manager_30>& t) {
  t.field("sprites", &Manager_30::sprites)
      .field("tree1", &Manager_30::tree1)
      .field("tree2", &Manager_30::tree2)
      .field("tree", &Manager_30::tree);
}

void Manager_30::start() {
  lastrange = 100;
  if (sprites.empty())
    engine::logError("Manager_30 on {}: sprites lists no fruit, so the tree stays bare",
                     engine::logQuoted(object()->path()));
  SetNew();
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

void Manager_30::SetNew() {
  // One kind only: it comes again rather than waiting for another.
  range = randomPick(static_cast<int>(sprites.size()), lastrange);
  if (range < 0) return;
  for (auto& g : guozis)
    if (Guozi_30* fruit = g.get()) fruit->SetBack(range + 1);
  lastrange = range;
}

void Manager_30::SetClick(Object* click) {
  auto* fruit = click->getComponent<Guozi_30>();
  if (!fruit) return;
  fruit->SetDown();
  // Read before treetime moves on, so a tap during a shake prolongs the shaking picture without
  // starting a second rotation. Taps at 10.0 and 10.4 rotate the tree once, and tree1 shows until
  // 11.4.
  const bool still = now() >= treetime;
  treetime = now() + kShakeSeconds;
  if (still)
    if (engine::Image* t = tree.get())
      engine::shakeRotation(t->object(), kShakeSeconds, engine::Vec3{0, 0, 3}, 8);
}

void Manager_30::FatherUpdate() {
  // Without the empty check a tree with no fruits would match 0 == 0 and win on every frame.
  if (!guozis.empty() && number == static_cast<int>(guozis.size())) {
    Win();
    SetNew();
    number = 0;
  }
  if (engine::Image* t = tree.get()) {
    const auto& picture = now() >= treetime ? tree2 : tree1;
    if (picture) t->sprite = picture;
  }
}

int Manager_30::HintStep() const {
  for (size_t i = 0; i < guozis.size(); ++i)
    if (const Guozi_30* g = guozis[i].get(); g && !g->isclick) return static_cast<int>(i);
  // One past the last index means that no fruit is left to point at.
  return static_cast<int>(guozis.size());
}

// --- Guozi_30 ---------------------------------------------------------------------

void Guozi_30::describe(engine::TypeBuilder<Guozi_30>&) {}

void Guozi_30::awake() {
  image = getComponent<engine::Image>();
  Object* parent = object()->parent();
  manager = parent ? parent->getComponent<Manager_30>() : nullptr;
  if (Manager_30* m = manager.get())
    m->guozis.push_back(engine::Ref<Guozi_30>(this));
  else
    engine::logError("Guozi_30 on {}: its parent has no Manager_30, so it never drops",
                     engine::logQuoted(object()->path()));
}

void Guozi_30::SetBack(int k) {
  name = std::to_string(k);
  // Since SetNew calls this in guozis order, the fruits end up reversed: a, b, c become c, b, a,
  // with the last registered at the very back.
  object()->setAsFirstSibling();
  number = k;
  if (engine::Image* picture = image.get()) {
    // Undoes the zero alpha that SetDown left.
    picture->color = engine::Color{1, 1, 1, 1};
    Manager_30* m = manager.get();
    if (m && k >= 1 && k <= static_cast<int>(m->sprites.size()) && m->sprites[k - 1]) {
      picture->sprite = m->sprites[k - 1];
      picture->setNativeSize();
    }
  }
  isclick = false;
}

void Guozi_30::SetDown() {
  if (isclick) return;
  Object* parent = object()->parent();
  GameManager::Main().Lizi(::Lizi::xiao, parent, object()->worldPosition(), 1);
  object()->setAsLastSibling();
  // Only the picture's alpha goes to zero; the object stays active because the falling copy is its
  // child.
  if (engine::Image* picture = image.get()) picture->color.a = 0;
  engine::Engine& e = engine::Engine::get();
  isclick = true;
  std::shared_ptr<engine::Template> made = e.resources().templ(kTemplate);
  Object* copy = made ? engine::instantiate(*made, object()) : nullptr;
  guozi = copy;
  anim = copy ? copy->getComponent<engine::Armature>() : nullptr;
  if (engine::Armature* a = anim.get()) a->play("zhang" + name, 1);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(
        e.resources().audio("Audio/30/" + name + "_" + std::to_string(e.randomInt(1, kCalls + 1))),
        0);
  // The tweens outlast this call, so their callbacks hold a Ref and check it instead of keeping a
  // bare pointer.
  engine::Ref<Guozi_30> self(this);
  auto walkedOff = [self] {
    Guozi_30* g = self.get();
    if (!g) return;
    if (Object* c = g->guozi.get()) c->destroy();
    if (Manager_30* m = g->manager.get()) ++m->number;
  };
  if (!copy) {
    walkedOff();  // nothing to watch walk away: it counts as gone
    return;
  }
  const float y = object()->anchoredPosition().y;
  // The copy moves in the fruit's own space, so subtracting y brings every fruit down to one
  // level. With a height of 1920 and y at 300, the target is -768 - 300 = -1068.
  const float ground = rootCanvasHeight(object()) / -2.5f - y;
  engine::tweenLocalMove(copy, {-10, ground, 0}, kDropSeconds).onComplete([self, walkedOff] {
    Guozi_30* g = self.get();
    Object* c = g ? g->guozi.get() : nullptr;
    if (!c) return;
    if (engine::Armature* a = g->anim.get()) a->play("zou" + g->name, 0);
    const engine::Vec3 p = c->localPosition();
    engine::tweenLocalMove(c, {kWalkTo, p.y, 0}, kWalkSeconds)
        .setEase(engine::Ease::Linear)
        .onComplete(walkedOff);
  });
}
