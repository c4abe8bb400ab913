/*
 * Reads weighted look-at sources from content and aims the object at their weighted mean position.
 * Sources come from JSON through the codec or from AddSource, and LateUpdate reads the list afresh
 * each time, so changes to it need no further call.
 */
#include "platform/vehicle/look_at_constraint.h"

namespace rc {

bool FieldCodec<LookAtSource>::Read(const Json& j, LookAtSource& out, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("a look-at source is {\"source\": path, \"weight\": w}");
  for (const auto& [key, value] : j.items()) {
    if (key != "source" && key != "weight")
      return ctx.Fail("unknown look-at source key \"" + key + "\"");
  }
  // Parsing into a local leaves `out` untouched when the weight is rejected; an absent weight
  // stays 1.
  LookAtSource s;
  if (auto it = j.find("weight"); it != j.end()) {
    if (!FieldCodec<float>::Read(*it, s.weight, ctx)) return false;
    if (s.weight < 0.0f) return ctx.Fail("a look-at weight is at least 0");
  }
  out = s;
  if (auto it = j.find("source"); it != j.end()) {
    return FieldCodec<Ref<GameObject>>::Read(*it, out.source, ctx);
  }
  return true;
}

void LookAtConstraint::Describe(TypeBuilder<LookAtConstraint>& t) {
  t.Field("sources", &LookAtConstraint::sources)
      .Field("constraintActive", &LookAtConstraint::constraintActive)
      .Field("worldUp", &LookAtConstraint::worldUp);
}
RC_REGISTER_COMPONENT(LookAtConstraint)

int LookAtConstraint::AddSource(Transform& source, float weight) {
  // A negative weight becomes 0: the source keeps its index but has no pull.
  sources.push_back({&source.gameObject(), std::max(weight, 0.0f)});
  return sourceCount() - 1;
}

void LookAtConstraint::RemoveSource(int index) {
  // Removing a source moves later ones down, so indices returned earlier by AddSource may shift.
  if (index < 0 || index >= sourceCount()) return;
  sources.erase(sources.begin() + index);
}

void LookAtConstraint::LateUpdate() {
  if (!constraintActive) return;
  glm::vec3 sum(0.0f);
  float total = 0.0f;
  for (const LookAtSource& s : sources) {
    const GameObject* go = s.source.Get();
    // Missing objects add to neither sum. Weights need not total 1: weight 1 at x = 0 and weight 3
    // at x = 4 aim at 12 / 4 = 3.
    if (!go || s.weight <= 0.0f) continue;
    sum += go->transform().Position() * s.weight;
    total += s.weight;
  }
  // With nothing to look at, the division is avoided and the last rotation stays.
  if (total <= 0.0f) return;
  transform().LookAt(sum / total, worldUp);
}

}  // namespace rc
