// UI events: handlers added by code, and calls bound in scene data by target object and method name.
//
// A bound call in a data file: {"target": "Canvas/MainMenu", "method": "OpenHardMap", "arg": 2}. The call
// goes to the target's components that implement UiMessageReceiver; an event with a value (a drop-down's
// index) passes it as the argument when the call names none.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace pv {

// Implemented by components whose methods scene data may bind to UI events; true when handled.
class UiMessageReceiver {
public:
    virtual ~UiMessageReceiver() = default;
    virtual bool OnUiMessage(std::string_view method, const nlohmann::json& arg) = 0;
};

struct UiCall {
    Ref<Object> target;
    std::string method;
    nlohmann::json arg;  // null: none (or the event's value)
};

// Delivers one bound call; logs a warning when the target is gone or nothing handles the method.
void DeliverUiCall(const UiCall& call, const nlohmann::json& eventValue);

template <class... A>
class UiEvent {
public:
    using Handler = std::function<void(A...)>;

    std::vector<UiCall> calls;  // bound in scene data (kept by RemoveAllListeners)

    int AddListener(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    // Removes the handlers added by code; the calls bound in scene data stay, as in the common engines.
    void RemoveAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }

    // Safe when a handler adds or removes handlers or destroys the event's owner: works on copies and
    // does not touch the event afterwards.
    void Invoke(A... args) {
        auto bound = calls;
        auto handlers = handlers_;
        nlohmann::json value = ValueOf(args...);
        for (const auto& c : bound)
            DeliverUiCall(c, value);
        for (const auto& h : handlers)
            h.second(args...);
    }

private:
    static nlohmann::json ValueOf() { return nullptr; }
    template <class T>
    static nlohmann::json ValueOf(const T& v) {
        return v;
    }
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

template <>
struct FieldTraits<UiCall> {
    static void ToJson(nlohmann::json& j, const UiCall& v);
    static bool FromJson(UiCall& v, const nlohmann::json& j, RefResolver& r, std::string& error);
    static void Remap(UiCall& v, const RemapTable& t) { FieldTraits<Ref<Object>>::Remap(v.target, t); }
};

}  // namespace pv
