/*
 * Builds object trees from JSON content files and checks both the finished objects and the error
 * given for each kind of bad content. A component with a field of every supported kind is
 * described and registered under its type name, so that the JSON can create it and fill it in.
 * Each test first writes its content files and then builds one of them by name, either through the
 * fixture's Instantiate or through a builder whose result keeps the error. References are written
 * as object paths and are resolved once the tree they point into exists, before Awake runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "support/engine_fixture.h"

namespace rc {

enum class Mood { Calm, Angry };
// Ties the text in the JSON to the enum values. The order here is also the order in which the
// BadEnum case expects the names to be listed.
template <>
struct EnumNames<Mood> {
  static constexpr std::pair<const char*, Mood> values[] = {{"Calm", Mood::Calm},
                                                            {"Angry", Mood::Angry}};
};

// Holds one member for each kind of value that a field can be bound to. The defaults differ from
// what the first test writes, so a field that was skipped shows up.
class Sample : public Behaviour {
  RC_COMPONENT(Sample, Behaviour)
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  bool flag = false;
  Mood mood = Mood::Calm;
  glm::vec3 offset{0};
  // glm takes w first, so this is the identity rotation.
  glm::quat turn{1, 0, 0, 0};
  Color tint{1.0f};
  Ref<GameObject> target;
  // The JSON gives the path of an object, and the reference ends up at the Sample on that object.
  // An object without one is an error, as the ReferenceWithoutComponent case shows.
  Ref<Sample> peer;
  std::vector<Ref<GameObject>> list;
  std::vector<int> numbers;
  TemplateRef spawn;
  // Left out of Describe, so content can't set it. Awake records here whether target was already
  // resolved at that moment.
  bool awokeWithTarget = false;
  void Awake() override { awokeWithTarget = static_cast<bool>(target); }
};

// Binds each JSON key to its member. A key that isn't listed here is refused as an unknown field,
// so a new member needs a line here before content can use it.
void Sample::Describe(TypeBuilder<Sample>& t) {
  t.Field("count", &Sample::count)
      .Field("speed", &Sample::speed)
      .Field("label", &Sample::label)
      .Field("flag", &Sample::flag)
      .Field("mood", &Sample::mood)
      .Field("offset", &Sample::offset)
      .Field("turn", &Sample::turn)
      .Field("tint", &Sample::tint)
      .Field("target", &Sample::target)
      .Field("peer", &Sample::peer)
      .Field("list", &Sample::list)
      .Field("numbers", &Sample::numbers)
      .Field("spawn", &Sample::spawn);
}
RC_REGISTER_COMPONENT(Sample)

namespace {

class Builder : public test::EngineTest {
 protected:
  // Returns the builder's whole result, so that tests of bad content can read the file, object
  // path and reason of the error.
  ObjectBuilder::Result Build(const std::string& name) {
    ObjectBuilder builder(world(), engine().Content());
    return builder.BuildTemplate(name);
  }
};

TEST_F(Builder, FieldsOfEveryKindAreBoundAndReferencesResolvedBeforeAwake) {
  // Written before the car because its "spawn" field names this file, and a field that names a
  // broken template fails the build, as the BadAsset case shows.
  WriteContent("bits/empty", R"({"objects": [{"name": "Empty"}]})");
  WriteContent("car", R"({"objects": [{
      "name": "Car", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "scale": 2,
      "components": [{"type": "Sample", "count": -7, "speed": 2.5, "label": "hi", "flag": true,
          "mood": "Angry", "offset": [1, 0, -1], "turn": [0, 180, 0], "tint": "#ff8000",
          "target": "Car/Body/Wheel", "peer": "Car/Body", "list": ["Car", "Car/Body", "./Body/Wheel"],
          "numbers": [1, 2, 3], "spawn": "bits/empty"}],
      "children": [{"name": "Body", "components": [{"type": "Sample", "target": "../Body"}],
                    "children": [{"name": "Wheel"}]}]}]})");
  GameObject* car = Instantiate("car");
  ASSERT_NE(car, nullptr);
  auto* s = car->GetComponent<Sample>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_EQ(car->layer(), 8);
  EXPECT_NEAR(car->transform().Position().y, 2, 1e-5);
  EXPECT_NEAR(car->transform().LocalScale().x, 2, 1e-5);
  EXPECT_EQ(s->count, -7) << "negative whole numbers are read too";
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->label, "hi");
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->mood, Mood::Angry);
  // The green byte of "#ff8000" is hex 80, which is 128 of 255, about 0.502.
  EXPECT_NEAR(s->tint.g, 128 / 255.0f, 1e-4);
  EXPECT_NEAR(QuatToEuler(s->turn).y, 180, 1e-3);
  Transform* wheel = car->transform().Find("Body/Wheel");
  ASSERT_NE(wheel, nullptr);
  // "Car/Body/Wheel" begins with the root's own name, while Find above starts below the car; both
  // lead to the same wheel.
  EXPECT_EQ(s->target.Get(), &wheel->gameObject());
  EXPECT_EQ(s->peer.Get(), car->transform().Find("Body")->gameObject().GetComponent<Sample>());
  ASSERT_EQ(s->list.size(), 3u);
  // "./Body/Wheel" starts from the object that holds the component, here the car itself.
  EXPECT_EQ(s->list[2].Get(), &wheel->gameObject());
  EXPECT_EQ(s->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(s->spawn);
  // The target is a grandchild, so the whole tree had to be built and its references filled in
  // before this Awake ran.
  EXPECT_TRUE(s->awokeWithTarget);
  // "../Body" goes up from Body to Car and down again, so the object refers to itself.
  EXPECT_EQ(car->transform().Find("Body")->gameObject().GetComponent<Sample>()->target.Get(),
            &car->transform().Find("Body")->gameObject());
}

TEST_F(Builder, TemplateInstancesTakeOverridesAndExtraChildren) {
  WriteContent("props/post", R"({"objects": [{"name": "Post",
      "components": [{"type": "Sample", "count": 1}],
      "children": [{"name": "Lamp", "components": [{"type": "Sample", "label": "off"}]}]}]})");
  // The keys of "override" are paths below the instance's root, and the empty key is that root
  // itself. PostA's lamp points at PostB, which comes later in the list, so the reference can only
  // be resolved after both instances have been built.
  WriteContent("street", R"({"objects": [{"name": "Street", "children": [
      {"template": "props/post", "name": "PostA", "position": [5, 0, 0],
       "override": {"": {"Sample": {"count": 9}}, "Lamp": {"Sample": {"label": "on", "target": "Street/PostB"}}},
       "children": [{"name": "Sign"}]},
      {"template": "props/post", "name": "PostB"}]}]})");
  GameObject* street = Instantiate("street");
  ASSERT_NE(street, nullptr);
  Transform* a = street->transform().Find("PostA");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().GetComponent<Sample>()->count, 9);
  auto* lamp = a->Find("Lamp")->gameObject().GetComponent<Sample>();
  EXPECT_EQ(lamp->label, "on");
  EXPECT_EQ(lamp->target.Get(), &street->transform().Find("PostB")->gameObject());
  EXPECT_NE(a->Find("Sign"), nullptr);
  // PostB comes from the same template but has no override, so its lamp must still say "off". An
  // override changes one instance and not the template.
  EXPECT_EQ(street->transform().Find("PostB/Lamp")->gameObject().GetComponent<Sample>()->label,
            "off");
  // Each built tree remembers its template, so code can build another like it.
  EXPECT_EQ(street->sourceTemplate(), "street");
  EXPECT_EQ(a->gameObject().sourceTemplate(), "props/post");
  EXPECT_EQ(a->Find("Lamp")->gameObject().sourceTemplate(), "") << "an inner object";
  EXPECT_EQ(world().CreateGameObject("Made")->sourceTemplate(), "") << "made in code";
}

// The object path is compared exactly, while reasonPart need only occur somewhere in the error's
// text.
struct BadContent {
  const char* name;
  const char* json;
  const char* objectPath;
  const char* reasonPart;
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const BadContent& c) {
  return os << c.name;
}

// Builder already derives from the GoogleTest fixture class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class BadFiles : public Builder, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadFiles, FailWithFileObjectPathAndReasonAndLeaveNothingBehind) {
  const BadContent& c = GetParam();
  // Well-formed JSON with a wrong field type, for the cases that reach a broken file through a
  // child template or a template field. "plain" is the sound counterpart, used by the override
  // case.
  WriteContent(
      "helper",
      R"({"objects": [{"name": "Helper", "components": [{"type": "Sample", "count": "x"}]}]})");
  WriteContent("plain", R"({"objects": [{"name": "Plain"}]})");
  // The name matters: the SelfInclusion case includes "bad" from within itself.
  WriteContent("bad", c.json);
  // Counted before the build, so that objects left over from a half-built tree would show as a
  // difference.
  const int before = world().ObjectCount();
  ObjectBuilder::Result result = Build("bad");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error->objectPath, c.objectPath) << result.error->ToString();
  EXPECT_NE(result.error->ToString().find(c.reasonPart), std::string::npos)
      << result.error->ToString();
  EXPECT_EQ(world().ObjectCount(), before) << "a failed build leaves no objects";
  EXPECT_EQ(result.error->ToString().find('\n'), std::string::npos) << "one line";
}

// An empty path means that the error names no object, as with malformed JSON or a missing
// template. A fault inside a nested template is given by the path in that template, "Helper" and
// not "A/Helper". List items count from 0, so the "two" in [1, "two"] is item 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadContent{"MalformedJson", R"({"objects": [ {"name": "A",, ]})", "", "malformed JSON"},
        BadContent{"NoObjects", R"({"things": []})", "", "\"objects\" list"},
        BadContent{"TwoRoots", R"({"objects": [{"name": "A"}, {"name": "B"}]})", "",
                   "exactly one root"},
        BadContent{
            "UnknownComponent",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "A/B", "unknown component \"Nope\""},
        BadContent{
            "UnknownField",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "cuont": 1}]}]})", "A",
            "Sample: unknown field \"cuont\""},
        BadContent{
            "WrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": "many"}]}]})",
            "A", "Sample.count: expected a whole number"},
        BadContent{
            "BadEnum",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mood": "Sad"}]}]})",
            "A", "unknown value 'Sad' (expected one of Calm, Angry)"},
        BadContent{
            "DanglingReference",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "target": "A/Missing"}]}]})",
            "A", "Sample.target: no object at \"A/Missing\""},
        BadContent{
            "ReferenceWithoutComponent",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "peer": "A/B"}], "children": [{"name": "B"}]}]})",
            "A", "'B' has no Sample component"},
        BadContent{
            "BadListItem",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "numbers": [1, "two"]}]}]})",
            "A", "item 1: expected a whole number"},
        BadContent{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})", "A",
                   "unknown key \"colour\""},
        BadContent{"BadLayer", R"({"objects": [{"name": "A", "layer": 40}]})", "A", "0..31"},
        BadContent{"MissingTemplate",
                   R"({"objects": [{"name": "A", "children": [{"template": "no/such"}]}]})", "",
                   "no such content file"},
        BadContent{"BrokenNestedTemplate",
                   R"({"objects": [{"name": "A", "children": [{"template": "helper"}]}]})",
                   "Helper", "Sample.count: expected a whole number"},
        BadContent{"SelfInclusion",
                   R"({"objects": [{"name": "A", "children": [{"template": "bad"}]}]})", "",
                   "includes itself"},
        BadContent{
            "BadAsset",
            R"({"objects": [{"name": "A", "components": [{"type": "Sample", "spawn": "helper"}]}]})",
            "A", "helper.json: Helper: Sample.count"},
        BadContent{
            "OverrideUnknownChild",
            R"({"objects": [{"name": "A", "children": [{"template": "plain", "override": {"Nope": {}}}]}]})",
            "A/Plain", "override: no child \"Nope\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Builder, ABrokenNestedTemplateNamesItsOwnFile) {
  WriteContent("inner", R"({"objects": [{"name": "Inner", "components": [{"type": "Nope"}]}]})");
  WriteContent("outer", R"({"objects": [{"name": "Outer", "children": [{"template": "inner"}]}]})");
  ObjectBuilder::Result result = Build("outer");
  ASSERT_FALSE(result);
  // The error names the file that holds the fault, not the one that was asked for, and its object
  // path starts at that file's own root.
  EXPECT_EQ(result.error->file, "inner.json");
  EXPECT_EQ(result.error->objectPath, "Inner");
}

TEST_F(Builder, ContentNamesCannotLeaveTheContentFolder) {
  ObjectBuilder::Result result = Build("../../etc/passwd");
  ASSERT_FALSE(result);
  // The reason differs from "no such content file", which shows that the name itself was refused
  // and not merely looked up without success.
  EXPECT_NE(result.error->reason.find("not a content name"), std::string::npos);
}

}  // namespace
}  // namespace rc
