// Render components against a headless render server: what each component
// puts on the server, and how moving, hiding, destroying and run-time
// changes reach it.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "component_fixture.h"
#include "platform/render/sky_preset.h"

namespace rc::test {
namespace {

// The box is one unit high and sits at y 0.5, so its underside rests on y 0. The material is named
// here but not defined: each test that spawns this must write the "paint" preset first, because a
// renderer naming a missing preset fails while its content loads.
constexpr const char* kBoxCar = R"({"objects": [{"name": "Car", "position": [1, 0.5, 4],
  "rotation": [0, 90, 0], "components": [
    {"type": "MeshRenderer", "mesh": "box", "size": [2, 1, 4], "material": "paint",
     "color": "#ff0000"}]}]})";

// glm matrices are indexed column first, so a failure prints "column,row"; "3,0" is the x of the
// translation. The check inside the loop is non-fatal, so one call reports every element that
// differs by more than 1e-5.
void ExpectMatrixNear(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << c << "," << r;
  }
}

TEST_F(RenderComponentTest, RendererFromContentIsOneServerInstance) {
  WritePreset("paint", R"({"color": [0.2, 0.4, 0.6], "specular": 0.9})");
  AddCamera();
  GameObject* car = Spawn("car", kBoxCar);
  ASSERT_NE(car, nullptr);
  // The server is read only after a frame has run, since that is when the components' state
  // reaches it. The same holds after each later change in these tests.
  Frames(1);

  auto* renderer = car->GetComponent<MeshRenderer>();
  const Instance* inst = server().instance(renderer->ServerInstance());
  ASSERT_NE(inst, nullptr);
  const auto bounds = server().meshBounds(inst->mesh);
  ASSERT_TRUE(bounds);
  // Extents are half sizes: the content's size of 2 by 1 by 4 gives 1 along x and 2 along z. These
  // are the mesh's own bounds, so the car's 90 degree turn does not swap the two.
  EXPECT_NEAR(bounds->extents().x, 1.0f, 1e-5f);
  EXPECT_NEAR(bounds->extents().z, 2.0f, 1e-5f);
  const Material* mat = server().material(inst->material);
  ASSERT_NE(mat, nullptr);
  // The preset lists three colour numbers and the alpha is filled in as 1. The renderer's own red
  // stays out of the material and arrives as the instance's tint, checked below, which lets
  // renderers of different colours use one material.
  EXPECT_EQ(mat->baseColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_FLOAT_EQ(mat->specular, 0.9f);
  EXPECT_EQ(inst->tint, glm::vec4(1, 0, 0, 1));
  ExpectMatrixNear(inst->transform, car->transform().LocalToWorld());
  ASSERT_EQ(view().opaque.size(), 1u);
  EXPECT_EQ(view().opaque[0].count, 1u);
}

// A marker with FadeNearCamera, over the road the camera drives along: fully shown far off,
// faded in between, hidden close by (a marker passing the camera never fills the view), its
// children's renderers with it.
TEST_F(RenderComponentTest, AMarkerFadesOutAsTheCameraComesCloseAndBackAsItLeaves) {
  WritePreset("glow", R"({"color": "#00E676", "transparent": true})");
  // The fade component is on the parent and the only renderer on its child, so the test also
  // proves that the fade reaches down the hierarchy. The marker is at height 3, the same as the
  // camera's path, so the distance between them is simply the size of z.
  GameObject* marker = Spawn("marker", R"({"objects": [{"name": "Arrow", "position": [0, 3, 0],
    "components": [{"type": "FadeNearCamera", "near": 3, "far": 8}],
    "children": [{"name": "Head", "components": [
      {"type": "MeshRenderer", "mesh": "box", "size": [1, 0.1, 1], "material": "glow"}]}]}]})");
  ASSERT_NE(marker, nullptr);
  Camera* camera = AddCamera();
  auto* head = marker->transform().Find("Head")->gameObject().GetComponent<MeshRenderer>();
  // With near 3 and far 8, a distance of 5.5 is midway and shows half the alpha. Distances of 20
  // and 8 are at or past far and give 1; 1 and 0 are inside near and give 0. The last row comes
  // after two hidden ones, so the order matters: it shows that a hidden marker comes back.
  const struct {
    float z;      // the camera's distance in front of the marker, along the road
    float shown;  // the tint's alpha
    bool drawn;
  } path[] = {{-20, 1.0f, true},
              {-5.5f, 0.5f, true},
              {-1, 0.0f, false},
              {0, 0.0f, false},
              {-8, 1.0f, true}};
  for (const auto& at : path) {
    SCOPED_TRACE(at.z);
    camera->transform().SetPosition({0, 3, at.z});
    Frames(1);
    EXPECT_NEAR(head->color().a, at.shown, 1e-3f);
    // At alpha 0 the instance is switched to not visible instead of being drawn fully transparent,
    // while it still exists on the server.
    EXPECT_EQ(server().instance(head->ServerInstance())->visible, at.drawn);
  }
}

TEST_F(RenderComponentTest, MovingHidingAndDestroyingReachTheServer) {
  WritePreset("paint", R"({"color": "#808080"})");
  AddCamera();
  GameObject* car = Spawn("car", kBoxCar);
  auto* renderer = car->GetComponent<MeshRenderer>();
  Frames(1);
  // The id is kept in a local because it is looked up again after the car is destroyed, when the
  // renderer can no longer be asked for it.
  const InstanceId id = renderer->ServerInstance();

  car->transform().SetPosition({-3, 0.5f, 6});
  Frames(1);
  // The fourth column of the transform is the translation. The car has no parent, so its position
  // arrives unchanged and can be compared exactly.
  EXPECT_EQ(glm::vec3(server().instance(id)->transform[3]), glm::vec3(-3, 0.5f, 6));

  renderer->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(server().instance(id)->visible);
  EXPECT_TRUE(view().opaque.empty());
  // The renderer is enabled again before the object is deactivated, so the next check depends on
  // the object's active state alone.
  renderer->SetEnabled(true);
  car->SetActive(false);
  Frames(1);
  EXPECT_FALSE(server().instance(id)->visible);
  car->SetActive(true);
  Frames(1);
  EXPECT_TRUE(server().instance(id)->visible);
  EXPECT_EQ(renderer->ServerInstance(), id) << "toggling keeps the same instance";

  world().Destroy(car);
  Frames(1);
  // Hiding keeps the instance and clears its visible flag; destroying removes it, so the lookup by
  // the old id gives null.
  EXPECT_EQ(server().instance(id), nullptr);
  EXPECT_EQ(render_->ProxyCount(), 1) << "only the camera is left";
}

TEST_F(RenderComponentTest, ParentMoveCarriesChildRenderers) {
  AddCamera();
  GameObject* truck = Spawn("truck", R"({"objects": [{"name": "Truck", "children": [
    {"name": "Wheel", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]}]})");
  Frames(1);
  auto* wheel = truck->transform().Find("Wheel")->gameObject().GetComponent<MeshRenderer>();
  // The first frame has already put the wheel on the server, so this tests an update and not the
  // first placement. Only the parent moves: the wheel's local (1, 0, 0) plus the truck's (0, 0, 5)
  // gives (1, 0, 5).
  truck->transform().SetPosition({0, 0, 5});
  Frames(1);
  EXPECT_EQ(glm::vec3(server().instance(wheel->ServerInstance())->transform[3]),
            glm::vec3(1, 0, 5));
}

TEST_F(RenderComponentTest, OwnMaterialChangesOneRendererAndKeepsTheShared) {
  WritePreset("lamp", R"({"color": "#ffffff", "emission": "#202020"})");
  AddCamera();
  const std::string twoLamps = R"({"objects": [{"name": "Lamps", "children": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "lamp"}]},
    {"name": "B", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "lamp"}]}]}]})";
  WriteContent("lamps", twoLamps);
  ASSERT_NE(Instantiate("lamps"), nullptr);
  Frames(1);
  auto* a = world().Find("A")->GetComponent<MeshRenderer>();
  auto* b = world().Find("B")->GetComponent<MeshRenderer>();
  // The shared id is taken before anything calls material(), since changing a renderer's look
  // through that call moves it to a material of its own.
  const MaterialId shared = server().instance(a->ServerInstance())->material;
  EXPECT_EQ(server().instance(b->ServerInstance())->material, shared) << "one preset, one material";
  ASSERT_EQ(view().opaque.size(), 1u);
  EXPECT_EQ(view().opaque[0].count, 2u) << "both lamps in one instanced batch";

  // Changes made through material() go to this renderer's own copy, while sharedMaterial() keeps
  // reading the preset's values. All three changes are made before one frame and must arrive
  // together.
  a->material().SetColor({1, 0, 0, 1});
  a->material().SetEmission({1, 0.2f, 0, 1}, 2.0f);
  a->material().SetTextureOffset({0.5f, 0.25f});
  Frames(1);
  const MaterialId own = server().instance(a->ServerInstance())->material;
  // This check is fatal because the rest of the test compares the two materials, which means
  // nothing if both ids name the same one.
  ASSERT_NE(own, shared);
  const Material* m = server().material(own);
  EXPECT_EQ(m->baseColor, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m->emissive, glm::vec4(1, 0.2f, 0, 1));
  EXPECT_FLOAT_EQ(m->emissiveIntensity, 2.0f);
  EXPECT_EQ(m->textureOffset, glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(server().material(shared)->baseColor, glm::vec4(1.0f));
  EXPECT_EQ(a->sharedMaterial().color, glm::vec4(1.0f));
  EXPECT_EQ(server().instance(b->ServerInstance())->material, shared);

  a->material().SetColor({0, 1, 0, 1});  // a second change reuses the same own material
  Frames(1);
  EXPECT_EQ(server().instance(a->ServerInstance())->material, own);
  EXPECT_EQ(server().material(own)->baseColor, glm::vec4(0, 1, 0, 1));

  std::string error;
  // A texture that cannot be made is reported by a false return and a message containing the name
  // asked for.
  EXPECT_FALSE(a->material().SetTexture("no_such_texture", &error));
  EXPECT_NE(error.find("no_such_texture"), std::string::npos) << error;
}

TEST_F(RenderComponentTest, EqualLooksShareAMaterialAndEqualShapesAMesh) {
  AddCamera();
  std::string objects;
  // The boxes form a grid of ten along x and five along z, using the remainder and the
  // whole-number quotient of i: box 37 lands at (7, 0, 3). Red runs from 0 for box 0 to 0.98 for
  // box 49, so no two boxes have the same tint while the texture and tiling are equal throughout.
  for (int i = 0; i < 50; ++i) {
    if (i) objects += ",";
    objects +=
        R"({"name": "Box)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 10) +
        ", 0, " + std::to_string(i / 10) +
        R"(], "components": [{"type": "MeshRenderer", "texture": "concrete", "tiling": [2, 2], "color": [)" +
        std::to_string(i / 50.0) + R"(, 0.5, 0.5]}]})";
  }
  // This box has the same default shape as the others but another texture, so it must share their
  // mesh and not their material.
  objects += R"(, {"name": "Odd", "components": [{"type": "MeshRenderer", "texture": "brick"}]})";
  ASSERT_NE(Spawn("boxes", R"({"objects": [{"name": "Yard", "children": [)" + objects + "]}]}"),
            nullptr);
  Frames(1);
  const Instance* first =
      server().instance(world().Find("Box0")->GetComponent<MeshRenderer>()->ServerInstance());
  const Instance* last =
      server().instance(world().Find("Box49")->GetComponent<MeshRenderer>()->ServerInstance());
  const Instance* odd =
      server().instance(world().Find("Odd")->GetComponent<MeshRenderer>()->ServerInstance());
  EXPECT_EQ(first->mesh, last->mesh);
  EXPECT_EQ(first->mesh, odd->mesh);
  EXPECT_EQ(first->material, last->material) << "equal inline looks share one material";
  EXPECT_NE(first->material, odd->material);
  EXPECT_NE(first->tint, last->tint) << "the colour tints each renderer on its own";
  // Batches follow mesh and material, not tint: fifty concrete boxes make one and the brick box
  // the other. The counts are added up, 50 + 1 = 51, so the test does not depend on which batch
  // comes first.
  ASSERT_EQ(view().opaque.size(), 2u);
  EXPECT_EQ(view().opaque[0].count + view().opaque[1].count, 51u);
  const Material* concrete = server().material(first->material);
  EXPECT_TRUE(concrete->texture.valid());
  EXPECT_EQ(concrete->textureTiling, glm::vec2(2, 2));
}

TEST_F(RenderComponentTest, RendererSettingsReachTheInstance) {
  AddCamera();
  // "baseColor" and "transparent" belong to the material, unlike "color", which tints the
  // instance. The layer is written as an index, 3, but the server holds it as a bit, 1 << 3.
  GameObject* go = Spawn("crate", R"({"objects": [{"name": "Crate", "layer": 3, "components": [
    {"type": "MeshRenderer", "mesh": "box", "castShadows": false, "sortingOrder": 8, "transparent": true,
     "baseColor": [1, 1, 1, 0.5], "outline": {"enabled": true, "color": "#00ff00", "width": 5}}]}]})");
  ASSERT_NE(go, nullptr);
  Camera* camera = world().Find("Camera")->GetComponent<Camera>();
  // The mask has only the bit of layer 3, so the crate is drawn in the first frame. Below it is
  // changed to bit 0 alone, which drops the crate from the view.
  camera->cullingMask = 1u << 3;
  Frames(1);
  auto* r = go->GetComponent<MeshRenderer>();
  const Instance* inst = server().instance(r->ServerInstance());
  EXPECT_FALSE(inst->castShadows);
  EXPECT_EQ(inst->sortOrder, 8);
  EXPECT_EQ(inst->layer, 1u << 3);
  EXPECT_TRUE(inst->outline.enabled);
  EXPECT_EQ(inst->outline.color, glm::vec4(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(inst->outline.widthPixels, 5.0f);
  EXPECT_EQ(server().material(inst->material)->blend, BlendMode::Transparent);
  EXPECT_EQ(view().outlined.size(), 1u);

  r->SetOutlineColor({1, 0, 0, 1});
  r->SetOutlineEnabled(false);
  camera->cullingMask = 1u;  // layer 3 no longer drawn
  Frames(1);
  EXPECT_FALSE(server().instance(r->ServerInstance())->outline.enabled);
  EXPECT_EQ(view().instancesVisible, 0u);
}

TEST_F(RenderComponentTest, BadRendererContentFailsWithTheReason) {
  // The key is misspelled on purpose: the preset is well-formed JSON, but an unknown key makes it
  // fail to load instead of being ignored.
  WritePreset("broken", R"({"colour": "#ffffff"})");
  // Each pair is one field, spliced into an otherwise valid component, and a piece of the message
  // it must cause. With a single bad field per case, the failure can only come from that field.
  const std::pair<std::string, std::string> cases[] = {
      {R"("mesh": "teapot")", "expected box, cylinder"},
      {R"("mesh": "models/missing.obj")", "cannot read"},
      {R"("mesh": "../outside.obj")", "stay inside the content folder"},
      {R"("texture": "marble")", "not a procedural texture"},
      {R"("texture": "textures/none.png")", "no such file"},
      {R"("material": "no_such_preset")", "render/materials/no_such_preset.json"},
      {R"("material": "broken")", "unknown material value 'colour'"},
      {R"("outline": {"thickness": 2})", "unknown outline value 'thickness'"},
      {R"("segments": -1)", "MeshRenderer.segments"},
      {R"("color": "red")", "MeshRenderer.color"},
  };
  for (const auto& [field, reason] : cases) {
    SCOPED_TRACE(field);
    WriteContent("bad", R"({"objects": [{"name": "B", "components": [{"type": "MeshRenderer", )" +
                            field + "}]}]}");
    std::string error;
    // Bad content is refused while the template loads, before an object or server instance exists,
    // so this test needs neither a camera nor a frame.
    EXPECT_FALSE(LoadTemplate("bad", error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(RenderComponentTest, ObjMeshesComeFromContent) {
  std::filesystem::create_directories(contentRoot_ / "models");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Spawn reads it. The folder has to exist first, since opening a stream does not create
  // one. Face indices in OBJ count from 1.
  std::ofstream(contentRoot_ / "models/ramp.obj") << "v 0 0 0\nv 4 0 0\nv 4 1 2\nf 1 2 3\n";
  AddCamera();
  GameObject* go = Spawn("ramp", R"({"objects": [{"name": "Ramp", "components": [
    {"type": "MeshRenderer", "mesh": "models/ramp.obj"}]}]})");
  ASSERT_NE(go, nullptr);
  Frames(1);
  const auto bounds = server().meshBounds(
      server().instance(go->GetComponent<MeshRenderer>()->ServerInstance())->mesh);
  ASSERT_TRUE(bounds);
  // The largest corner comes from the third vertex, (4, 1, 2), which shows that the coordinates
  // load without a change of scale.
  EXPECT_EQ(bounds->max, glm::vec3(4, 1, 2));
}

// --- cameras -------------------------------------------------------------------------------

TEST_F(RenderComponentTest, ActiveCamerasDrawInDepthOrder) {
  // The cameras are added in the opposite order to their depths: Back comes first with 2, Front
  // second with -1. Front must still be view 0, so drawing in order of creation would fail the
  // test.
  Camera* back = AddCamera("Back");
  back->depth = 2;
  Camera* front = AddCamera("Front");
  front->depth = -1;
  front->transform().SetPosition({5, 5, 5});
  Camera* off = AddCamera("Off");
  off->depth = 0;
  // One camera is left out through its inactive object and the next through its disabled
  // component; either is enough to drop its view.
  off->gameObject().SetActive(false);
  Camera* disabled = AddCamera("Disabled");
  disabled->SetEnabled(false);
  Frames(1);
  ASSERT_EQ(plan().viewCount, 2u);
  EXPECT_NEAR(glm::length(view(0).eye - glm::vec3(5, 5, 5)), 0.0f, 1e-4f);
  // Back is never moved, so this is the position that AddCamera gives a new camera.
  EXPECT_NEAR(glm::length(view(1).eye - glm::vec3(0, 2, -10)), 0.0f, 1e-4f);

  off->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(plan().viewCount, 3u);
  world().Destroy(&front->gameObject());
  // The first of the two frames still plans a view for the destroyed camera; the second is the
  // first one planned without it.
  Frames(2);  // destroyed at the end of the first
  EXPECT_EQ(plan().viewCount, 2u);
}

TEST_F(RenderComponentTest, CameraViewMirrorsTheLeftHandedWorld) {
  Camera* camera = AddCamera();
  camera->transform().SetPosition({0, 0, 0});
  // The matrix is asked for straight after the move, with no frame between, so it has to follow
  // the transform as it stands.
  const glm::mat4 view = camera->ViewMatrix();
  // The server's camera looks down its -z: a point ahead (+z) lands there,
  // and +x stays +x (the right of the screen).
  EXPECT_NEAR((view * glm::vec4(0, 0, 5, 1)).z, -5.0f, 1e-5f);
  EXPECT_NEAR((view * glm::vec4(1, 0, 5, 1)).x, 1.0f, 1e-5f);
  // A negative determinant means that the view contains a reflection, which turns the left-handed
  // world into the right-handed space the server looks through. A reflection also reverses the
  // winding of triangles on the screen, which matters to anything that culls by facing.
  EXPECT_LT(glm::determinant(glm::mat3(view)), 0.0f);

  // Turning 90 degrees about y takes forward from +z to +x and right from +x to -z. That is why
  // the point at z 3 below must land left of the centre. The z that WorldToScreenPoint returns is
  // the distance ahead, 10 here, and not a depth between 0 and 1.
  camera->transform().SetEulerAngles({0, 90, 0});  // now looking along +x
  const glm::vec2 screen = camera->ScreenSize();
  const glm::vec3 ahead = camera->WorldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(ahead.x, screen.x / 2, 0.5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_LT(camera->WorldToScreenPoint({10, 0, 3}).x, screen.x / 2)
      << "+z is on the left looking along +x";
  // The ray through the centre of the screen must run straight ahead, the reverse of the
  // projection checked above.
  const CameraRay ray = camera->ScreenPointToRay({screen.x / 2, screen.y / 2});
  EXPECT_NEAR(glm::length(ray.direction - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(RenderComponentTest, CameraFieldsReachTheServer) {
  Camera* c = AddCamera();
  c->fieldOfView = 40;
  // The rectangle holds x, y, width and height as fractions of the screen. On the 1280 by 720
  // headless target the right half becomes x 640, y 0, 640 wide and 720 high.
  c->rect = {0.5f, 0, 0.5f, 1};
  c->clearFlags = CameraClear::SolidColor;
  c->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  Frames(1);
  const gfx::Camera* s = server().camera(c->ServerCamera());
  EXPECT_FLOAT_EQ(s->fieldOfViewDegrees, 40);
  EXPECT_EQ(s->clear, ClearMode::Color);
  EXPECT_EQ(s->clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(view().viewport, glm::ivec4(640, 0, 640, 720));
  EXPECT_EQ(Camera::Main(), c);
}

// --- light and sky -------------------------------------------------------------------------

TEST_F(RenderComponentTest, TheLightIsTheSunAndSwitchesOff) {
  AddCamera();
  Frames(1);
  EXPECT_FALSE(server().light().enabled) << "no Light, no sun";
  // A light shines along its object's forward axis. A turn of 90 degrees about x tips +z down to
  // -y, so this sun points straight down.
  GameObject* sun = Spawn("sun", R"({"objects": [{"name": "Sun", "rotation": [90, 0, 0],
    "components": [{"type": "Light", "color": "#ffeecc", "intensity": 1.5, "shadows": false}]}]})");
  Frames(1);
  const DirectionalLight& light = server().light();
  EXPECT_TRUE(light.enabled);
  EXPECT_NEAR(glm::length(light.direction - glm::vec3(0, -1, 0)), 0.0f, 1e-5f)
      << "forward, tipped down";
  EXPECT_FLOAT_EQ(light.intensity, 1.5f);
  EXPECT_FALSE(light.castShadows);
  // Deactivating the object and destroying it must both switch the server's light off; otherwise
  // the last sun would go on shining.
  sun->SetActive(false);
  Frames(1);
  EXPECT_FALSE(server().light().enabled);
  sun->SetActive(true);
  Frames(1);
  EXPECT_TRUE(server().light().enabled);
  world().Destroy(sun);
  Frames(1);
  EXPECT_FALSE(server().light().enabled);
}

TEST_F(RenderComponentTest, SkyLookAppliesAPresetAndItsRefinements) {
  // The preset sets an ambient intensity of 0.2 and the component below asks for 0.5. The
  // component's value wins, while the horizon and fog density it does not mention stay as the
  // preset has them.
  WriteContent("render/skies/dusk", R"({"zenith": "#102040", "horizon": [0.9, 0.5, 0.3],
    "fogDensity": 0.01, "ambientIntensity": 0.2, "cloudCover": 0})");
  AddCamera();
  GameObject* go = Spawn("sky", R"({"objects": [{"name": "Sky", "components": [
    {"type": "SkyLook", "sky": "dusk", "ambientIntensity": 0.5}]}]})");
  ASSERT_NE(go, nullptr);
  Frames(1);
  EXPECT_EQ(server().sky().horizon, glm::vec4(0.9f, 0.5f, 0.3f, 1));
  EXPECT_FLOAT_EQ(server().sky().fogDensity, 0.01f);
  EXPECT_FLOAT_EQ(server().ambient().intensity, 0.5f);

  std::string error;
  // A missing preset fails in the same two ways as a bad one: a false return at run time here, and
  // a refused template when content names it.
  EXPECT_FALSE(render_->SetSkyPreset("nowhere", &error));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
  WriteContent(
      "bad",
      R"({"objects": [{"name": "S", "components": [{"type": "SkyLook", "sky": "nowhere"}]}]})");
  EXPECT_FALSE(LoadTemplate("bad", error));
  WriteContent("render/skies/odd", R"({"zenith": "#102040", "stars": 5})");
  EXPECT_FALSE(render_->SetSkyPreset("odd", &error));
  EXPECT_NE(error.find("unknown sky value 'stars'"), std::string::npos) << error;
}

// --- lines, texts, particles ---------------------------------------------------------------

TEST_F(RenderComponentTest, LinesInLocalSpaceFollowTheirObject) {
  AddCamera();
  GameObject* go =
      Spawn("line", R"({"objects": [{"name": "Rope", "position": [0, 5, 0], "components": [
    {"type": "LineRenderer", "positions": [[0, 0, 0], [0, -5, 0]], "width": 0.2, "useWorldSpace": false,
     "color": "#ff8800"}]}]})");
  auto* line = go->GetComponent<LineRenderer>();
  Frames(1);
  const Line* l = server().line(line->ServerLine());
  ASSERT_EQ(l->points.size(), 2u);
  // The server receives world positions. The local end (0, -5, 0) on an object at height 5 becomes
  // (0, 0, 0), and after the move to (2, 5, 0) the first point, the local origin, becomes (2, 5,
  // 0).
  EXPECT_EQ(l->points[1], glm::vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(l->width, 0.2f);
  go->transform().SetPosition({2, 5, 0});
  Frames(1);
  EXPECT_EQ(server().line(line->ServerLine())->points[0], glm::vec3(2, 5, 0));

  // The stored points are not converted by the switch; the same numbers are now read as world
  // positions. Point 1 therefore arrives as (0, -5, 0), without the object's offset of (2, 5, 0).
  line->SetUseWorldSpace(true);
  line->SetPositionCount(3);
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(7, {1, 1, 1});  // outside the line: ignored
  Frames(1);
  const Line* w = server().line(line->ServerLine());
  ASSERT_EQ(w->points.size(), 3u);
  EXPECT_EQ(w->points[1], glm::vec3(0, -5, 0)) << "the new point copies the last one";
  EXPECT_EQ(w->points[2], glm::vec3(9, 9, 9));
}

TEST_F(RenderComponentTest, TextMeshUpdatesItsText) {
  AddCamera();
  GameObject* go = Spawn("sign", R"({"objects": [{"name": "Sign", "components": [
    {"type": "TextMesh", "text": "STOP", "size": 1.5, "anchor": "upperLeft", "color": "#ff0000"}]}]})");
  auto* text = go->GetComponent<TextMesh>();
  Frames(1);
  const gfx::TextMesh* t = server().text(text->ServerText());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "STOP");
  // The one anchor word in the content is split in two on the server: "upperLeft" gives left
  // alignment and a top anchor.
  EXPECT_EQ(t->align, TextAlign::Left);
  EXPECT_EQ(t->anchor, TextAnchor::Top);
  text->SetText("GO");
  Frames(1);
  EXPECT_EQ(server().text(text->ServerText())->text, "GO");
  EXPECT_FALSE(view().texts.empty()) << "laid out with the default font";
}

TEST_F(RenderComponentTest, ParticlesPlayOnAwakeAndStopWhenDeactivated) {
  AddCamera();
  GameObject* go = Spawn("party", R"({"objects": [{"name": "Confetti", "components": [
    {"type": "ParticleSystem", "preset": "confetti", "burst": 30}]}]})");
  auto* p = go->GetComponent<ParticleSystem>();
  EXPECT_TRUE(p->isPlaying()) << "asked to play before the server system exists";
  Frames(2);
  EXPECT_EQ(p->particleCount(), 30);
  EXPECT_FALSE(view().particles.empty());
  go->SetActive(false);
  // Deactivating clears the particles at once, with no frame in between. Activating again starts
  // afresh, so the count below is 30 and not 60.
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(p->particleCount(), 30) << "playOnAwake bursts again";

  WriteContent(
      "bad",
      R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "preset": "fireworks"}]}]})");
  std::string error;
  EXPECT_FALSE(LoadTemplate("bad", error));
  EXPECT_NE(error.find("unknown particle preset 'fireworks'"), std::string::npos) << error;
}

TEST_F(RenderComponentTest, LocalParticlesMoveWithTheirEmitter) {
  AddCamera();
  // The two emitters differ only in their simulation space. Speed and gravity are zero, so a
  // particle can change place only by being carried along, and a rate of 0 without looping leaves
  // just the burst of five.
  const std::string both = R"({"objects": [{"name": "Emitters", "children": [
    {"name": "Local", "components": [{"type": "ParticleSystem", "preset": "smoke", "simulationSpace": "local",
      "rate": 0, "burst": 5, "speed": [0, 0], "gravity": [0, 0, 0], "loop": false}]},
    {"name": "World", "components": [{"type": "ParticleSystem", "preset": "smoke",
      "rate": 0, "burst": 5, "speed": [0, 0], "gravity": [0, 0, 0], "loop": false}]}]}]})";
  ASSERT_NE(Spawn("two", both), nullptr);
  // This frame releases the bursts while both emitters are still at the origin. Moving them
  // earlier would start both sets at x 10 and hide the difference.
  Frames(1);
  world().Find("Local")->transform().SetPosition({10, 0, 0});
  world().Find("World")->transform().SetPosition({10, 0, 0});
  Frames(1);
  auto firstX = [&](const char* name) {
    const auto* s =
        server().particles(world().Find(name)->GetComponent<ParticleSystem>()->ServerParticles());
    // The at() call throws if no particle is alive, so an empty system fails the test instead of
    // reading past the end.
    return s->particles().at(0).position.x;
  };
  EXPECT_GT(firstX("Local"), 9.0f);
  EXPECT_LT(firstX("World"), 1.0f);
}

// --- the service ---------------------------------------------------------------------------

TEST_F(RenderComponentTest, AServiceStartedLaterAdoptsTheScene) {
  // The engine is given a plain pointer, so the service is taken out before it is destroyed; in
  // the other order the engine would be left with a dangling one.
  engine().RemoveService(render_.get());
  render_.reset();
  GameObject* go =
      Spawn("box", R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer"}]}]})");
  Frames(1);  // no service: the renderer just waits
  render_ = RenderService::CreateHeadless();
  engine().AddService(render_.get());
  AddCamera();
  Frames(1);
  EXPECT_NE(server().instance(go->GetComponent<MeshRenderer>()->ServerInstance()), nullptr);
  // The two proxies are the box, made while there was no service, and the camera added afterwards.
  EXPECT_EQ(render_->ProxyCount(), 2);
}

TEST_F(RenderComponentTest, QualityAndScreenshotsHeadless) {
  // Levels above the highest are clamped, so 7 reads back as 2.
  render_->SetQuality(7);
  EXPECT_EQ(render_->Quality(), 2);
  render_->SetQuality(0);
  EXPECT_EQ(server().quality(), 0);
  std::string error;
  // The two failures depend on the order: before a frame has run there is nothing to save, and
  // after one the headless service says that it draws nothing.
  EXPECT_FALSE(render_->SaveScreenshot("never.png", &error));
  EXPECT_NE(error.find("no frame"), std::string::npos) << error;
  Frames(1);
  EXPECT_FALSE(render_->SaveScreenshot("never.png", &error));
  EXPECT_NE(error.find("draws nothing"), std::string::npos) << error;
  EXPECT_EQ(render_->Totals().frames, 1);
}

// Every preset the game ships loads, and every texture it names can be made.
TEST(RenderContentTest, ShippedPresetsLoad) {
  // This test reads the real content folder in the source tree, unlike the fixture's tests, which
  // write their own files.
  Engine engine(std::filesystem::path(RC_SOURCE_DIR) / "content");
  for (const char* folder : {"materials", "skies"}) {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(RC_SOURCE_DIR) / "content/render" / folder)) {
      // Assets are loaded by name without folder or extension, so "city.json" is asked for as
      // "city".
      const std::string name = entry.path().stem().string();
      SCOPED_TRACE(name);
      std::string error;
      if (std::string(folder) == "materials") {
        auto look = Assets::Load<MaterialAsset>(name, error);
        // The check is fatal because the look is dereferenced next, so the first bad material ends
        // the test. A bad sky is only recorded and the loop goes on.
        ASSERT_TRUE(look) << error;
        if (!look->texture.empty()) {
          EXPECT_TRUE(checkTextureName(look->texture, error)) << error;
        }
      } else {
        EXPECT_TRUE(Assets::Load<SkyPreset>(name, error)) << error;
      }
    }
  }
  // The scan above can only test files that exist. Naming these three makes the test fail if one
  // of them is removed or renamed.
  for (const char* sky : {"city", "desert", "offroad"}) {
    std::string error;
    EXPECT_TRUE(Assets::Load<SkyPreset>(sky, error)) << error;
  }
}

}  // namespace
}  // namespace rc::test
