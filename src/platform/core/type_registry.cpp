// Component type lookup by name and by dynamic type.
#include "platform/core/type_registry.h"

#include "platform/core/component.h"

namespace pv {

// Looks up a factory or a name in the registry's two maps, by registered string or by the object's
// dynamic type, and gives null when there is no entry.
std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.make();
}

std::unique_ptr<Component> TypeRegistry::CreateLike(const Component& c) const {
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? nullptr : it->second.make();
}

// The pointer leads into the map entry itself.
const std::string* TypeRegistry::NameOf(const Component& c) const {
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? nullptr : &it->second.name;
}

}  // namespace pv
