/*
 * Keeps templates by name in one process-wide map, where each entry is a handle to a shared,
 * unchanging definition, so copies stay cheap.
 */
#include "platform/templates.h"

#include <map>

namespace rf {
namespace {

std::map<std::string, Template>& templateMap() {
    static std::map<std::string, Template> m;
    return m;
}

}  // namespace

const std::string& Template::name() const {
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return def_ ? def_->name : empty;
}

void Templates::add(const Template& t) {
    // A repeated name replaces the entry, while copies handed out earlier keep their old recipe.
    templateMap()[t.name()] = t;
}
Template Templates::add(const std::string& name, Template::Recipe recipe) {
    Template t(name, std::move(recipe));
    add(t);
    return t;
}
Template Templates::find(const std::string& name) {
    auto it = templateMap().find(name);
    return it == templateMap().end() ? Template() : it->second;
}
void Templates::remove(const std::string& name) {
    templateMap().erase(name);
}
void Templates::clear() {
    templateMap().clear();
}

}  // namespace rf
