// The component type registry: one small table per class of the fields a
// scene file may set and the operations callable by name. The same table
// serves scene loading, copying objects and the dump. Depends on handle,
// math, resources (for resource fields) and nlohmann-json.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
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

struct FieldInfo {
  std::string name;
  std::string (*typeName)();  // for messages and docs: "float", "list of Sprite"
  std::function<bool(Component&, const Json&, LoadContext&)> read;  // false: wrong type
  std::function<Json(const Component&, const SaveContext&)> write;
  std::function<void(Component&, const Component&, const CopyContext&)> copy;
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

#define ENGINE_ENUM(Enum, ...)                                  \
  template <>                                                   \
  struct engine::EnumNames<Enum> {                              \
    static constexpr std::array names{__VA_ARGS__};             \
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

std::string describeJsonType(const Json& j);
// An enum value with no name: logged, and written as the first name so that
// what is written loads back.
Json writeUnnamedEnum(long long value, std::string_view firstName, const std::string& allNames,
                      const SaveContext& ctx);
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

// Generic reads for enums, references and lists. References are assigned
// after the whole file is built, through ctx.deferred.
template <typename T>
bool readAny(const Json& j, T& v, LoadContext& ctx) {
  if constexpr (std::is_enum_v<T>) {
    constexpr auto& names = EnumNames<T>::names;
    if (j.is_number_integer()) {
      auto i = j.get<long long>();
      if (i < 0 || i >= static_cast<long long>(names.size())) return false;
      v = static_cast<T>(i);
      return true;
    }
    if (!j.is_string()) return false;
    for (size_t i = 0; i < names.size(); ++i)
      if (j.get<std::string>() == names[i]) {
        v = static_cast<T>(i);
        return true;
      }
    return false;
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return false;
    std::string path = j.get<std::string>();
    T* slot = &v;
    std::string where = ctx.objectPath;
    ctx.deferred.push_back([slot, path, &ctx, where] {
      Object* o = ctx.resolveObject(path);
      if (!o) {
        ctx.errors.push_back(where + ": no object at reference path \"" + path + "\"");
        return;
      }
      Target* t = detail::targetOn<Target>(o);
      if (!t) {
        ctx.errors.push_back(where + ": object \"" + path + "\" has no " +
                             FieldTraits<Target>::name());
        return;
      }
      slot->reset(t);
    });
    return true;
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) return false;
    v.clear();
    v.resize(j.size());
    // A bad element is reported by itself, as "field[i]".
    const std::string field = ctx.objectPath;
    bool ok = true;
    for (size_t i = 0; i < j.size() && ok; ++i) {
      ctx.objectPath = field + "[" + std::to_string(i) + "]";
      size_t known = ctx.errors.size();
      ok = readAny(j[i], v[i], ctx);
      if (!ok && ctx.errors.size() == known)
        ctx.errors.push_back(ctx.objectPath + " should be " +
                             FieldTraits<typename detail::IsVector<T>::Element>::name() + ", not " +
                             describeJsonType(j[i]));
    }
    ctx.objectPath = field;
    return ok;
  } else {
    return readValue(j, v, ctx);
  }
}

template <typename T>
Json writeAny(const T& v, const SaveContext& ctx) {
  if constexpr (std::is_enum_v<T>) {
    constexpr auto& names = EnumNames<T>::names;
    auto i = static_cast<long long>(v);
    return i >= 0 && i < static_cast<long long>(names.size()) ? Json(names[i])
                                                              : writeUnnamedEnum(i, names[0], FieldTraits<T>::name(), ctx);
  } else if constexpr (detail::IsRef<T>::value) {
    auto* t = v.get();
    if (!t) return nullptr;
    if constexpr (std::is_base_of_v<Object, typename detail::IsRef<T>::Target>)
      return refPath(t, ctx);
    else
      return refPath(detail::objectOf(t), ctx);
  } else if constexpr (detail::IsVector<T>::value) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(writeAny(e, ctx));
    return a;
  } else {
    return writeValue(v, ctx);
  }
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
  if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, int>) return "int";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, Vec2>) return "Vec2";
  else if constexpr (std::is_same_v<T, Vec3>) return "Vec3";
  else if constexpr (std::is_same_v<T, Color>) return "Color";
  else if constexpr (std::is_enum_v<T>) {
    std::string names = "one of ";
    for (size_t i = 0; i < EnumNames<T>::names.size(); ++i)
      names += (i ? ", " : "") + std::string(EnumNames<T>::names[i]);
    return names;
  }
  else if constexpr (std::is_same_v<T, std::shared_ptr<Sprite>>) return "Sprite";
  else if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>) return "Texture";
  else if constexpr (std::is_same_v<T, std::shared_ptr<AudioClip>>) return "AudioClip";
  else if constexpr (std::is_same_v<T, std::shared_ptr<Template>>) return "Template";
  else if constexpr (std::is_same_v<T, std::shared_ptr<Font>>) return "Font";
  else if constexpr (detail::IsRef<T>::value)
    return "reference to " + FieldTraits<typename detail::IsRef<T>::Target>::name();
  else if constexpr (detail::IsVector<T>::value)
    return "list of " + FieldTraits<typename detail::IsVector<T>::Element>::name();
  else if constexpr (std::is_base_of_v<Object, T>) return "Object";
  else if constexpr (std::is_base_of_v<Component, T>) return T::staticType().name();
  else return "value";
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
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
      return readAny(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c, const SaveContext& ctx) {
      return writeAny(static_cast<const T&>(c).*member, ctx);
    };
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
  if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) T::describe(builder);
  auto& slot = types_[name];
  slot = std::move(type);
  return *slot;
}

}  // namespace engine
