// The component type registry: one small table per class of the fields a
// scene file may set and the operations callable by name. The same table
// serves scene loading, copying objects and the dump. Depends on handle,
// math, resources (for resource fields) and nlohmann-json's forward header:
// a field records how to reach its value and what kind of value it is, and
// the JSON work is in registry.cpp, so components do not compile the JSON
// library. Code that works with Json values includes <nlohmann/json.hpp>.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/json_file.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace engine {

class Component;
class Object;
using Json = nlohmann::json;

// What a field read needs: where it is (for messages), how to reach objects
// of the file being loaded, and where to queue reference assignments, which
// run once the whole file has been built.
struct LoadContext {
  std::string file;
  std::string objectPath;
  std::function<Object*(std::string_view path)> resolveObject;
  std::vector<std::function<void()>> deferred;
  std::vector<std::string> errors;
  void error(std::string_view field, std::string_view what);
};

// How the dump and the saver name objects, and where they are (for messages).
struct SaveContext {
  std::function<std::string(const Object*)> pathOf;
  std::string where;  // "Canvas/lion, Image.color"
};

// Maps the objects of a copied hierarchy to their copies, so references
// inside the copy point into the copy and references outside stay. A
// component inside that was not copied (destroyed) maps to null.
struct CopyContext {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
  Object* map(Object* o) const;
  Component* map(Component* c) const;
};

struct ValueCodec;

struct FieldInfo {
  std::string name;
  std::string (*typeName)();                // for messages and docs: "float", "list of Sprite"
  const ValueCodec* codec = nullptr;        // how values of the field's type convert
  std::function<void*(Component&)> locate;  // the field inside a component of its class
  std::function<void(Component&, const Component&, const CopyContext&)> copy;
  // Sets the field from a JSON value; false when the value has the wrong type.
  bool read(Component& c, const Json& j, LoadContext& ctx) const;
  Json write(const Component& c, const SaveContext& ctx) const;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

class ComponentType {
 public:
  const std::string& name() const { return name_; }
  const ComponentType* base() const { return base_; }
  bool isAbstract() const { return !factory_; }
  // A new component of this type, or null for an abstract type.
  std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
  // Fields and operations of this type and its bases.
  const FieldInfo* findField(std::string_view name) const;
  const MethodInfo* findMethod(std::string_view name) const;
  std::vector<const FieldInfo*> allFields() const;  // bases' first, in declared order
  bool isA(const ComponentType& other) const;

 private:
  template <typename T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  std::string name_;
  const ComponentType* base_ = nullptr;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

class TypeRegistry {
 public:
  static TypeRegistry& global();
  const ComponentType* find(std::string_view name) const;
  std::vector<const ComponentType*> all() const;
  template <typename T>
  const ComponentType& define(const char* name);

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

// --- value codecs -----------------------------------------------------------
// Reading returns false when the JSON value has the wrong type.

// Enums list their value names in order: ENGINE_ENUM(Brush, "圆形", "方形").
template <typename E>
struct EnumNames;  // specialise with: static constexpr std::array names{...};

#define ENGINE_ENUM(Enum, ...)                      \
  template <>                                       \
  struct engine::EnumNames<Enum> {                  \
    static constexpr std::array names{__VA_ARGS__}; \
  };

bool readValue(const Json& j, bool& v, LoadContext&);
bool readValue(const Json& j, int& v, LoadContext&);
bool readValue(const Json& j, float& v, LoadContext&);
bool readValue(const Json& j, double& v, LoadContext&);
bool readValue(const Json& j, std::string& v, LoadContext&);
bool readValue(const Json& j, Vec2& v, LoadContext&);
bool readValue(const Json& j, Vec3& v, LoadContext&);
bool readValue(const Json& j, Color& v, LoadContext&);
bool readValue(const Json& j, std::shared_ptr<Sprite>& v, LoadContext&);
bool readValue(const Json& j, std::shared_ptr<Texture>& v, LoadContext&);
bool readValue(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext&);
bool readValue(const Json& j, std::shared_ptr<Template>& v, LoadContext&);
bool readValue(const Json& j, std::shared_ptr<Font>& v, LoadContext&);

Json writeValue(bool v, const SaveContext&);
Json writeValue(int v, const SaveContext&);
Json writeValue(float v, const SaveContext&);
Json writeValue(double v, const SaveContext&);
Json writeValue(const std::string& v, const SaveContext&);
Json writeValue(Vec2 v, const SaveContext&);
Json writeValue(Vec3 v, const SaveContext&);
Json writeValue(Color v, const SaveContext&);
Json writeValue(const std::shared_ptr<Sprite>& v, const SaveContext&);
Json writeValue(const std::shared_ptr<Texture>& v, const SaveContext&);
Json writeValue(const std::shared_ptr<AudioClip>& v, const SaveContext&);
Json writeValue(const std::shared_ptr<Template>& v, const SaveContext&);
Json writeValue(const std::shared_ptr<Font>& v, const SaveContext&);

std::string refPath(const Object* o, const SaveContext& ctx);

template <typename T>
struct FieldTraits {
  static constexpr bool isRef = false;
  static std::string name();
};

namespace detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
Object* objectOf(Component* c);
template <typename T>
T* targetOn(Object* o);
}  // namespace detail

// What kind of value a field holds, and the few typed steps that reading
// and writing it need, reached through void* so that the conversions to and
// from JSON live in registry.cpp. Made once per value type by codecOf<T>().
struct ValueCodec {
  enum class Kind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Color,
    Sprite,
    Texture,
    AudioClip,
    Template,
    Font,
    Enum,
    Ref,
    List,
    Custom,  // a type of the app's own with readValue / writeValue overloads
  };
  Kind kind = Kind::Custom;
  std::string (*typeName)() = nullptr;
  // Enum: the value names in order, and the value as a number.
  const char* const* names = nullptr;
  size_t nameCount = 0;
  long long (*getNumber)(const void* value) = nullptr;
  void (*setNumber)(void* value, long long number) = nullptr;
  // Ref: clear, the referenced object (a component's object), and pointing
  // at the object's target (false when the object has none of that type).
  void (*clear)(void* value) = nullptr;
  const Object* (*referencedObject)(const void* value) = nullptr;
  bool (*pointAt)(void* value, Object* o) = nullptr;
  std::string (*targetName)() = nullptr;
  // List: the element's codec and the vector's size and elements.
  const ValueCodec* element = nullptr;
  size_t (*size)(const void* value) = nullptr;
  void (*resize)(void* value, size_t n) = nullptr;
  void* (*at)(void* value, size_t i) = nullptr;
  // Custom: the type's own readValue and writeValue (the file that describes
  // a component with such a field includes <nlohmann/json.hpp>).
  bool (*readCustom)(const Json& j, void* value, LoadContext& ctx) = nullptr;
  void (*writeCustom)(const void* value, const SaveContext& ctx, Json& out) = nullptr;
};

// The conversions behind every field (registry.cpp). References are
// assigned after the whole file is built, through ctx.deferred; a bad list
// element is reported by itself, as "field[i]".
bool readWithCodec(const ValueCodec& codec, const Json& j, void* value, LoadContext& ctx);
void writeWithCodec(const ValueCodec& codec, const void* value, const SaveContext& ctx, Json& out);

template <typename T>
const ValueCodec& codecOf();

namespace detail {
template <typename T>
ValueCodec makeCodec() {
  using K = ValueCodec::Kind;
  ValueCodec c;
  c.typeName = &FieldTraits<T>::name;
  if constexpr (std::is_same_v<T, bool>)
    c.kind = K::Bool;
  else if constexpr (std::is_same_v<T, int>)
    c.kind = K::Int;
  else if constexpr (std::is_same_v<T, float>)
    c.kind = K::Float;
  else if constexpr (std::is_same_v<T, double>)
    c.kind = K::Double;
  else if constexpr (std::is_same_v<T, std::string>)
    c.kind = K::String;
  else if constexpr (std::is_same_v<T, Vec2>)
    c.kind = K::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>)
    c.kind = K::Vec3;
  else if constexpr (std::is_same_v<T, Color>)
    c.kind = K::Color;
  else if constexpr (std::is_same_v<T, std::shared_ptr<Sprite>>)
    c.kind = K::Sprite;
  else if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>)
    c.kind = K::Texture;
  else if constexpr (std::is_same_v<T, std::shared_ptr<AudioClip>>)
    c.kind = K::AudioClip;
  else if constexpr (std::is_same_v<T, std::shared_ptr<Template>>)
    c.kind = K::Template;
  else if constexpr (std::is_same_v<T, std::shared_ptr<Font>>)
    c.kind = K::Font;
  else if constexpr (std::is_enum_v<T>) {
    c.kind = K::Enum;
    c.names = EnumNames<T>::names.data();
    c.nameCount = EnumNames<T>::names.size();
    c.getNumber = [](const void* v) { return static_cast<long long>(*static_cast<const T*>(v)); };
    c.setNumber = [](void* v, long long n) { *static_cast<T*>(v) = static_cast<T>(n); };
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    c.kind = K::Ref;
    c.targetName = &FieldTraits<Target>::name;
    c.clear = [](void* v) { static_cast<T*>(v)->reset(); };
    c.referencedObject = [](const void* v) -> const Object* {
      Target* t = static_cast<const T*>(v)->get();
      if (!t) return nullptr;
      if constexpr (std::is_base_of_v<Object, Target>)
        return t;
      else
        return objectOf(t);
    };
    c.pointAt = [](void* v, Object* o) {
      Target* t = targetOn<Target>(o);
      if (t) static_cast<T*>(v)->reset(t);
      return t != nullptr;
    };
  } else if constexpr (IsVector<T>::value) {
    c.kind = K::List;
    c.element = &codecOf<typename IsVector<T>::Element>();
    c.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
    c.resize = [](void* v, size_t n) {
      static_cast<T*>(v)->clear();
      static_cast<T*>(v)->resize(n);
    };
    c.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
  } else {
    c.kind = K::Custom;
    c.readCustom = [](const Json& j, void* v, LoadContext& ctx) {
      return readValue(j, *static_cast<T*>(v), ctx);
    };
    c.writeCustom = [](const void* v, const SaveContext& ctx, Json& out) {
      out = writeValue(*static_cast<const T*>(v), ctx);
    };
  }
  return c;
}
}  // namespace detail

template <typename T>
const ValueCodec& codecOf() {
  static const ValueCodec codec = detail::makeCodec<T>();
  return codec;
}

// Reads or writes any field type (for the codecs of the app's own types).
template <typename T>
bool readAny(const Json& j, T& v, LoadContext& ctx) {
  return readWithCodec(codecOf<T>(), j, &v, ctx);
}
template <typename T, typename J = Json>
J writeAny(const T& v, const SaveContext& ctx) {
  J out;
  writeWithCodec(codecOf<T>(), &v, ctx, out);
  return out;
}

template <typename T>
void copyAny(T& dst, const T& src, const CopyContext& ctx) {
  if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    Target* t = src.get();
    if constexpr (std::is_base_of_v<Object, Target>)
      dst.reset(t ? ctx.map(t) : nullptr);
    else
      dst.reset(t ? static_cast<Target*>(ctx.map(static_cast<Component*>(t))) : nullptr);
  } else if constexpr (detail::IsVector<T>::value) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) copyAny(dst[i], src[i], ctx);
  } else {
    dst = src;
  }
}

template <typename T>
std::string FieldTraits<T>::name() {
  if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_same_v<T, int>)
    return "int";
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, Vec2>)
    return "Vec2";
  else if constexpr (std::is_same_v<T, Vec3>)
    return "Vec3";
  else if constexpr (std::is_same_v<T, Color>)
    return "Color";
  else if constexpr (std::is_enum_v<T>) {
    std::string names = "one of ";
    for (size_t i = 0; i < EnumNames<T>::names.size(); ++i)
      names += (i ? ", " : "") + std::string(EnumNames<T>::names[i]);
    return names;
  } else if constexpr (std::is_same_v<T, std::shared_ptr<Sprite>>)
    return "Sprite";
  else if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>)
    return "Texture";
  else if constexpr (std::is_same_v<T, std::shared_ptr<AudioClip>>)
    return "AudioClip";
  else if constexpr (std::is_same_v<T, std::shared_ptr<Template>>)
    return "Template";
  else if constexpr (std::is_same_v<T, std::shared_ptr<Font>>)
    return "Font";
  else if constexpr (detail::IsRef<T>::value)
    return "reference to " + FieldTraits<typename detail::IsRef<T>::Target>::name();
  else if constexpr (detail::IsVector<T>::value)
    return "list of " + FieldTraits<typename detail::IsVector<T>::Element>::name();
  else if constexpr (std::is_base_of_v<Object, T>)
    return "Object";
  else if constexpr (std::is_base_of_v<Component, T>)
    return T::staticType().name();
  else
    return "value";
}

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <typename M, typename C>
  TypeBuilder& field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = &FieldTraits<M>::name;  // named lazily: a field may refer to its own class
    f.codec = &codecOf<M>();
    f.locate = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    f.copy = [member](Component& d, const Component& s, const CopyContext& ctx) {
      copyAny(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, ctx);
    };
    type_.fields_.push_back(std::move(f));
    return *this;
  }

  // An operation callable by name (delayed calls, buttons in scene files).
  // A virtual member runs the override of the component's own class.
  template <typename C>
  TypeBuilder& method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    type_.methods_.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  ComponentType& type_;
};

template <typename T>
const ComponentType& TypeRegistry::define(const char* name) {
  auto type = std::make_unique<ComponentType>();
  type->name_ = name;
  if constexpr (!std::is_void_v<typename T::Super>) type->base_ = &T::Super::staticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                !std::is_same_v<T, Component>)
    type->factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  TypeBuilder<T> builder(*type);
  // Only the class's own describe: a base's takes a TypeBuilder of the base,
  // and inherited fields come through base_.
  if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) T::describe(builder);
  auto& slot = types_[name];
  slot = std::move(type);
  return *slot;
}

}  // namespace engine
