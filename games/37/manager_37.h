// Scene 37, the cakes: a picnic of cakes on the grass; a tap on any cake
// turns it into the next picture of one sequence shared by all the cakes,
// in a puff of smoke. Depends on the engine's UI images, the controller
// base and the bursts.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "framework/take_event.h"

// The cakes are the scene's GetClick receivers, each an Image. One index
// runs through `dangaos` for all of them: whichever cake is tapped shows the
// picture after the one shown by the tap before. Every tap is answered at
// once; there is no busy time.
class Manager_37 : public TakeEvent {
  ENGINE_COMPONENT(Manager_37, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> dangaos;  // the cake pictures (scene)
  int index = 0;                                         // the picture shown last

  // The puff's scale: a cloud about as big as a cake.
  static constexpr float kPuffScale = 2.5f;

  static void describe(engine::TypeBuilder<Manager_37>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  // Stops the main source; says once when there are no cake pictures.
  void start() override;
};
