// Small helpers the title, the menu and the bars share: reaching the run's
// services by their class name (the rating prompt and the privacy page live
// in another layer), the title music, and the store-link settings.
// Depends on the engine core, the settings store and the audio service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui.h"

// The first live, active component that offers the operation `method` by
// name, on an object named `objectName` when one is given, searching the
// kept objects first; or null. The rating prompt and the privacy page are
// services of another layer: the title reaches them by what they do.
engine::Component* findServiceWith(std::string_view method, std::string_view objectName = {});
// Whether a kept object of that name exists (a service made earlier in the run).
bool keptObjectNamed(std::string_view name);

// A kept copy of the template at `templatePath` named `name`, or null (the
// template's fault is logged once by the resources or the scene loader).
engine::Object* makeKeptService(const char* templatePath, const char* name);
// The sixty game scenes "01" to "60" in menu-slot order: the catalogue the
// title screen hands to the menu (its scene file lists the same names).
std::vector<std::string> gameCatalogue();
// For a run started straight in a scene after the title: the title's sound
// service (when the assets have its template) and its catalogue, so the
// menu has its buttons. What the run has already is left as it is.
void startWithoutTitle();

// The title and menu music: "Audio/Start/bgm" on the main source in mode
// always, so music already running goes on. Also the way to keep it looping
// while the title or the menu is shown: call it whenever the main source
// has fallen silent. Returns false without an audio service.
bool playMenuMusic();
// The main source is not playing anything.
bool musicHasStopped();

// Makes `button` call `action` on `owner` while `owner` lives; a tap after
// the owner is gone does nothing.
template <typename T>
void listen(engine::Button& button, T* owner, void (T::*action)()) {
  button.addListener([ref = engine::Ref<T>(owner), action] {
    if (T* o = ref.get()) (o->*action)();
  });
}

// The value stored under `key`, or `fallback` when it is unset or empty.
std::string storeSetting(const char* key, const char* fallback);
