// Bound UI calls: loading from data and delivery to receivers.
#include "platform/ui/ui_event.h"

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace pv {

// Delivers a UI call bound in data to the first component of its target that accepts it, and
// converts such calls to and from JSON. UiEvent::Invoke passes its bound calls here with the
// event's value, which stands in for a null argument. Receivers are asked in component order until
// one returns true.
void DeliverUiCall(const UiCall& call, const nlohmann::json& eventValue) {
    Object* target = call.target.Get();
    if (!target) {
        LogWarn(Format("UI call '{}': its target is gone", call.method));
        return;
    }
    const nlohmann::json& arg = call.arg.is_null() ? eventValue : call.arg;
    // Collect first: a handler may add or destroy components of the target.
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components())
        comps.emplace_back(c.get());
    for (auto& ref : comps) {
        // A component destroyed by an earlier handler gives null here, which the cast passes on as
        // null, so it is skipped.
        Component* c = ref.Get();
        auto* receiver = dynamic_cast<UiMessageReceiver*>(c);
        if (receiver && receiver->OnUiMessage(call.method, arg)) return;
    }
    LogWarn(Format("UI call '{}': nothing on '{}' handles it", call.method, target->Path()));
}

void FieldTraits<UiCall>::ToJson(nlohmann::json& j, const UiCall& v) {
    j = nlohmann::json::object();
    FieldTraits<Ref<Object>>::ToJson(j["target"], v.target);
    j["method"] = v.method;
    // A null argument is left out, so loading the call again still lets the event's value through.
    if (!v.arg.is_null()) j["arg"] = v.arg;
}

bool FieldTraits<UiCall>::FromJson(UiCall& v, const nlohmann::json& j, RefResolver& r, std::string& error) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string()) {
        error = "a UI call needs \"target\" (object path) and \"method\" (text)";
        return false;
    }
    // Errors from resolving the target are passed on unchanged, and method and arg are then left
    // as they were.
    if (!FieldTraits<Ref<Object>>::FromJson(v.target, j["target"], r, error)) return false;
    v.method = j["method"].get<std::string>();
    v.arg = j.contains("arg") ? j["arg"] : nlohmann::json();
    return true;
}

}  // namespace pv
