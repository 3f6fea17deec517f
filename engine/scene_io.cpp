// Building objects from JSON, copying them, and dumping them.
#include "engine/scene_io.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/json_file.h"
#include "engine/log.h"

namespace engine {

namespace {

// Turns JSON object lists and templates into live objects, copies object trees, and writes them
// back out as JSON. Loading walks the JSON recursively through a Builder, which gathers problems
// as text in a LoadContext instead of stopping at the first, then runs the context's deferred
// actions once the tree exists. Loading, instantiating and cloning all pass through buildStaged,
// which builds under an inactive holder and moves the result to its real parent only if no error
// was gathered. The dump uses only keys that the loader accepts.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "active", "template", "position", "rotation", "scale", "rect", "components", "children",
    // written by the dump, computed, ignored on load:
    "path", "activeInHierarchy", "siblingIndex", "anchoredPosition", "screenRect"};
// A key outside this set is an error, and one error discards the whole load. A new rectangle field
// therefore needs its name here as well as a readKey call and an entry in the dump.
const std::set<std::string, std::less<>> kRectKeys = {"anchorMin", "anchorMax", "pivot",
                                                      "anchoredPosition", "sizeDelta"};
// The check runs before depth is raised, so 16 templates may be open inside one another and the
// 17th is refused. A template passed straight to buildFromTemplate, as instantiate does, is not
// counted.
constexpr int kMaxTemplateDepth = 16;

// One Builder serves one whole load. Its counters and overLimit are shared by every nested
// template, while each template gets a LoadContext of its own, so the limits cover the sum of what
// all of them make.
struct Builder {
  World& world;
  Resources* resources;
  int depth = 0;        // templates being built, one inside the other
  int objectDepth = 0;  // objects being built, one inside the other, templates included
  int objectsMade = 0;
  bool overLimit = false;  // said once; the rest of the load is skipped

  void fail(LoadContext& ctx, const std::string& where, const std::string& what) {
    ctx.errors.push_back(ctx.file + ": " + where + ": " + what);
  }

  // An absent key counts as success and leaves out untouched, so the caller's default or earlier
  // value stands. Callers that must act only on a given value also test contains first.
  template <typename T>
  bool readKey(const Json& j, const char* key, T& out, LoadContext& ctx, const std::string& where) {
    if (!j.contains(key)) return true;
    ctx.objectPath = ctx.file + ": " + where + ", " + key;
    size_t known = ctx.errors.size();  // a value out of range reports itself
    if (readValue(j[key], out, ctx)) return true;
    if (ctx.errors.size() == known)
      fail(ctx, where,
           jsonTypeProblem(std::string("\"") + key + "\"", FieldTraits<T>::name(), j[key]));
    return false;
  }

  // Touches only what the JSON names, so keys beside "template" override the template's values and
  // the rest stay. The rect goes first because the position step asks isRect() and keeps the x and
  // y it finds then.
  void applyTransform(const Json& j, Object& o, LoadContext& ctx, const std::string& where) {
    if (j.contains("rect")) {
      const Json& r = j["rect"];
      if (!r.is_object()) {
        fail(ctx, where, jsonTypeProblem("\"rect\"", "an object", r));
      } else {
        // Starts from the layout already there: an entry that gives only sizeDelta over a template
        // keeps the template's anchors, pivot and anchored position.
        RectLayout layout = o.rectLayout() ? *o.rectLayout() : RectLayout{};
        for (auto& [k, v] : r.items())
          if (!kRectKeys.contains(k)) fail(ctx, where, "unknown rect key \"" + k + "\"");
        readKey(r, "anchorMin", layout.anchorMin, ctx, where);
        readKey(r, "anchorMax", layout.anchorMax, ctx, where);
        readKey(r, "pivot", layout.pivot, ctx, where);
        readKey(r, "anchoredPosition", layout.anchoredPosition, ctx, where);
        readKey(r, "sizeDelta", layout.sizeDelta, ctx, where);
        o.setRectLayout(layout);
      }
    }
    Vec3 v;
    if (j.contains("position") && readKey(j, "position", v, ctx, where)) {
      if (o.isRect())  // a UI object's x and y come from its rectangle; z is its own
        o.setLocalPosition({o.localPosition().x, o.localPosition().y, v.z});
      else
        o.setLocalPosition(v);
    }
    if (j.contains("rotation") && readKey(j, "rotation", v, ctx, where)) o.setLocalEuler(v);
    if (j.contains("scale") && readKey(j, "scale", v, ctx, where)) o.setLocalScale(v);
    bool active = true;
    if (j.contains("active") && readKey(j, "active", active, ctx, where)) o.setActive(active);
  }

  // Adds a new component for each good entry without looking for one of the same type, so entries
  // beside "template" join the template's components and do not edit them. A bad entry is reported
  // and skipped, so one load can list several mistakes.
  void addComponents(const Json& list, Object& o, LoadContext& ctx, const std::string& where) {
    if (!list.is_array()) {
      fail(ctx, where, jsonTypeProblem("\"components\"", "a list", list));
      return;
    }
    for (const Json& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        fail(ctx, where, "a component entry needs a \"type\" name");
        continue;
      }
      std::string typeName = cj["type"].get<std::string>();
      const ComponentType* type = TypeRegistry::global().find(typeName);
      if (!type) {
        fail(ctx, where, "unknown component \"" + typeName + "\"");
        continue;
      }
      auto comp = type->create();
      if (!comp) {
        fail(ctx, where, "component \"" + typeName + "\" is abstract");
        continue;
      }
      // The component joins its object before its fields are read. buildStaged has suspended
      // waking by then, so it does not wake half filled.
      Component* c = o.addComponent(std::move(comp));
      for (auto& [key, value] : cj.items()) {
        // "type" and "enabled" are taken before the field lookup, so a component field with either
        // name could not be loaded.
        if (key == "type") continue;
        if (key == "enabled") {
          if (!value.is_boolean())
            fail(ctx, where, jsonTypeProblem(typeName + ".enabled", "bool", value));
          else
            c->setEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* f = type->findField(key);
        if (!f) {
          fail(ctx, where, typeName + " has no field \"" + key + "\"");
          continue;
        }
        ctx.objectPath = ctx.file + ": " + where + ", " + typeName + "." + key;
        size_t known = ctx.errors.size();  // a list reports its bad element itself
        if (!f->read(*c, value, ctx) && ctx.errors.size() == known)
          fail(ctx, where, jsonTypeProblem(typeName + "." + key, f->typeName(), value));
      }
    }
  }

  // Builds one entry in a fixed order: template or new object, transform, components, children.
  // Own keys thus land on top of the template's. Callers may ignore a null result, because the
  // error recorded with it, or earlier when a limit was hit, already makes the staged load fail.
  Object* build(const Json& j, Object* parent, LoadContext& ctx, const std::string& parentWhere) {
    if (!j.is_object()) {
      fail(ctx, parentWhere.empty() ? "objects" : parentWhere,
           jsonTypeProblem("an object entry", "an object", j));
      return nullptr;
    }
    std::string name = "Object";
    if (j.contains("name")) {
      if (j["name"].is_string())
        name = j["name"].get<std::string>();
      else
        fail(ctx, parentWhere, jsonTypeProblem("\"name\"", "a string", j["name"]));
    }
    // A child "Title" of "Canvas" is reported as "Canvas/Title". A template's root is built with
    // an empty parentWhere, so its paths start again at that root, next to the template's own file
    // name.
    std::string where = parentWhere.empty() ? name : parentWhere + "/" + name;
    if (overLimit) return nullptr;
    if (objectsMade >= kMaxObjectsPerLoad || objectDepth >= kMaxObjectDepth) {
      overLimit = true;
      fail(ctx, where,
           objectsMade >= kMaxObjectsPerLoad
               ? fmt::format("makes more than {} objects in one load (a template that includes "
                             "itself more than once?)",
                             kMaxObjectsPerLoad)
               : fmt::format("nests objects deeper than {} levels", kMaxObjectDepth));
      return nullptr;
    }
    // This total never goes down, unlike objectDepth. An entry with a template counts once for
    // itself and once for the template's root: a root with two children adds 4 here though only 3
    // objects result.
    ++objectsMade;
    for (auto& [k, v] : j.items())
      if (!kObjectKeys.contains(k)) fail(ctx, where, "unknown key \"" + k + "\"");

    Object* o = nullptr;
    if (j.contains("template")) {
      o = buildTemplate(j["template"], parent, ctx, where);
      if (!o) return nullptr;
      // Renaming must wait until the template is finished, because its references are looked up by
      // the root's original name. Without a "name" key the template's name stays.
      if (j.contains("name")) o->setName(name);
    } else {
      o = world.createObject(name, parent);
    }
    applyTransform(j, *o, ctx, where);
    if (j.contains("components")) addComponents(j["components"], *o, ctx, where);
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array())
        fail(ctx, where, jsonTypeProblem("\"children\"", "a list", ch));
      else {
        ++objectDepth;
        for (const Json& c : ch) build(c, o, ctx, where);
        --objectDepth;
      }
    }
    return o;
  }

  Object* buildTemplate(const Json& pathJson, Object* parent, LoadContext& outer,
                        const std::string& where) {
    if (!pathJson.is_string()) {
      fail(outer, where, jsonTypeProblem("\"template\"", "a path", pathJson));
      return nullptr;
    }
    std::string path = pathJson.get<std::string>();
    if (depth >= kMaxTemplateDepth) {
      overLimit = true;  // one line: the branches beside it would say the same again
      fail(outer, where,
           "templates nest too deep at \"" + path + "\" (a template that includes itself?)");
      return nullptr;
    }
    // With no engine running resources is null, and any template is then reported as missing.
    auto t = resources ? resources->templ(path) : nullptr;
    if (!t) {
      fail(outer, where, "template \"" + path + "\" is missing or broken");
      return nullptr;
    }
    ++depth;
    ++objectDepth;
    Object* o = buildFromTemplate(*t, parent, outer);
    --objectDepth;
    --depth;
    return o;
  }

  // A template's references are relative to its own root and resolved at once.
  Object* buildFromTemplate(const Template& t, Object* parent, LoadContext& outer) {
    LoadContext ctx;
    ctx.file = t.file().string();
    Object* root = nullptr;
    // Captures root by reference because it is set only when build returns; until then every
    // lookup gives null. For "Panel/Title/Icon" the root must be named "Panel" and findPath gets
    // "Title/Icon"; "Panel" alone gives the root itself.
    ctx.resolveObject = [&](std::string_view path) -> Object* {
      if (!root) return nullptr;
      auto slash = path.find('/');
      std::string_view first = path.substr(0, slash);
      if (first != root->name()) return nullptr;
      return slash == std::string_view::npos ? root : root->findPath(path.substr(slash + 1));
    };
    root = build(t.root(), parent, ctx, "");
    // Runs after root is set, so lookups can succeed, and before the errors are copied, so
    // whatever these actions report in ctx reaches the outer load too.
    for (auto& d : ctx.deferred) d();
    for (auto& e : ctx.errors) outer.errors.push_back(e);
    return root;
  }
};

Resources* currentResources();

}  // namespace

}  // namespace engine

#include "engine/engine.h"

namespace engine {
namespace {
Resources* currentResources() {
  Engine* e = Engine::tryGet();
  return e ? &e->resources() : nullptr;
}

// Builds under a hidden, inactive holder, so nothing wakes or shows until
// the whole list is known to be good.
template <typename BuildFn>
bool buildStaged(World& world, Object* parent, std::vector<Object*>& roots,
                 std::vector<std::string>& errors, BuildFn&& fn) {
  world.suspendAwake();
  Object* holder = world.createObject("__staging");
  holder->setActive(false);
  fn(holder);
  // Looks at the caller's whole error list, so it must be empty on entry: a message left from an
  // earlier step would throw away a good build.
  bool ok = errors.empty();
  // The pointers are copied out first because setParent takes objects out of the holder's child
  // list, which must not change while it is being walked.
  std::vector<Object*> built;
  for (auto& c : holder->children()) built.push_back(c.get());
  if (ok) {
    for (Object* o : built) o->setParent(parent);
    roots = built;
  }
  // On success the holder is empty by now; on failure it still has everything that was built, and
  // roots was never filled. Waking resumes last, when the good objects are already in their final
  // place.
  world.releaseStaging(*holder);
  world.resumeAwake(ok ? roots : std::vector<Object*>{});
  return ok;
}
}  // namespace

bool buildObjects(World& world, const Json& objects, const std::string& file, Object* parent,
                  std::vector<Object*>& roots, std::vector<std::string>& errors) {
  if (!objects.is_array()) {
    errors.push_back(file + ": " + jsonTypeProblem("\"objects\"", "a list", objects));
    return false;
  }
  return buildStaged(world, parent, roots, errors, [&](Object* holder) {
    Builder b{world, currentResources()};
    LoadContext ctx;
    ctx.file = file;
    // Scene paths start at the holder, so their first part names a top-level object and one root
    // can refer to another.
    ctx.resolveObject = [holder](std::string_view path) { return holder->findPath(path); };
    for (const Json& j : objects) b.build(j, holder, ctx, "");
    // Waits for the whole list, so an object can refer to one that comes later in the file.
    for (auto& d : ctx.deferred) d();
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
  });
}

// Checks only the outer keys; whether "objects" is a list is left to buildObjects. "scene" is
// accepted because dumpWorld writes it. The result is also false if errors already had entries on
// entry.
bool parseSceneText(const std::string& text, const std::string& file, Json& doc,
                    std::vector<std::string>& errors) {
  if (JsonRead read = parseJsonObject(text, doc); !read) {
    errors.push_back(file + ": " + read.problem);
    return false;
  }
  if (!doc.contains("objects")) {
    errors.push_back(file + ": needs an \"objects\" list");
    return false;
  }
  for (auto& [k, v] : doc.items())
    if (k != "objects" && k != "scene") errors.push_back(file + ": unknown key \"" + k + "\"");
  return errors.empty();
}

Object* instantiate(const Template& t, Object* parent) {
  World& world = parent ? parent->world() : Engine::get().world();
  std::vector<Object*> roots;
  std::vector<std::string> errors;
  bool ok = buildStaged(world, parent, roots, errors, [&](Object* holder) {
    Builder b{world, currentResources()};
    LoadContext ctx;
    // This context only collects messages: buildFromTemplate resolves references in its own and
    // copies its errors here.
    b.buildFromTemplate(t, holder, ctx);
    errors = std::move(ctx.errors);
  });
  if (!ok) {
    for (auto& e : errors) logError("bad template: {}", e);
    return nullptr;
  }
  return roots.empty() ? nullptr : roots.front();
}

namespace {
// First pass of a clone: makes the objects and components with default fields, and records each
// original with its copy in ctx and comps. Field values wait for cloneObject's second pass.
Object* cloneShape(const Object& src, Object* parent, World& world, CopyContext& ctx,
                   std::vector<std::pair<Component*, const Component*>>& comps) {
  Object* o = world.createObject(src.name(), parent);
  ctx.objects[&src] = o;
  // A UI object's x and y are its rectangle's, measured from anchors in a
  // parent it does not have yet (the copy is built aside): keep the
  // rectangle as it is and take only z from the position.
  if (auto* r = src.rectLayout()) {
    o->setRectLayout(*r);
    Vec3 p = o->localPosition();
    o->setLocalPosition({p.x, p.y, src.localPosition().z});
  } else {
    o->setLocalPosition(src.localPosition());
  }
  o->setLocalEuler(src.localEuler());
  o->setLocalScale(src.localScale());
  // Copies the object's own flag, not its effective state, so a child that is off only because of
  // its parent stays on in itself.
  o->setActive(src.activeSelf());
  for (auto& c : src.components()) {
    if (c->destroyed()) continue;
    auto copy = c->type().create();
    if (!copy) continue;
    Component* added = o->addComponent(std::move(copy));
    added->setEnabled(c->enabled());
    ctx.components[c.get()] = added;
    comps.emplace_back(added, c.get());
  }
  for (auto& ch : src.children())
    if (!ch->destroyed()) cloneShape(*ch, o, world, ctx, comps);
  return o;
}
}  // namespace

Object* cloneObject(const Object& source, Object* parent) {
  World& world = source.world();
  std::vector<Object*> roots;
  std::vector<std::string> errors;
  // Nothing here adds to errors, so staging succeeds and its result needs no check.
  buildStaged(world, parent, roots, errors, [&](Object* holder) {
    CopyContext ctx;
    std::vector<std::pair<Component*, const Component*>> comps;
    cloneShape(source, holder, world, ctx, comps);
    // Fields are copied only when ctx maps the entire tree, so a field that refers to a part made
    // later can still be matched to its copy.
    for (auto& [dst, src] : comps)
      for (const FieldInfo* f : src->type().allFields()) f->copy(*dst, *src, ctx);
  });
  return roots.empty() ? nullptr : roots.front();
}

// For a UI object the loader takes only z from "position"; the layout is restored from "rect", and
// the outer "anchoredPosition" is there for reading only.
Json dumpObject(const Object& o, const ScreenRectFn& screenRect) {
  SaveContext save;
  Json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["siblingIndex"] = o.siblingIndex();
  Vec3 p = o.localPosition();
  j["position"] = {p.x, p.y, p.z};
  if (auto* r = o.rectLayout()) {
    j["anchoredPosition"] = {r->anchoredPosition.x, r->anchoredPosition.y};
    // In nlohmann's brace syntax a list of pairs that each begin with a string becomes an object,
    // while plain numbers become an array, giving for example "pivot": [0.5, 0.5].
    j["rect"] = {{"anchorMin", {r->anchorMin.x, r->anchorMin.y}},
                 {"anchorMax", {r->anchorMax.x, r->anchorMax.y}},
                 {"pivot", {r->pivot.x, r->pivot.y}},
                 {"anchoredPosition", {r->anchoredPosition.x, r->anchoredPosition.y}},
                 {"sizeDelta", {r->sizeDelta.x, r->sizeDelta.y}}};
  }
  Vec3 s = o.localScale(), e = o.localEuler();
  j["scale"] = {s.x, s.y, s.z};
  j["rotation"] = {e.x, e.y, e.z};
  // An empty function leaves the key out, here and in all children, since the same function is
  // passed down.
  if (screenRect) {
    Rect sr = screenRect(o);
    j["screenRect"] = {sr.x, sr.y, sr.w, sr.h};
  }
  Json comps = Json::array();
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    Json cj;
    cj["type"] = c->type().name();
    cj["enabled"] = c->enabled();
    for (const FieldInfo* f : c->type().allFields()) {
      // Set before each write so that the context names the field at hand, in the same "path,
      // Type.field" form as load errors.
      save.where = j["path"].get<std::string>() + ", " + c->type().name() + "." + f->name;
      cj[f->name] = f->write(*c, save);
    }
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  Json children = Json::array();
  for (auto& ch : o.children())
    if (!ch->destroyed()) children.push_back(dumpObject(*ch, screenRect));
  j["children"] = std::move(children);
  return j;
}

Json dumpWorld(const World& world, const std::string& sceneName, const ScreenRectFn& screenRect) {
  Json objects = Json::array();
  for (Object* r : world.allRoots()) objects.push_back(dumpObject(*r, screenRect));
  return {{"scene", sceneName}, {"objects", std::move(objects)}};
}

}  // namespace engine
