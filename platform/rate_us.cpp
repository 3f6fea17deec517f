// The rate-us button: its language label and its store link.
// Depends on the engine's UI and the review links.
#include "platform/rate_us.h"

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "framework/grown_up_gate.h"
#include "platform/store_review.h"

ENGINE_REGISTER_COMPONENT(RateUs)

void RateUs::describe(engine::TypeBuilder<RateUs>& t) {
  t.method("Rate", &RateUs::Rate);
}

void RateUs::start() {
  engine::Engine& e = engine::Engine::get();
  const bool chinese = e.systemLanguage().find("Chinese") != std::string::npos;
  const char* hidden = chinese ? "lang/en" : "lang/zh";
  if (engine::Object* label = object()->findPath(hidden))
    label->setActive(false);
  else
    engine::logWarningOnce(fmt::format("RateUs on {}: no child {}",
                                       engine::logQuoted(object()->path()),
                                       engine::logQuoted(hidden)));
  auto* button = object()->getComponent<engine::Button>();
  if (!button) {
    engine::logErrorOnce(fmt::format("RateUs on {}: no Button; it cannot be tapped",
                                     engine::logQuoted(object()->path())));
    return;
  }
  button->addListener([self = engine::Ref<RateUs>(this)] {
    if (RateUs* r = self.get()) r->Rate();
  });
}

void RateUs::Rate() {
  // The store is outside the app: only a grown-up goes there.
  GrownUpGate::Ask("the app's reviews in the store", [] {
    engine::Engine& e = engine::Engine::get();
    e.openLink(store::reviewLinkFor(e.platform()));
  });
}
