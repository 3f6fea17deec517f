// The particle system: emission schedule, simulation and drawing, and the
// service that steps every system. Depends on particles.h, engine (RNG,
// world) and log.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startRotation", &ParticleSystem::startRotation)
      .field("angularVelocity", &ParticleSystem::angularVelocity)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravity", &ParticleSystem::gravity)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstTimes", &ParticleSystem::burstTimes)
      .field("burstCounts", &ParticleSystem::burstCounts)
      .field("shape", &ParticleSystem::shape)
      .field("radius", &ParticleSystem::radius)
      .field("angle", &ParticleSystem::angle)
      .field("direction", &ParticleSystem::direction)
      .field("sizeOverLife", &ParticleSystem::sizeOverLife)
      .field("colorOverLife", &ParticleSystem::colorOverLife)
      .field("sprite", &ParticleSystem::sprite)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("stopAction", &ParticleSystem::stopAction)
      .method("play", &ParticleSystem::play)
      .method("stop", &ParticleSystem::stop)
      .method("clear", &ParticleSystem::clear);
}

// --- the service ---------------------------------------------------------------

ParticleService::ParticleService(Engine& engine) : engine_(engine) {
  engine.world().addSystem(Phase::Animation, [this](float dt) { step(dt); });
}

void ParticleService::remove(ParticleSystem* p) {
  std::erase(live_, p);
}

void ParticleService::step(float dt) {
  // A stop action destroys or disables objects mid-walk: walk a snapshot.
  std::vector<Ref<ParticleSystem>> snapshot(live_.begin(), live_.end());
  for (auto& ref : snapshot)
    if (ParticleSystem* p = ref.get(); p && p->isActiveAndEnabled()) p->advance(dt);
}

const std::shared_ptr<Texture>& ParticleService::dot() {
  if (dot_) return dot_;
  constexpr int kSize = 64;
  dot_ = std::make_shared<Texture>(kSize, kSize);
  dot_->setPath("particle dot");
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // Solid to half the radius, then a smooth fade to nothing at the rim.
      float u = std::clamp((1 - r) / 0.5f, 0.f, 1.f);
      float a = u * u * (3 - 2 * u);
      dot_->setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  dot_->apply();
  return dot_;
}

// --- the component -----------------------------------------------------------------

void ParticleSystem::start() {
  started_ = true;
  if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
  service_ = &Engine::get().service<ParticleService>();
  service_->add(this);
  // An effect switched off by its stop action plays again when switched on.
  if (started_ && playOnAwake && !isPlaying()) play();
}

void ParticleSystem::onDisable() {
  if (service_) service_->remove(this);
}

void ParticleSystem::play() {
  if (emitting_) return;
  emitting_ = true;
  running_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  burstDone_.assign(burstTimes.size(), false);
}

void ParticleSystem::stop() {
  emitting_ = false;
}

void ParticleSystem::clear() {
  particles_.clear();
}

void ParticleSystem::emit(int count) {
  const Mat4 world = object()->worldMatrix();
  for (int i = 0; i < count; ++i) spawn(0, world);
  if (!particles_.empty()) running_ = true;
}

namespace {
float pick(Engine& e, Vec2 range) {
  return e.randomFloat(std::min(range.x, range.y), std::max(range.x, range.y));
}
Vec2 heading(float degrees) {
  return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}
}  // namespace

// A new particle that was born `age` seconds before the end of this step;
// it is moved on by that much so that births between frames spread out.
void ParticleSystem::spawn(float age, const Mat4& world) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Engine& e = service_ ? service_->engine() : Engine::get();
  Particle p;
  p.lifetime = pick(e, startLifetime);
  float speed = pick(e, startSpeed);
  p.size = pick(e, startSize);
  p.rotation = pick(e, startRotation);
  Vec2 pos, dir;
  switch (shape) {
    case ParticleShape::Point:
      dir = heading(direction + e.randomFloat(-angle / 2, angle / 2));
      break;
    case ParticleShape::Circle: {
      dir = heading(e.randomFloat(0, 360));
      pos = dir * (radius * std::sqrt(e.randomFloat(0, 1)));  // even over the disc's area
      break;
    }
    case ParticleShape::Cone: {
      Vec2 axis = heading(direction);
      pos = Vec2{-axis.y, axis.x} * e.randomFloat(-radius, radius);
      dir = heading(direction + e.randomFloat(-angle / 2, angle / 2));
      break;
    }
  }
  if (simulationSpace == ParticleSpace::World) {
    // Born where the emitter is now, heading the way it faces.
    pos = world.transformPoint({pos.x, pos.y, 0}).xy();
    Vec3 d = world.transformVector({dir.x, dir.y, 0});
    if (float len = d.xy().length(); len > 0) dir = d.xy() / len;
  }
  p.velocity = dir * speed;
  p.position = pos;
  if (age > 0) {
    p.age = age;
    p.velocity += simGravity_ * age;
    p.position += p.velocity * age;
    p.rotation += angularVelocity * age;
  }
  if (p.age >= p.lifetime) return;  // born and gone within the step
  particles_.push_back(p);
}

// Births in the cycle span [from, to): the rate's share and the bursts that
// fall in it (at the end of a run, bursts at `to` too). `ageAtFrom` is how
// long before the step's end the span began.
void ParticleSystem::emitSpan(float from, float to, float ageAtFrom, bool lastSpan,
                              const Mat4& world) {
  size_t bursts = std::min(burstTimes.size(), burstCounts.size());
  for (size_t i = 0; i < bursts; ++i) {
    float bt = burstTimes[i];
    if (burstDone_[i] || bt < from || bt > to || (bt == to && !lastSpan)) continue;
    burstDone_[i] = true;
    for (int k = 0; k < burstCounts[i]; ++k) spawn(ageAtFrom - (bt - from), world);
  }
  float span = to - from;
  if (emissionRate <= 0 || span <= 0) return;
  rateCarry_ += emissionRate * span;
  int n = static_cast<int>(rateCarry_);
  rateCarry_ -= n;
  for (int k = 0; k < n; ++k) spawn(ageAtFrom - span * (k + 0.5f) / n, world);
}

void ParticleSystem::advance(float dt) {
  dt = std::max(dt, 0.f);
  const Mat4 world = object()->worldMatrix();
  // Gravity is in world units; a local simulation feels it through the
  // object's own turn and scale.
  simGravity_ = gravity;
  if (simulationSpace == ParticleSpace::Local)
    simGravity_ = world.inverseAffine().transformVector({gravity.x, gravity.y, 0}).xy();

  size_t keep = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += simGravity_ * dt;
    p.position += p.velocity * dt;
    p.rotation += angularVelocity * dt;
    particles_[keep++] = p;
  }
  particles_.resize(keep);

  if (emitting_) {
    if (burstTimes.size() != burstCounts.size())
      logErrorOnce(
          "ParticleSystem on {}: burstTimes has {} entries but burstCounts {}; the unmatched ones "
          "are left out",
          logQuoted(object()->path()), burstTimes.size(), burstCounts.size());
    burstDone_.resize(burstTimes.size(), false);
    const float d = std::max(duration, 0.f);
    const bool loops = looping && d > 0;  // a cycle of no length cannot repeat
    float left = dt;                      // step time not yet emitted for
    while (true) {
      float end = cycleTime_ + left;
      if (end < d) {
        emitSpan(cycleTime_, end, left, false, world);
        cycleTime_ = end;
        break;
      }
      float to = std::max(d, cycleTime_);
      emitSpan(cycleTime_, to, left, !loops, world);
      left -= to - cycleTime_;
      if (!loops) {
        emitting_ = false;
        cycleTime_ = d;
        break;
      }
      cycleTime_ = 0;
      std::fill(burstDone_.begin(), burstDone_.end(), false);
    }
  }

  if (running_ && !isPlaying()) {
    running_ = false;
    if (stopAction == ParticleStopAction::Destroy)
      object()->destroy();
    else if (stopAction == ParticleStopAction::Disable)
      object()->setActive(false);
  }
}

Color ParticleSystem::tintAt(float t) const {
  if (colorOverLife.empty()) return Color::white();
  if (colorOverLife.size() == 1) return colorOverLife[0];
  float x = std::clamp(t, 0.f, 1.f) * (colorOverLife.size() - 1);
  size_t i = std::min(static_cast<size_t>(x), colorOverLife.size() - 2);
  return lerp(colorOverLife[i], colorOverLife[i + 1], x - i);
}

void ParticleSystem::draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  const Object& o = *object();
  const Mat4 world = o.worldMatrix();
  const float depth = ctx.depth;  // the object's z, or its canvas's depth
  // World particles keep their own x and y and take the emitter's z.
  const Mat4 toWorld =
      simulationSpace == ParticleSpace::Local ? world : Mat4::translation({0, 0, world.origin().z});
  std::shared_ptr<Texture> texture;
  float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
  if (sprite && sprite->texture()) {
    texture = sprite->texture();
    IntRect r = sprite->texels();
    if (!r.empty()) {
      float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
      u0 = r.x / w;
      u1 = (r.x + r.w) / w;
      vBottom = 1 - r.y / h;
      vTop = 1 - (r.y + r.h) / h;
    }
  } else {
    texture = service_ ? service_->dot() : Engine::get().service<ParticleService>().dot();
  }
  // Written straight into the list's batch, whose buffers stay from frame to frame.
  DrawBatch& batch = ctx.list.open(texture, depth);
  std::vector<Vertex>& vertices = batch.vertices;
  std::vector<int>& indices = batch.indices;
  vertices.reserve(particles_.size() * 4);
  indices.reserve(particles_.size() * 6);
  for (const Particle& p : particles_) {
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    Color c = startColor * tintAt(t);
    if (c.a <= 0) continue;
    float half = p.size * lerp(sizeOverLife.x, sizeOverLife.y, t) / 2;
    if (half <= 0) continue;
    Vec2 ax = heading(p.rotation) * half;
    Vec2 ay{-ax.y, ax.x};
    int base = static_cast<int>(vertices.size());
    auto corner = [&](Vec2 q, float u, float v) {
      vertices.push_back({ctx.project(toWorld, {q.x, q.y, 0}), c, {u, v}});
    };
    corner(p.position - ax - ay, u0, vBottom);
    corner(p.position + ax - ay, u1, vBottom);
    corner(p.position + ax + ay, u1, vTop);
    corner(p.position - ax + ay, u0, vTop);
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  ctx.list.commit();
}

}  // namespace engine
