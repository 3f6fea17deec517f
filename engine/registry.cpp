// The component type registry and the codecs of plain field values.
#include "engine/registry.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {

// Converts component fields to and from JSON and looks up component types, fields and methods by
// name. A read goes from FieldInfo::read, which finds the field's address, to readWithCodec, which
// picks a reader by the codec's kind; writing takes the same route the other way. Readers return
// false for a value they refuse, and some also push a more exact message to ctx.errors. Object
// references are only queued in ctx.deferred during a read, so the context and the fields being
// filled must stay in place until that queue has run.
void LoadContext::error(std::string_view field, std::string_view what) {
  errors.push_back(objectPath + ", field \"" + std::string(field) + "\": " + std::string(what));
}

Object* CopyContext::map(Object* o) const {
  auto it = objects.find(o);
  return it == objects.end() ? o : it->second;
}

// Takes a non-null component, since its object is looked up first; copyAny checks for null before
// calling. A component inside the copied hierarchy with no copy gives null rather than itself, as
// returning it would tie the copy to the source.
Component* CopyContext::map(Component* c) const {
  if (!objects.contains(c->object())) return c;
  auto it = components.find(c);
  return it == components.end() ? nullptr : it->second;
}

// Searches from this class towards its bases, so a field declared here hides a base's field of the
// same name. The result points into the type's own table and is not the caller's to free.
const FieldInfo* ComponentType::findField(std::string_view name) const {
  for (const ComponentType* t = this; t; t = t->base_)
    for (auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

// Same search order as findField: the most derived entry with the name wins, and an unknown name
// gives null.
const MethodInfo* ComponentType::findMethod(std::string_view name) const {
  for (const ComponentType* t = this; t; t = t->base_)
    for (auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

// The chain is collected from derived to base and then walked backwards. Unlike findField, it
// hides nothing: a name declared in both a base and a derived class appears twice.
std::vector<const FieldInfo*> ComponentType::allFields() const {
  std::vector<const ComponentType*> chain;
  for (const ComponentType* t = this; t; t = t->base_) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields_) out.push_back(&f);
  return out;
}

// Compares addresses, not names; a type counts as being itself.
bool ComponentType::isA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

// Built on the first call, so types can be defined during static initialisation whatever order the
// source files are initialised in.
TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// registry keeps ownership of the type.
const ComponentType* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

// Sorted by name, because the map is; the order of definition is not kept.
std::vector<const ComponentType*> TypeRegistry::all() const {
  std::vector<const ComponentType*> out;
  for (auto& [name, t] : types_) out.push_back(t.get());
  return out;
}

// --- plain values -------------------------------------------------------

bool readValue(const Json& j, bool& v, LoadContext&) {
  if (!j.is_boolean()) return false;
  v = j.get<bool>();
  return true;
}
bool readValue(const Json& j, int& v, LoadContext&) {
  // A number written as 3.0 counts as floating point and is refused.
  if (!j.is_number_integer()) return false;
  // Past 2^63 an unsigned value would wrap to a negative long long.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) return false;
  auto x = j.get<long long>();
  // Mainly stops negative values below the range, such as -2147483649; large unsigned values have
  // already been refused above.
  if (x < INT32_MIN || x > INT32_MAX) return false;
  v = static_cast<int>(x);
  return true;
}
namespace {
// A number past float's range would read as infinity; it is refused instead.
bool readFloat(const Json& j, float& v, LoadContext& ctx) {
  // Whole numbers are accepted too, so 5 is a valid float.
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Written as a negated test so that NaN, which fails every comparison, is refused along with
  // values such as 1e39.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
    ctx.errors.push_back(ctx.objectPath + ": " + j.dump() + " is beyond the range of float");
    return false;
  }
  v = static_cast<float>(d);
  return true;
}
}  // namespace

bool readValue(const Json& j, float& v, LoadContext& ctx) {
  return readFloat(j, v, ctx);
}
bool readValue(const Json& j, double& v, LoadContext&) {
  // No range check is needed: the library holds numbers as a double or a 64-bit integer, and both
  // fit double's range.
  if (!j.is_number()) return false;
  v = j.get<double>();
  return true;
}
bool readValue(const Json& j, std::string& v, LoadContext&) {
  if (!j.is_string()) return false;
  v = j.get<std::string>();
  return true;
}

namespace {
// Needs room for max floats in out. Entries past the array's length keep what the caller put
// there, which is how optional components get their defaults. A failure part way leaves out half
// filled, so callers read into a local array and assign only on success.
bool readFloats(const Json& j, float* out, size_t min, size_t max, LoadContext& ctx) {
  if (!j.is_array() || j.size() < min || j.size() > max) return false;
  for (size_t i = 0; i < j.size(); ++i)
    if (!j[i].is_number() || !readFloat(j[i], out[i], ctx)) return false;
  return true;
}
}  // namespace

bool readValue(const Json& j, Vec2& v, LoadContext& ctx) {
  float f[2];
  if (!readFloats(j, f, 2, 2, ctx)) return false;
  v = {f[0], f[1]};
  return true;
}
bool readValue(const Json& j, Vec3& v, LoadContext& ctx) {
  // With z left out the result is z = 0, not the field's previous z.
  float f[3] = {0, 0, 0};
  if (!readFloats(j, f, 2, 3, ctx)) return false;  // z may be left out
  v = {f[0], f[1], f[2]};
  return true;
}
bool readValue(const Json& j, Color& v, LoadContext& ctx) {
  if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned long x = 0;
    try {
      size_t used = 0;
      x = std::stoul(s.substr(1), &used, 16);
      // stoul stops at the first character that is not a hex digit: for "#12zz56" it uses 2 of 6
      // characters, so the string is refused. With no digits at all it throws, which the catch
      // turns into the same refusal.
      if (used != s.size() - 1) return false;
    } catch (...) {
      return false;
    }
    // Six digits carry no alpha, so an opaque one is appended: "#ff8000" becomes 0xff8000ff,
    // giving red 1, green 128 / 255, blue 0 and alpha 1.
    if (s.size() == 7) x = (x << 8) | 0xff;
    v = {((x >> 24) & 0xff) / 255.f, ((x >> 16) & 0xff) / 255.f, ((x >> 8) & 0xff) / 255.f,
         (x & 0xff) / 255.f};
    return true;
  }
  // Alpha stays 1 when only three numbers are given. Numbers in an array are taken as they are,
  // without clamping to 0..1.
  float f[4] = {1, 1, 1, 1};
  if (!readFloats(j, f, 3, 4, ctx)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

// Shared by all resource fields; load picks the Resources call for the type. False means only that
// the JSON was neither null nor a string.
template <typename T, typename Load>
static bool readResource(const Json& j, std::shared_ptr<T>& v, Load load) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return false;
  // Without a running engine there is nothing to load from, so the field becomes null and the read
  // still succeeds.
  Engine* e = Engine::tryGet();
  v = e ? load(e->resources(), j.get<std::string>()) : nullptr;
  return true;  // a missing file is logged by Resources and leaves the field empty
}

bool readValue(const Json& j, std::shared_ptr<Sprite>& v, LoadContext&) {
  return readResource(j, v, [](Resources& r, const std::string& p) { return r.sprite(p); });
}
bool readValue(const Json& j, std::shared_ptr<Texture>& v, LoadContext&) {
  return readResource(j, v, [](Resources& r, const std::string& p) { return r.texture(p); });
}
bool readValue(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext&) {
  return readResource(j, v, [](Resources& r, const std::string& p) { return r.audio(p); });
}
bool readValue(const Json& j, std::shared_ptr<Template>& v, LoadContext&) {
  return readResource(j, v, [](Resources& r, const std::string& p) { return r.templ(p); });
}
bool readValue(const Json& j, std::shared_ptr<Font>& v, LoadContext&) {
  return readResource(j, v, [](Resources& r, const std::string& p) { return r.font(p); });
}

Json writeValue(bool v, const SaveContext&) {
  return v;
}
Json writeValue(int v, const SaveContext&) {
  return v;
}
Json writeValue(float v, const SaveContext&) {
  return v;
}
Json writeValue(double v, const SaveContext&) {
  return v;
}
Json writeValue(const std::string& v, const SaveContext&) {
  return v;
}
Json writeValue(Vec2 v, const SaveContext&) {
  return Json::array({v.x, v.y});
}
Json writeValue(Vec3 v, const SaveContext&) {
  return Json::array({v.x, v.y, v.z});
}
// Always four numbers, even if the colour was read from a "#rrggbb" string.
Json writeValue(Color v, const SaveContext&) {
  return Json::array({v.r, v.g, v.b, v.a});
}
Json writeValue(const std::shared_ptr<Sprite>& v, const SaveContext&) {
  return v ? Json(v->path()) : Json(nullptr);
}
Json writeValue(const std::shared_ptr<Texture>& v, const SaveContext&) {
  // A texture with an empty path is written as null, the same as an unset field.
  return v && !v->path().empty() ? Json(v->path()) : Json(nullptr);
}
Json writeValue(const std::shared_ptr<AudioClip>& v, const SaveContext&) {
  return v ? Json(v->path()) : Json(nullptr);
}
Json writeValue(const std::shared_ptr<Template>& v, const SaveContext&) {
  return v ? Json(v->path()) : Json(nullptr);
}
Json writeValue(const std::shared_ptr<Font>& v, const SaveContext&) {
  return v ? Json(v->path()) : Json(nullptr);
}

// --- fields of any type -------------------------------------------------------

bool FieldInfo::read(Component& c, const Json& j, LoadContext& ctx) const {
  // The address from locate points inside the component. A reference field keeps it until the
  // deferred step runs, so the component must not be destroyed or moved before then.
  return readWithCodec(*codec, j, locate(c), ctx);
}

Json FieldInfo::write(const Component& c, const SaveContext& ctx) const {
  Json out;
  // locate takes a mutable component; the cast is only there to get the address, and the value is
  // just read.
  writeWithCodec(*codec, locate(const_cast<Component&>(c)), ctx, out);
  return out;
}

namespace {

// Accepts a number or an exact, case-sensitive name. A name's position is stored as the enum's
// value, so the enumerators must run from 0 in the order of the names, without gaps.
bool readEnum(const ValueCodec& codec, const Json& j, void* value) {
  if (j.is_number_integer()) {
    auto i = j.get<long long>();
    // With two names, only 0 and 1 pass.
    if (i < 0 || i >= static_cast<long long>(codec.nameCount)) return false;
    codec.setNumber(value, i);
    return true;
  }
  if (!j.is_string()) return false;
  const auto& text = j.get_ref<const std::string&>();
  for (size_t i = 0; i < codec.nameCount; ++i)
    if (text == codec.names[i]) {
      codec.setNumber(value, static_cast<long long>(i));
      return true;
    }
  return false;
}

// True for a string means only that the assignment was queued. A path that leads nowhere, or to an
// object without the wanted type, shows up later in ctx.errors, and the field keeps its earlier
// value.
bool readRef(const ValueCodec& codec, const Json& j, void* value, LoadContext& ctx) {
  if (j.is_null()) {
    codec.clear(value);
    return true;
  }
  if (!j.is_string()) return false;
  std::string path = j.get<std::string>();
  // Copied now because ctx.objectPath changes as loading goes on, for example with each list
  // element. The codec can be captured by reference since codecOf keeps it in a static.
  std::string where = ctx.objectPath;
  ctx.deferred.push_back([&codec, value, path, &ctx, where] {
    Object* o = ctx.resolveObject(path);
    if (!o) {
      ctx.errors.push_back(where + ": no object at reference path \"" + path + "\"");
      return;
    }
    if (!codec.pointAt(value, o))
      ctx.errors.push_back(where + ": object \"" + path + "\" has no " + codec.targetName());
  });
  return true;
}

bool readList(const ValueCodec& codec, const Json& j, void* value, LoadContext& ctx) {
  if (!j.is_array()) return false;
  // Drops the old elements and sets the full length at once. Queued references hold addresses of
  // elements, so the vector must not be resized again before they run.
  codec.resize(value, j.size());
  const std::string field = ctx.objectPath;
  bool ok = true;
  for (size_t i = 0; i < j.size() && ok; ++i) {
    ctx.objectPath = field + "[" + std::to_string(i) + "]";
    // If the element's reader has already reported its own problem, such as a float out of range,
    // the count has grown and the general type message is left out.
    size_t known = ctx.errors.size();
    ok = readWithCodec(*codec.element, j[i], codec.at(value, i), ctx);
    if (!ok && ctx.errors.size() == known)
      ctx.errors.push_back(jsonTypeProblem(ctx.objectPath, codec.element->typeName(), j[i]));
  }
  // The loop ends through ok instead of returning, so the path is restored after a failure too.
  // Elements after the bad one keep their default values.
  ctx.objectPath = field;
  return ok;
}

// Unchecked cast: the codec's kind must match the real type behind the pointer, which holds when
// makeCodec<T> built the codec for that same T.
template <typename T>
T& as(void* value) {
  return *static_cast<T*>(value);
}
template <typename T>
const T& as(const void* value) {
  return *static_cast<const T*>(value);
}

}  // namespace

// There is no default case: a new kind needs a case here and in writeWithCodec, otherwise its
// values are refused when read and written as null.
bool readWithCodec(const ValueCodec& codec, const Json& j, void* value, LoadContext& ctx) {
  using K = ValueCodec::Kind;
  switch (codec.kind) {
    case K::Bool:
      return readValue(j, as<bool>(value), ctx);
    case K::Int:
      return readValue(j, as<int>(value), ctx);
    case K::Float:
      return readValue(j, as<float>(value), ctx);
    case K::Double:
      return readValue(j, as<double>(value), ctx);
    case K::String:
      return readValue(j, as<std::string>(value), ctx);
    case K::Vec2:
      return readValue(j, as<Vec2>(value), ctx);
    case K::Vec3:
      return readValue(j, as<Vec3>(value), ctx);
    case K::Color:
      return readValue(j, as<Color>(value), ctx);
    case K::Sprite:
      return readValue(j, as<std::shared_ptr<Sprite>>(value), ctx);
    case K::Texture:
      return readValue(j, as<std::shared_ptr<Texture>>(value), ctx);
    case K::AudioClip:
      return readValue(j, as<std::shared_ptr<AudioClip>>(value), ctx);
    case K::Template:
      return readValue(j, as<std::shared_ptr<Template>>(value), ctx);
    case K::Font:
      return readValue(j, as<std::shared_ptr<Font>>(value), ctx);
    case K::Enum:
      return readEnum(codec, j, value);
    case K::Ref:
      return readRef(codec, j, value, ctx);
    case K::List:
      return readList(codec, j, value, ctx);
    case K::Custom:
      return codec.readCustom(j, value, ctx);
  }
  return false;
}

void writeWithCodec(const ValueCodec& codec, const void* value, const SaveContext& ctx, Json& out) {
  using K = ValueCodec::Kind;
  switch (codec.kind) {
    case K::Bool:
      out = writeValue(as<bool>(value), ctx);
      return;
    case K::Int:
      out = writeValue(as<int>(value), ctx);
      return;
    case K::Float:
      out = writeValue(as<float>(value), ctx);
      return;
    case K::Double:
      out = writeValue(as<double>(value), ctx);
      return;
    case K::String:
      out = writeValue(as<std::string>(value), ctx);
      return;
    case K::Vec2:
      out = writeValue(as<Vec2>(value), ctx);
      return;
    case K::Vec3:
      out = writeValue(as<Vec3>(value), ctx);
      return;
    case K::Color:
      out = writeValue(as<Color>(value), ctx);
      return;
    case K::Sprite:
      out = writeValue(as<std::shared_ptr<Sprite>>(value), ctx);
      return;
    case K::Texture:
      out = writeValue(as<std::shared_ptr<Texture>>(value), ctx);
      return;
    case K::AudioClip:
      out = writeValue(as<std::shared_ptr<AudioClip>>(value), ctx);
      return;
    case K::Template:
      out = writeValue(as<std::shared_ptr<Template>>(value), ctx);
      return;
    case K::Font:
      out = writeValue(as<std::shared_ptr<Font>>(value), ctx);
      return;
    case K::Enum: {
      long long i = codec.getNumber(value);
      // The same range that readEnum accepts. The fallback below uses names[0], so an enum must
      // list at least one name.
      if (i >= 0 && i < static_cast<long long>(codec.nameCount)) {
        out = codec.names[i];
        return;
      }
      // An enum value with no name: logged, and written as the first name so
      // that what is written loads back.
      logError("{}: {} is not {}; written as \"{}\"", ctx.where.empty() ? "a field" : ctx.where, i,
               codec.typeName(), codec.names[0]);
      out = codec.names[0];
      return;
    }
    case K::Ref: {
      // A reference to a component is written as the path of its object; on loading, pointAt finds
      // the component on that object again by type.
      const Object* o = codec.referencedObject(value);
      out = o ? Json(refPath(o, ctx)) : Json(nullptr);
      return;
    }
    case K::List: {
      // Set before the loop so that an empty list is written as [] and not as null.
      out = Json::array();
      size_t n = codec.size(value);
      for (size_t i = 0; i < n; ++i) {
        Json e;
        // at takes a mutable pointer because reading shares it; nothing is changed here.
        writeWithCodec(*codec.element, codec.at(const_cast<void*>(value), i), ctx, e);
        out.push_back(std::move(e));
      }
      return;
    }
    case K::Custom:
      codec.writeCustom(value, ctx, out);
      return;
  }
}

// The fallback dereferences o, so callers must handle null first, as the reference case above
// does.
std::string refPath(const Object* o, const SaveContext& ctx) {
  return ctx.pathOf ? ctx.pathOf(o) : o->path();
}

namespace detail {
// Lives here because registry.h only forward-declares Component, while its codec templates need a
// component's object.
Object* objectOf(Component* c) {
  return c->object();
}
}  // namespace detail

}  // namespace engine
