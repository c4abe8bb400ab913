// A street scene like the game's (road, grass, buildings, a work truck with
// an outline, a guide curve, a label, smoke, a translucent checkpoint and a
// UI panel), drawn at each quality level and written to
// build/.../render_test_output/street_q*.png for people to look at. The
// checks are coarse: the things of the scene are where they should be.

#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace rc {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Builds translation * rotation * scale, so a point is scaled first, then turned about Y, then
// moved. With p = (5, 0, 0), a scale of 2 and a yaw of 90 degrees, the point (1, 0, 0) becomes (2,
// 0, 0), then (0, 0, -2), then (5, 0, -2).
glm::mat4 pose(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f), float yawDegrees = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return glm::scale(m, scale);
}

// Holds the street shared by the tests below. buildStreet has to run before addPanel, because the
// panel's title uses the font loaded there.
class RenderGlStreet : public RenderGl {
 protected:
  void buildStreet() {
    RenderServer& s = *server_;
    const MeshId box = s.createMesh(makeBox());
    const MeshId plane = s.createMesh(makePlane(1, 1));
    const MeshId wheel = s.createMesh(makeCylinder(0.45f, 0.3f, 20));
    const MeshId ball = s.createMesh(makeSphere(1.0f, 20, 12));
    const MeshId post = s.createMesh(makeCylinder(0.08f, 1.0f, 10));

    const TextureId grassTex = s.createTexture(makeGrassImage());
    const TextureId asphaltTex = s.createTexture(makeAsphaltImage());
    // The plane is stretched to 300 by 300, so 60 repeats make each grass tile 5 units wide.
    const MaterialId grass =
        s.createMaterial({.texture = grassTex, .textureTiling = {60, 60}, .specular = 0.0f});
    // On a road of 8 by 200, 2 by 50 repeats give square tiles of 4 by 4, so the asphalt isn't
    // stretched along the street.
    const MaterialId asphalt =
        s.createMaterial({.texture = asphaltTex, .textureTiling = {2, 50}, .specular = 0.1f});
    const MaterialId paint =
        s.createMaterial({.baseColor = {0.95f, 0.95f, 0.9f, 1}, .specular = 0.1f});
    const MaterialId concrete =
        s.createMaterial({.baseColor = {0.72f, 0.71f, 0.68f, 1}, .specular = 0.05f});
    // Sets no base colour, as the buildings that share it get their tints per instance.
    const MaterialId wall = s.createMaterial({.specular = 0.05f});
    const MaterialId bark =
        s.createMaterial({.baseColor = {0.42f, 0.3f, 0.2f, 1}, .specular = 0.0f});
    const MaterialId leaves =
        s.createMaterial({.baseColor = {0.3f, 0.55f, 0.22f, 1}, .specular = 0.05f});
    const MaterialId truckPaint =
        s.createMaterial({.baseColor = {0.95f, 0.55f, 0.1f, 1}, .specular = 0.5f});
    const MaterialId glass =
        s.createMaterial({.baseColor = {0.2f, 0.25f, 0.3f, 1}, .specular = 0.9f});
    const MaterialId rubber =
        s.createMaterial({.baseColor = {0.12f, 0.12f, 0.12f, 1}, .specular = 0.1f});
    const MaterialId lamp =
        s.createMaterial({.baseColor = {0.2f, 0.2f, 0.2f, 1}, .emissive = {1.0f, 0.2f, 0.1f, 1}});
    // Drawn from both sides, so the far wall of the cylinder shows through the near one.
    const MaterialId checkpoint = s.createMaterial({.baseColor = {1.0f, 0.85f, 0.1f, 0.35f},
                                                    .lit = false,
                                                    .blend = BlendMode::Transparent,
                                                    .doubleSided = true});

    // The grass lies 0.02 below the road, because two surfaces at the same height would flicker
    // through each other.
    s.createInstance({plane, grass, pose({0, -0.02f, -60}, {300, 1, 300})});
    s.createInstance({plane, asphalt, pose({0, 0, -60}, {8, 1, 200})});
    // Dashes 2 long start every 5 units from z = 30 down to -165, which leaves gaps of 3. They sit
    // just above the asphalt for the same reason as the road above the grass.
    for (int i = 0; i < 40; ++i) {
      s.createInstance({box, paint, pose({0, 0.01f, 30.0f - i * 5.0f}, {0.15f, 0.02f, 2.0f})});
    }
    // Each strip is 2 wide and centred 5 from the middle, so it runs from 4, the road's edge, to
    // 6.
    for (float side : {-1.0f, 1.0f}) {
      s.createInstance({box, concrete, pose({side * 5.0f, 0.1f, -60}, {2.0f, 0.2f, 200})});
    }
    // Buildings on both sides: one mesh and one material, coloured per instance.
    const Color tints[] = {{0.85f, 0.78f, 0.68f, 1},
                           {0.7f, 0.75f, 0.8f, 1},
                           {0.9f, 0.6f, 0.5f, 1},
                           {0.8f, 0.8f, 0.75f, 1},
                           {0.6f, 0.65f, 0.55f, 1}};
    // The remainders vary height and width in a fixed pattern, so each run draws the same street.
    // For i = 7: right side, h = 6 + 4 * 3 = 18, w = 7 and z = 10 - 3 * 12 = -26. Half the width
    // is added to x, so the fronts line up at 10 whatever the width.
    for (int i = 0; i < 24; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const float h = 6.0f + static_cast<float>((i * 7) % 5) * 3.0f;
      const float w = 7.0f + static_cast<float>((i * 3) % 3) * 2.0f;
      s.createInstance(
          {box, wall,
           pose({side * (10.0f + w * 0.5f), h * 0.5f, 10.0f - (i / 2) * 12.0f}, {w, h, 9}),
           tints[i % 5]});
    }
    // Trees stand 7 from the middle, between the strips and the house fronts. A trunk 2.4 high is
    // centred at 1.2 to rest on the ground, and the crown reaches down to 1.6 so that it overlaps
    // the trunk.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 base{i % 2 ? 7.0f : -7.0f, 0, -4.0f - i * 10.0f};
      s.createInstance({post, bark, pose(base + glm::vec3(0, 1.2f, 0), {2.5f, 2.4f, 2.5f})});
      s.createInstance({ball, leaves, pose(base + glm::vec3(0, 3.2f, 0), {1.4f, 1.6f, 1.4f})});
    }
    // The truck: body, cab, windows, wheels and a beacon.
    truck_ = s.createInstance({box, truckPaint, pose({-1.8f, 1.1f, 0}, {2.2f, 1.2f, 4.6f})});
    s.createInstance({box, truckPaint, pose({-1.8f, 2.1f, -1.3f}, {2.1f, 1.0f, 1.8f})});
    s.createInstance({box, glass, pose({-1.8f, 2.2f, -2.2f}, {1.9f, 0.6f, 0.05f})});
    for (float x : {-2.95f, -0.65f}) {
      for (float z : {-1.5f, 1.5f}) {
        Instance w{wheel, rubber, pose({x, 0.45f, z})};
        // Lays the cylinder's axis along X, as an axle runs. It is multiplied on the right, so the
        // wheel turns about its own centre, which is one radius above the road.
        w.transform = glm::rotate(w.transform, glm::radians(90.0f), glm::vec3(0, 0, 1));
        s.createInstance(w);
      }
    }
    s.createInstance({ball, lamp, pose({-1.8f, 2.7f, -1.0f}, glm::vec3(0.15f))});
    // The outline is set on the truck's body alone; cab, windows and wheels are instances of their
    // own.
    s.instance(truck_)->outline = {true, {0.2f, 1.0f, 0.4f, 1.0f}, 3.0f};
    // A crate, a checkpoint volume and a sign label ahead.
    s.createInstance({box, s.createMaterial({.baseColor = {0.6f, 0.42f, 0.22f, 1}}),
                      pose({2.0f, 0.5f, -12}, glm::vec3(1.0f))});
    s.createInstance(
        {s.createMesh(makeCylinder(2.0f, 3.0f, 32)), checkpoint, pose({-1.8f, 1.5f, -22})});

    Line guide;
    // The curve starts just ahead of the truck and bends towards the crate, 0.05 above the road so
    // that the asphalt doesn't hide it.
    guide.points = sampleQuadraticBezier({-1.8f, 0.05f, -2.5f}, {-1.8f, 0.05f, -7.0f},
                                         {0.5f, 0.05f, -12.0f}, 24);
    guide.width = 0.25f;
    guide.color = {0.2f, 0.9f, 1.0f, 0.9f};
    s.createLine(guide);

    auto font = s.loadFont(kFontPath, 64);
    ASSERT_TRUE(font) << font.error();
    font_ = *font;
    s.createText({.text = "DELIVERY",
                  .font = font_,
                  .size = 0.9f,
                  .color = {1, 1, 1, 1},
                  .transform = pose({-1.8f, 4.2f, -22}),
                  .billboard = true});

    const ParticlesId smoke = s.createParticles(smokePreset(), 3);
    s.particles(smoke)->setTransform(pose({-0.8f, 2.6f, 1.8f}));
    s.particles(smoke)->play();
    // Runs the smoke for 3 seconds in small steps, so that the plume has already formed when the
    // first frame is drawn.
    for (int i = 0; i < 90; ++i) s.updateParticles(1.0f / 30.0f);

    Camera cam;
    cam.view = glm::lookAt(glm::vec3(-1.5f, 4.5f, 9.0f), glm::vec3(-1.0f, 1.2f, -6.0f),
                           glm::vec3(0, 1, 0));
    cam.fieldOfViewDegrees = 55.0f;
    s.createCamera(cam);
    s.light().direction = {-0.45f, -0.75f, -0.5f};
    s.sky().cloudCover = 0.4f;
  }

  // A small HUD panel with a title drawn from the same font atlas.
  void addPanel() {
    OverlayBatch& ui = server_->overlay();
    ui.addQuad({16, 16, 220, 56}, {0.05f, 0.08f, 0.12f, 0.7f});
    // The bar fills 60 percent of the panel's width, 132 of 220 pixels, and its bottom edge at 72
    // meets the panel's.
    ui.addQuad({16, 68, 220 * 0.6f, 4}, {1.0f, 0.75f, 0.1f, 1});
    FontAtlas* atlas = server_->font(font_);
    const TextLayout title = atlas->layout("Coins 1,250", TextAlign::Left);
    const float scale = 28.0f / atlas->lineHeight();
    for (const GlyphQuad& g : title.quads) {
      ui.addQuad({28 + g.rect.x * scale, 26 + g.rect.y * scale, g.rect.width * scale,
                  g.rect.height * scale},
                 {1, 1, 1, 1}, server_->fontTexture(font_), g.uv);
    }
  }

  InstanceId truck_;
  FontId font_;
};

TEST_F(RenderGlStreet, StreetSceneAtEveryQualityLevel) {
  buildStreet();
  for (int quality = 0; quality < 3; ++quality) {
    server_->setQuality(quality);
    // The panel is added again for each frame, after the quality is set and before rendering.
    addPanel();
    const Image frame = renderFrame();
    std::string error;
    EXPECT_TRUE(
        writePng(frame, outputPath("street_q" + std::to_string(quality) + ".png"), 1, &error))
        << error;

    const Color sky = frame.get(kWidth / 2, 90);
    EXPECT_GT(sky.b, sky.r) << "quality " << quality;
    // This point is inside the panel but left of the title, which starts at x = 28. The panel is
    // 70 percent opaque and adds 0.175 to the sum, so even a sky summing to 2.5 gives only 0.175 +
    // 0.75 = 0.925.
    const Color panel = frame.get(20, 50);
    EXPECT_LT(panel.r + panel.g + panel.b, 1.0f) << "dark HUD panel";
    EXPECT_GT(frame.get(16 + 60, 70).r, 0.9f) << "progress bar";
    const FrameStats& st = server_->stats();
    // The scene has well over 100 instances, so this holds only if those with the same mesh and
    // material are drawn together.
    EXPECT_LT(st.drawCalls, 40) << "batched, quality " << quality;
  }
}

// The three looks the game's levels choose from are three parameter sets of
// one sky (they will live in content); each must read as its own place.
TEST_F(RenderGlStreet, CityDesertAndOffRoadSkiesAreParameterSets) {
  buildStreet();
  // A copy, taken before the loop overwrites the server's sky. The other two looks start from it,
  // so fields they don't set keep the city's values.
  SkyParams city = server_->sky();
  SkyParams desert = city;
  desert.zenith = {0.35f, 0.55f, 0.85f, 1};
  desert.horizon = {0.93f, 0.84f, 0.68f, 1};
  desert.ground = {0.8f, 0.68f, 0.5f, 1};
  desert.sunColor = {1.0f, 0.9f, 0.7f, 1};
  desert.sunGlow = 0.6f;
  desert.cloudCover = 0.08f;
  desert.fogDensity = 0.004f;
  SkyParams offroad = city;
  offroad.zenith = {0.3f, 0.42f, 0.6f, 1};
  offroad.horizon = {0.66f, 0.72f, 0.74f, 1};
  offroad.ground = {0.36f, 0.38f, 0.3f, 1};
  offroad.cloudCover = 0.7f;
  offroad.cloudColor = {0.85f, 0.87f, 0.9f, 1};
  offroad.fogDensity = 0.006f;
  // The order matters: the final check takes index 0 as the city and compares the other two with
  // it.
  const std::pair<const char*, SkyParams> looks[] = {
      {"city", city}, {"desert", desert}, {"offroad", offroad}};
  std::vector<Color> zeniths;
  for (const auto& [name, sky] : looks) {
    server_->sky() = sky;
    const Image frame = renderFrame();
    std::string error;
    EXPECT_TRUE(writePng(frame, outputPath(std::string("sky_") + name + ".png"), 1, &error))
        << error;
    zeniths.push_back(frame.get(kWidth / 2 + 40, 4));
  }
  // Adds up how far the desert and off-road colours lie from the city's. The vec3 leaves out
  // alpha.
  EXPECT_GT(glm::length(glm::vec3(zeniths[0] - zeniths[1])) +
                glm::length(glm::vec3(zeniths[0] - zeniths[2])),
            0.1f);
}

}  // namespace
}  // namespace rc
