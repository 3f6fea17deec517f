// Particles: the ParticleSystem component (rate and burst emission from a
// point, circle or cone; gravity; size and colour over life) and the service
// stepping every system in Phase::Animation with the engine's seeded RNG.
// Depends on component, draw_list, texture and the engine.
#pragma once

//   auto* fx = star->addComponent<ParticleSystem>();
//   fx->burstTimes = {0};  fx->burstCounts = {40};  fx->emissionRate = 0;
//   fx->shape = ParticleShape::Circle;  fx->gravity = {0, -900};
//   fx->stopAction = ParticleStopAction::Destroy;  // gone once the last one fades

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {

class Engine;
class ParticleService;

// Where particles start and which way they head.
enum class ParticleShape {
  Point,   // at the origin, within `angle` degrees around `direction`
  Circle,  // anywhere in a disc of `radius`, heading straight out from its centre
  Cone,    // across a base of width 2·radius, within `angle` around `direction`
};
enum class ParticleSpace {
  Local,  // particles move with the object (and its scale and turn)
  World,  // particles stay where they were born when the object moves
};
// What happens to the object once the system has finished playing.
enum class ParticleStopAction { None, Destroy, Disable };

}  // namespace engine

ENGINE_ENUM(engine::ParticleShape, "point", "circle", "cone")
ENGINE_ENUM(engine::ParticleSpace, "local", "world")
ENGINE_ENUM(engine::ParticleStopAction, "none", "destroy", "disable")

namespace engine {

struct Particle {
  Vec2 position;  // in the simulation space
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;      // side of its square at birth
  float rotation = 0;  // degrees
};

class ParticleSystem : public Component, public Drawable {
  ENGINE_COMPONENT(ParticleSystem, Component)
 public:
  // Ranges are (min, max); each particle draws its own value.
  float duration = 1;    // seconds of one emission cycle
  bool looping = false;  // emit for ever, cycle after cycle
  bool playOnAwake = true;
  Vec2 startLifetime{1, 1};
  Vec2 startSpeed{200, 200};  // units per second
  Vec2 startSize{40, 40};
  Vec2 startRotation{0, 0};   // degrees
  float angularVelocity = 0;  // degrees per second
  Color startColor;
  Vec2 gravity{0, 0};       // world units per second squared
  float emissionRate = 10;  // particles per second through the cycle
  // Bursts: burstCounts[i] particles at burstTimes[i] seconds into each cycle.
  std::vector<float> burstTimes;
  std::vector<int> burstCounts;
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0;
  float angle = 30;                  // spread in degrees (360: all round)
  float direction = 90;              // degrees, 0 = right, 90 = up
  Vec2 sizeOverLife{1, 1};           // size multipliers at birth and at death
  std::vector<Color> colorOverLife;  // tints spread evenly over life; empty: none
  std::shared_ptr<Sprite> sprite;    // none: a soft round dot
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  ParticleStopAction stopAction = ParticleStopAction::None;

  static void describe(TypeBuilder<ParticleSystem>& t);

  // Starts a cycle from its beginning, unless already emitting.
  void play();
  // Ends the emission; live particles play out.
  void stop();
  // Removes every live particle at once.
  void clear();
  // Spawns `count` particles now, outside the emission schedule.
  void emit(int count);
  // True until the emission is over and the last particle has died.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step: ageing, motion, emission, then the stop action
  // once the system has finished. Called by the particle service.
  void advance(float dt);
  // All live particles as one batch of quads at the context's depth (the
  // renderer gives a world object its z, a canvas its own), oldest first.
  void draw(DrawContext& ctx) override;

 protected:
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void spawn(float age, const Mat4& world);
  void emitSpan(float from, float to, float ageAtFrom, bool lastSpan, const Mat4& world);
  Color tintAt(float life01) const;

  std::vector<Particle> particles_;
  std::vector<bool> burstDone_;
  float cycleTime_ = 0;
  float rateCarry_ = 0;  // fraction of a particle owed to the next step
  Vec2 simGravity_;      // gravity in the simulation space, this step
  bool emitting_ = false;
  bool running_ = false;  // played or emitted since the last finish
  bool started_ = false;
  ParticleService* service_ = nullptr;  // set while enabled; outlives the world
};

// Per engine: the frame step of every enabled particle system and the
// shared soft dot picture.
class ParticleService {
 public:
  explicit ParticleService(Engine& engine);
  ParticleService(const ParticleService&) = delete;
  ParticleService& operator=(const ParticleService&) = delete;

  Engine& engine() { return engine_; }
  // A white disc fading to transparent at its rim, made once.
  const std::shared_ptr<Texture>& dot();

  void add(ParticleSystem* p) { live_.push_back(p); }
  void remove(ParticleSystem* p);
  void step(float dt);

 private:
  Engine& engine_;
  std::shared_ptr<Texture> dot_;
  std::vector<ParticleSystem*> live_;
};

}  // namespace engine
