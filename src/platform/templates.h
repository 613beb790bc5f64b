// Object templates: named recipes that build an object tree. "Create a copy of a template" runs
// its recipe. Fields of components hold a Template value; an empty one stands for "none".
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rf {

class GameObject;
class Scene;

class Template {
  public:
    // Builds the template's root object (unparented, at the origin) with its subtree and
    // components, and returns the root.
    using Recipe = std::function<GameObject*(Scene&)>;

    Template() = default;
    Template(std::string name, Recipe recipe)
        : def_(std::make_shared<Def>(Def{std::move(name), std::move(recipe)})) {}

    explicit operator bool() const { return def_ != nullptr; }
    const std::string& name() const;
    GameObject* build(Scene& scene) const { return def_->recipe(scene); }

    friend bool operator==(const Template& a, const Template& b) { return a.def_ == b.def_; }

  private:
    struct Def {
        std::string name;
        Recipe recipe;
    };
    std::shared_ptr<const Def> def_;
};

// The packaged templates, found by name (GlobalObject looks its templates up by type name).
class Templates {
  public:
    static void add(const Template& t);
    static Template add(const std::string& name, Template::Recipe recipe);
    static Template find(const std::string& name);  // empty when there is none
    static void remove(const std::string& name);
    static void clear();
};

}  // namespace rf
