// Component types by name, so data files can create them and templates can be copied.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace pv {

// Keeps one factory under both a name and a C++ type, so a component can be made from a string or
// from an existing instance. Either way gives a fresh T(); copying field values is the caller's
// work.
class Component;

class TypeRegistry {
public:
    template <class T>
    void Add(const std::string& name) {
        Entry e{name, [] { return std::unique_ptr<Component>(new T()); }};
        byName_[name] = e;
        // A type added under two names can be created by both, but NameOf reports the later.
        byType_[std::type_index(typeid(T))] = e;
    }

    std::unique_ptr<Component> Create(const std::string& name) const;
    std::unique_ptr<Component> CreateLike(const Component& c) const;
    const std::string* NameOf(const Component& c) const;
    bool Has(const std::string& name) const { return byName_.count(name) != 0; }

private:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
    };
    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, Entry> byType_;
};

}  // namespace pv
