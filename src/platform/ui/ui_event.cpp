/*
 * Turns handler entries written as text into calls that can run, and runs them. Reading has two
 * stages: ReadPersistentCalls checks the texts and looks up the type and operation at once, then
 * leaves the target object to a deferred reference, where MakePersistentCall fills the slot. Run
 * looks at the target again on every call, since it may have gone in the meantime.
 */
#include "platform/ui/ui_event.h"

namespace rc {
namespace {

const ComponentType* FindType(const std::string& name, std::string& error) {
  const ComponentType* type = ComponentTypes::Find(name);
  if (!type) error = "unknown component type \"" + name + "\"";
  return type;
}

const ComponentType::Operation* FindOperation(const ComponentType& type, const std::string& name,
                                              std::string& error) {
  const ComponentType::Operation* op = type.FindOperation(name);
  if (op) return op;
  std::string known;
  for (const std::string& n : type.OperationNames()) known += (known.empty() ? "" : ", ") + n;
  error = type.Name() + " has no operation \"" + name + "\"" +
          (known.empty() ? " (it has none)" : " (it has " + known + ")");
  return nullptr;
}

}  // namespace

bool PersistentCall::Run() const {
  Component* c = target.Get();
  // A component that is being destroyed may still be reachable, so that state is tested apart from
  // an empty reference.
  if (!c || c->IsDestroying()) {
    spdlog::warn("ui: click handler {}.{} on '{}' skipped: its target no longer exists", component,
                 operation, targetPath);
    return false;
  }
  call(*c);
  return true;
}

PersistentCall MakePersistentCall(GameObject& target, const std::string& component,
                                  const std::string& operation, std::string& error) {
  // On failure this is returned with its names but no target, so running it only logs the warning
  // and gives false.
  PersistentCall call{target.name(), component, operation, nullptr, {}};
  const ComponentType* type = FindType(component, error);
  if (!type) return call;
  const ComponentType::Operation* op = FindOperation(*type, operation, error);
  if (!op) return call;
  for (const auto& c : target.Components()) {
    const ComponentType* actual = ComponentTypes::Of(*c);
    // A component of a derived type matches too, and the first match in component order wins.
    if (actual && actual->IsA(*type) && !c->IsDestroying()) {
      call.target = c.get();
      call.call = *op;
      return call;
    }
  }
  error = "'" + target.name() + "' has no " + component + " component";
  return call;
}

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, ReadContext& ctx) {
  if (!j.is_array())
    return ctx.Fail("expected a list of {\"target\", \"component\", \"operation\"}");
  calls.assign(j.size(), {});
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& entry = j[i];
    const std::string at = "call " + std::to_string(i) + ": ";
    auto text = [&](const char* key, std::string& out) {
      auto it = entry.is_object() ? entry.find(key) : entry.end();
      if (!entry.is_object() || it == entry.end() || !it->is_string() ||
          it->get<std::string>().empty())
        return ctx.Fail(at + "needs a \"" + key + "\" text");
      out = it->get<std::string>();
      return true;
    };
    PersistentCall& call = calls[i];
    if (!text("target", call.targetPath) || !text("component", call.component) ||
        !text("operation", call.operation))
      return false;
    std::string error;
    const ComponentType* type = FindType(call.component, error);
    // Checked before the target is known, so a misspelt type or operation fails at its own entry.
    if (!type || !FindOperation(*type, call.operation, error)) return ctx.Fail(at + error);
    // Calls are stored by index: the list is sized once above and never
    // grows while the file is being built.
    std::vector<PersistentCall>* list = &calls;
    // The callback keeps the address of the list, so the list must stay alive and in place until
    // references are resolved.
    ctx.DeferReference(call.targetPath, [list, i](GameObject& go) {
      std::string problem;
      PersistentCall& slot = (*list)[i];
      PersistentCall resolved = MakePersistentCall(go, slot.component, slot.operation, problem);
      if (!problem.empty()) return "call " + std::to_string(i) + ": " + problem;
      // MakePersistentCall fills in the object's bare name; the path as written is put back so
      // warnings show it.
      resolved.targetPath = slot.targetPath;
      slot = std::move(resolved);
      return std::string();
    });
  }
  return true;
}

}  // namespace rc
