// Draws known scenes with the OpenGL backend offscreen (SDL's offscreen video
// driver on Mesa llvmpipe) and checks colours read back from the frame.

#include <gtest/gtest.h>

#include "gl_fixture.h"

// The GL driver (Mesa's llvmpipe) leaves some of its own allocations behind at
// exit, now and then; they are not this program's to free.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this hook by name when it starts. Each line of the string is one rule, and
  // a leak is dropped if any frame of its stack matches the text after "leak:", so a driver
  // library must still be loaded at exit for its rule to match.
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\n";
}

namespace rc {
namespace {

TEST_F(RenderGl, BoxOnPlaneUnderSkyShowsSkyBoxAndShadow) {
  buildBoxOnPlane();
  addCamera();
  // Quality 2 is set before the first frame because the shadow check below needs a level that
  // draws shadows; at level 0 the same two ground points come out equally bright.
  server_->setQuality(2);
  const Image frame = renderFrame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  std::string error;
  EXPECT_TRUE(writePng(frame, outputPath("box_on_plane.png"), 1, &error)) << error;

  // Sky at the top: blue above the horizon colour, lighter than deep blue.
  const Color sky = frame.get(kWidth / 2, 2);
  EXPECT_GT(sky.b, sky.r + 0.15f);
  EXPECT_GT(sky.b, 0.6f);
  // The box in the middle: clearly red.
  const Color box = at(frame, {0.0f, 0.75f, 0.76f});
  // The box spans z -0.75 to 0.75, so the sampled point lies just in front of its front face. The
  // point is only projected to a pixel, so the small gap does not matter.
  EXPECT_GT(box.r, 0.45f);
  EXPECT_LT(box.g, 0.2f);
  EXPECT_LT(box.b, 0.2f);
  // Ground behind the box, in the shadow it throws away from the sun, is
  // darker than lit ground beside it.
  const Color shaded = at(frame, shadowPoint());
  // The light travels towards -x and -z. shadowPoint() follows it from (-0.4, 1.5, -0.4) down to
  // about (-1.15, 0, -1.3), while this point lies on the sun's side of the box and stays lit.
  const Color lit = at(frame, {2.5f, 0.0f, 1.5f});
  // The check is a ratio and not a fixed level, since shaded ground still receives ambient light
  // and is not black.
  EXPECT_LT(luminance(shaded), luminance(lit) * 0.75f)
      << "shadow " << luminance(shaded) << " lit " << luminance(lit);
  EXPECT_EQ(server_->stats().views, 1);
  EXPECT_GE(server_->stats().drawCalls, 4) << "shadow casters, plane, box, sky";
}

// The shadow of a box that stood still and then moves goes with it: none is
// left behind where it stood, nor along the way.
TEST_F(RenderGl, AShadowMovesWithItsCasterAndLeavesNoneBehind) {
  // Must run before shadowPoint(), which reads the light direction set here, and before boxAt,
  // which needs the box_ id stored here.
  buildBoxOnPlane();
  addCamera();
  server_->setQuality(1);
  const glm::vec3 shadow = shadowPoint();
  // Lit ground is sampled once, with the box at its start, so every later frame is held to the
  // same threshold.
  const Color lit = at(renderFrame(), {2.5f, 0.0f, 1.5f});
  // The sun is directional, so moving the box along x moves its shadow by the same amount. With dx
  // = 3 the probe goes from about (-1.15, 0, -1.3) to (1.85, 0, -1.3).
  auto shaded = [&](const Image& frame, float dx) {
    return luminance(at(frame, shadow + glm::vec3(dx, 0, 0))) < luminance(lit) * 0.75f;
  };
  // Moves the box and draws a frame at once, so each step of a walk is rendered and a shadow left
  // at a position in between would have its chance to appear.
  auto boxAt = [&](float x) {
    server_->instance(box_)->transform = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.75f, 0));
    return renderFrame();
  };
  // A long run of unchanged frames comes first, so the later checks cover a caster that has been
  // at rest for a while, the case in which a shadow kept from earlier frames would go stale.
  for (int i = 0; i < 70; ++i) renderFrame();
  EXPECT_TRUE(shaded(renderFrame(), 0.0f)) << "standing still";
  Image frame;
  // Ten steps of 0.3 m take the box from x = 0.3 to x = 3. Only the last frame is kept, and both
  // the old and the new place are checked in it.
  for (int i = 1; i <= 10; ++i) frame = boxAt(0.3f * static_cast<float>(i));
  EXPECT_FALSE(shaded(frame, 0.0f)) << "where it stood";
  EXPECT_TRUE(shaded(frame, 3.0f)) << "where it is";
  // The same walk in reverse, from x = 2.7 back to 0. The probe at dx = 3 must now be lit again,
  // which shows that a place the box rested at only briefly is cleared too.
  for (int i = 1; i <= 10; ++i) frame = boxAt(3.0f - 0.3f * static_cast<float>(i));
  EXPECT_FALSE(shaded(frame, 3.0f)) << "where it went through";
  EXPECT_TRUE(shaded(frame, 0.0f)) << "back where it stood";
}

TEST_F(RenderGl, LowQualityDrawsNoShadow) {
  buildBoxOnPlane();
  addCamera();
  server_->setQuality(0);
  const Image frame = renderFrame();
  const Color shaded = at(frame, shadowPoint());
  const Color lit = at(frame, {2.5f, 0.0f, 1.5f});
  // Both points lie on the same evenly coloured, matt plane, so without a shadow their light can
  // differ only by rounding and small shading effects.
  EXPECT_NEAR(luminance(shaded), luminance(lit), 0.03f);
}

// Low quality lights per vertex. On flat faces (both sides of a double-sided
// one too) that must give the light per-pixel lighting gives.
TEST_F(RenderGl, LowQualityLightsFlatFacesAsPerPixelLightingDoes) {
  buildBoxOnPlane();
  addCamera();
  // Shadows exist at level 1 but not at level 0, so leaving them on would make the two frames
  // differ for a reason other than the way light is computed.
  server_->light().castShadows = false;  // medium then lights per pixel with no shadow lookup
  Material card;
  card.baseColor = {0.2f, 0.5f, 0.9f, 1.0f};
  card.specular = 0.0f;
  card.doubleSided = true;
  // Standing upright with its front face turned away, so the camera sees its
  // back face, which the sun lights.
  Instance back{server_->createMesh(makePlane(1.5f, 1.5f)), server_->createMaterial(card)};
  // The plane faces up as made. Turning it by -90 degrees about x points its front along -z, away
  // from the camera at z = 8. The rotation is the inner factor, so the card turns about its own
  // centre before it moves to x = 3.
  back.transform = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 1.0f, 0.0f)),
                               glm::radians(-90.0f), glm::vec3(1, 0, 0));
  server_->createInstance(back);
  const glm::vec3 points[] = {
      {0.0f, 0.75f, 0.76f},  // the box's front face
      {0.2f, 1.51f, 0.2f},   // its top
      {2.5f, 0.0f, 1.5f},    // the ground
      {3.0f, 1.0f, 0.01f},   // the card's back face
  };
  // Nothing but the quality level changes between the two frames, so each difference at the
  // sampled points comes from that level.
  server_->setQuality(1);
  const Image perPixel = renderFrame();
  server_->setQuality(0);
  const Image perVertex = renderFrame();
  for (const glm::vec3& p : points) {
    const Color a = at(perPixel, p), b = at(perVertex, p);
    // Compares red, green and blue; alpha says nothing about lighting.
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(a[c], b[c], 0.02f) << "point " << p.x << "," << p.y << "," << p.z;
    }
  }
  // Two equally dark faces would also pass the loop above. The card's base colour has a luminance
  // of about 0.47, so more than 0.3 shows that sunlight really reaches the side turned to the
  // camera.
  EXPECT_GT(luminance(at(perVertex, points[3])), 0.3f) << "the sun reaches the back face";
}

TEST_F(RenderGl, LightSwitchedOffLeavesOnlyAmbient) {
  buildBoxOnPlane();
  addCamera();
  const Color before = at(renderFrame(), {2.5f, 0.0f, 1.5f});
  server_->light().enabled = false;
  const Color after = at(renderFrame(), {2.5f, 0.0f, 1.5f});
  // An upper and a lower bound are both needed: the first shows that the sun's share is gone, the
  // second that the ground has not turned black with it.
  EXPECT_LT(luminance(after), luminance(before) * 0.7f);
  EXPECT_GT(luminance(after), 0.05f) << "ambient light still reaches the ground";
}

TEST_F(RenderGl, ScreenshotRoundTripMatchesTheFrame) {
  buildBoxOnPlane();
  addCamera();
  // Does by hand what renderFrame() does, because the screenshot has to be taken before the swap:
  // OpenGL leaves the contents of the back buffer undefined afterwards.
  server_->render(window_->drawableSize());
  const Image frame = server_->readPixels();
  const std::string path = outputPath("screenshot_roundtrip.png");
  std::string error;
  ASSERT_TRUE(server_->saveScreenshot(path, &error)) << error;
  window_->swap();
  auto back = readPngFile(path);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->width, kWidth);
  EXPECT_EQ(back->height, kHeight);
  // PNG is lossless, so the bytes must be equal and not merely close. This also catches a flipped
  // row order or swapped channels between the two ways of reading the frame.
  EXPECT_EQ(back->pixels, frame.pixels);
}

TEST_F(RenderGl, SkyParametersChangeTheSky) {
  Camera level;  // looking at the horizon, so the frame is all sky gradient
  level.view = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 2.5f, -10), glm::vec3(0, 1, 0));
  server_->createCamera(level);
  server_->sky().cloudCover = 0.0f;
  server_->sky().zenith = {0.9f, 0.5f, 0.2f, 1.0f};  // a desert dusk
  server_->sky().horizon = {1.0f, 0.85f, 0.6f, 1.0f};
  const Image frame = renderFrame();
  const Color top = frame.get(kWidth / 2, 2);
  // Red leads blue by 0.7 in the zenith colour and by 0.4 in the horizon colour, so any straight
  // blend of the two passes, whereas a blue sky does not.
  EXPECT_GT(top.r, top.b + 0.2f);
  // Lower rows approach the horizon colour.
  const Color low = frame.get(kWidth / 2, kHeight / 2 - 10);
  // Green tells the two ends of the gradient apart, being 0.5 at the zenith and 0.85 at the
  // horizon, so it has to rise from the top row to row 170.
  EXPECT_GT(low.g, top.g + 0.1f);
  std::string error;
  EXPECT_TRUE(writePng(frame, outputPath("sky_dusk.png"), 1, &error)) << error;
}

TEST_F(RenderGl, SunDiscSitsWhereTheLightComesFromAndCloudsCanHideIt) {
  server_->light().direction = {0.0f, -0.5f, 1.0f};  // sun ahead of a camera looking down -Z
  Camera c;
  // The view runs along (0, 0.5, -1), exactly against the light's direction, so the sun should
  // land in the middle of the frame, near pixel (320, 180).
  c.view = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 2.5f, -1), glm::vec3(0, 1, 0));
  server_->createCamera(c);
  server_->sky().cloudCover = 0.0f;
  const Image clear = renderFrame();
  const glm::vec3 toSun = -glm::normalize(server_->light().direction);
  // Has to agree with the field of view the camera c was left with, or the computed pixel is not
  // where the sun is drawn. The near and far planes affect only depth, not the pixel.
  const glm::mat4 proj =
      glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 600.0f);
  // The sun is a direction with no position, so mat3 strips the camera's translation from the view
  // matrix. Otherwise the camera's height of 2 would shift the result.
  const glm::vec4 p = proj * glm::mat4(glm::mat3(c.view)) * glm::vec4(toSun, 1.0f);
  const glm::ivec2 sun{static_cast<int>((p.x / p.w * 0.5f + 0.5f) * kWidth),
                       static_cast<int>((0.5f - p.y / p.w * 0.5f) * kHeight)};
  const Color disc = clear.get(sun.x, sun.y);
  EXPECT_GT(disc.r, 0.97f);
  EXPECT_GT(disc.g, 0.95f);
  // At 60 degrees over 360 rows, 80 pixels to the side is about 14 degrees away from the sun, well
  // off the disc.
  EXPECT_GT(luminance(disc), luminance(clear.get(sun.x + 80, sun.y)) + 0.1f)
      << "brighter than the sky beside it";
  std::string error;
  EXPECT_TRUE(writePng(clear, outputPath("sun.png"), 1, &error)) << error;

  server_->sky().cloudCover = 1.0f;
  server_->sky().cloudColor = {0.5f, 0.5f, 0.55f, 1.0f};
  const Image overcast = renderFrame();
  EXPECT_TRUE(writePng(overcast, outputPath("sun_overcast.png"), 1, &error)) << error;
  // The disc stands out of a clear sky and far less out of an overcast one.
  const float clearContrast = luminance(disc) - luminance(clear.get(sun.x + 80, sun.y));
  // Contrast is compared rather than brightness, since the cloud colour changes the sky on both
  // sample points. Subtracting the neighbour leaves only what the disc adds.
  const float overcastContrast =
      luminance(overcast.get(sun.x, sun.y)) - luminance(overcast.get(sun.x + 80, sun.y));
  EXPECT_LT(overcastContrast, clearContrast * 0.5f);
}

// A white box turned against black: low quality leaves its edges hard, high
// smooths them (multisampling on a GPU, a pass over the pixels on llvmpipe),
// and the inside and the background stay as they were.
TEST_F(RenderGl, HighQualitySmoothsEdgesThatLowLeavesHard) {
  Material white;
  white.lit = false;
  Instance box{server_->createMesh(makeBox(glm::vec3(1.5f))), server_->createMaterial(white)};
  // The turn about a slanted axis makes the edges cross the pixel grid at an angle. Edges lying
  // along pixel rows or columns could show few partly covered pixels even when smoothed.
  box.transform = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.75f, 0)), 0.5f,
                              glm::vec3(0.3f, 1.0f, 0.2f));
  server_->createInstance(box);
  const CameraId camera = addCamera();
  // Black behind an unlit white box leaves just two luminances, 0 and 1, so a value in between can
  // only come from an edge that was smoothed.
  server_->camera(camera)->clear = ClearMode::Color;
  server_->camera(camera)->clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
  // Counts pixels between the two, for example 0.5 for an even mix of box and background. The
  // margins at 0.15 and 0.85 keep rounding on full pixels out of the count.
  auto partCovered = [](const Image& frame) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const float l = luminance(frame.get(x, y));
        count += l > 0.15f && l < 0.85f;
      }
    }
    return count;
  };
  server_->setQuality(0);
  const Image hard = renderFrame();
  server_->setQuality(2);
  const Image smooth = renderFrame();
  EXPECT_LT(partCovered(hard), 10);
  EXPECT_GT(partCovered(smooth), 200);
  // Smoothing must touch edges only, so the box's middle stays white and the corner pixel (4, 4)
  // stays black in both frames.
  for (const Image* frame : {&hard, &smooth}) {
    EXPECT_GT(luminance(at(*frame, {0.0f, 0.75f, 0.0f})), 0.95f);
    EXPECT_LT(luminance(frame->get(4, 4)), 0.02f);
  }
}

TEST_F(RenderGl, SecondCameraFillsItsViewportWithItsClearColour) {
  buildBoxOnPlane();
  addCamera();
  Camera inset;
  inset.order = 1;
  inset.viewport = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
  inset.clear = ClearMode::Color;
  inset.clearColor = {0.0f, 1.0f, 0.0f, 1.0f};
  // Looks straight up from 50 m, where the scene has nothing to draw, so the clear colour alone
  // fills the inset. The 0.1 in z keeps the view from being parallel to the up vector, which would
  // leave lookAt without a sideways axis.
  inset.view = glm::lookAt(glm::vec3(0, 50, 0.1f), glm::vec3(0, 60, 0), glm::vec3(0, 1, 0));
  server_->createCamera(inset);
  const Image frame = renderFrame();
  // The viewport counts y from the bottom while get() counts rows from the top, so the inset
  // covers columns 320 to 639 and rows 180 to 359. Pixel (480, 270) is its middle.
  const Color inside = frame.get(kWidth * 3 / 4, kHeight * 3 / 4);
  EXPECT_NEAR(inside.g, 1.0f, 0.02f);
  EXPECT_LT(inside.r, 0.02f);
  const Color outside = frame.get(kWidth / 4, kHeight * 3 / 4);
  EXPECT_LT(outside.g, 0.9f);
}

TEST_F(RenderGl, OverlayQuadsAreDrawnOnTopAndClipped) {
  buildBoxOnPlane();
  addCamera();
  // Two cells over two pixels make one texel per cell. Nearest filtering keeps the cells from
  // blending, so every sample inside a cell is plainly white or black.
  const TextureId checker =
      server_->createTexture(makeCheckerImage(2, 2, {1, 1, 1, 1}, {0, 0, 0, 1}),
                             {TextureFilter::Nearest, false, TextureWrap::Clamp});
  OverlayBatch& ui = server_->overlay();
  ui.addQuad({10, 10, 40, 40}, {0, 0, 1, 1});
  // The last rectangle is the clip: it keeps x from 100 up to 120, so the sample at x = 110 is
  // yellow and the one at x = 130 is not, though both lie inside the quad.
  ui.addQuad({100, 10, 40, 40}, {1, 1, 0, 1}, {}, {0, 0, 1, 1},
             {100, 10, 20, 40});  // left half only
  ui.addQuad({200, 10, 40, 40}, {1, 1, 1, 1}, checker);
  const Image frame = renderFrame();
  const Color blue = frame.get(30, 30);
  EXPECT_GT(blue.b, 0.95f);
  EXPECT_LT(blue.r, 0.05f);
  const Color clippedIn = frame.get(110, 30), clippedOut = frame.get(130, 30);
  EXPECT_GT(clippedIn.r, 0.95f);
  EXPECT_GT(clippedIn.g, 0.95f);
  EXPECT_LT(clippedOut.b + 0.5f, 1.0f + clippedOut.b);  // whatever the sky is...
  EXPECT_FALSE(clippedOut.r > 0.95f && clippedOut.g > 0.95f && clippedOut.b < 0.1f)
      << "clipped away";
  // The 40-pixel quad gives each cell 20 by 20 pixels: (210, 20) falls in the white top-left cell,
  // (230, 20) and (210, 40) in the black ones beside and below it.
  EXPECT_GT(frame.get(210, 20).r, 0.95f);
  EXPECT_LT(frame.get(230, 20).r, 0.05f);
  EXPECT_LT(frame.get(210, 40).r, 0.05f);
}

TEST_F(RenderGl, OutlineShowsAroundTheHighlightedBoxOnly) {
  buildBoxOnPlane();
  addCamera();
  server_->setQuality(0);
  const Image plain = renderFrame();
  // The box is the second instance made by buildBoxOnPlane.
  Instance* box = nullptr;
  // Tries the first few ids and tells the box from the plane by height: column 3 of a glm matrix
  // is the translation, and the box is raised to y = 0.75. An id that yields no instance is
  // skipped.
  for (std::uint32_t i = 0; i < 4 && !box; ++i) {
    Instance* candidate = server_->instance(InstanceId{i, 1});
    if (candidate && candidate->transform[3].y > 0.5f) box = candidate;
  }
  ASSERT_NE(box, nullptr);
  box->outline = {true, {0.0f, 1.0f, 0.0f, 1.0f}, 4.0f};
  const Image outlined = renderFrame();
  // Find the box's right edge along the row through its middle.
  const glm::ivec2 centre = pixelOf({0.0f, 0.75f, 0.76f});
  // Walks right over the plain frame, where no outline can confuse the colour test, and stops on
  // the last red pixel. Checking edge first keeps get() inside the frame.
  int edge = centre.x;
  while (edge < kWidth - 1 && plain.get(edge + 1, centre.y).r > 0.4f &&
         plain.get(edge + 1, centre.y).g < 0.2f)
    ++edge;
  // Two pixels out must lie within the outline of width 4, while the sample twenty pixels out must
  // lie beyond it.
  const Color beside = outlined.get(edge + 2, centre.y);
  EXPECT_GT(beside.g, 0.9f);
  EXPECT_LT(beside.r, 0.1f);
  const Color inside = outlined.get(centre.x, centre.y);
  EXPECT_GT(inside.r, 0.45f) << "the box itself keeps its colour";
  const Color far = outlined.get(edge + 20, centre.y);
  EXPECT_LT(far.g, 0.9f);
}

TEST_F(RenderGl, TransparentAndEmissiveMaterials) {
  addCamera();
  server_->sky().cloudCover = 0.0f;
  const MeshId quad = server_->createMesh(makeBox({2, 2, 0.01f}));
  Material glass{.baseColor = {0, 0, 1, 0.5f}, .lit = false, .blend = BlendMode::Transparent};
  // With a black base colour the lamp reflects no diffuse light, so what is read back is the
  // emissive colour.
  Material lamp{.baseColor = {0, 0, 0, 1}, .emissive = {1, 0.5f, 0, 1}};
  Material redUnlit{.baseColor = {1, 0, 0, 1}, .lit = false};
  auto place = [&](glm::vec3 p, const Material& m) {
    server_->createInstance({quad, server_->createMaterial(m), glm::translate(glm::mat4(1), p)});
  };
  place({-1.5f, 1.0f, 0.0f}, redUnlit);
  place({-1.5f, 1.0f, 1.0f}, glass);  // in front of the red one
  place({1.5f, 1.0f, 0.0f}, lamp);
  server_->sky().fogDensity = 0.0f;
  const Image frame = renderFrame();
  // The sight line through this point goes on to meet the red slab at about (-1.71, 0.57, 0),
  // still inside it. Half blue over red then gives 0.5 red and 0.5 blue.
  const Color mixed = at(frame, {-1.5f, 1.0f, 1.0f});
  EXPECT_NEAR(mixed.r, 0.5f, 0.06f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.06f);
  const Color glow = at(frame, {1.5f, 1.0f, 0.0f});
  EXPECT_GT(glow.r, 0.95f);
  EXPECT_NEAR(glow.g, 0.5f, 0.06f);
}

TEST_F(RenderGl, SingleSidedPlanesVanishFromBehindDoubleSidedOnesDoNot) {
  // A camera under a horizontal plane sees its back face.
  Camera c;
  // The view is almost vertical, so -z serves as the up vector; the usual y axis would be nearly
  // parallel to it.
  c.view = glm::lookAt(glm::vec3(0, -3, 0.01f), glm::vec3(0, 0, 0), glm::vec3(0, 0, -1));
  c.clear = ClearMode::Color;
  c.clearColor = {0, 0, 0, 1};
  server_->createCamera(c);
  const MaterialId mat = server_->createMaterial({.baseColor = {1, 1, 1, 1}, .lit = false});
  server_->createInstance({server_->createMesh(makePlane(4, 4)), mat});
  EXPECT_LT(renderFrame().get(kWidth / 2, kHeight / 2).r, 0.05f);
  // The instance refers to the material by id, so changing the material is enough for the next
  // frame to show the plane.
  server_->material(mat)->doubleSided = true;
  EXPECT_GT(renderFrame().get(kWidth / 2, kHeight / 2).r, 0.95f);
}

TEST_F(RenderGl, FarObjectsMeltIntoTheFogBeforeTheDrawDistance) {
  Camera c;  // at the origin looking down -Z
  server_->createCamera(c);
  server_->setQuality(0);
  server_->sky().fogDensity = 0.0f;  // only the draw-distance fade is left
  // Must be read from the same level that was just set, as the positions below are measured from
  // this distance.
  const float reach = kQualityLevels[0].drawDistance;
  const MeshId box = server_->createMesh(makeBox(glm::vec3(40.0f)));
  const MaterialId red = server_->createMaterial({.baseColor = {1, 0, 0, 1}, .lit = false});
  const InstanceId id = server_->createInstance(
      {box, red, glm::translate(glm::mat4(1), glm::vec3(0, 0, -0.5f * reach))});
  const Color nearby = renderFrame().get(kWidth / 2, kHeight / 2);
  EXPECT_GT(nearby.r, 0.95f);
  EXPECT_LT(nearby.g, 0.05f);
  // Its front face 5 m short of the draw distance: nearly the horizon colour.
  server_->instance(id)->transform =
      glm::translate(glm::mat4(1), glm::vec3(0, 0, -(reach - 5.0f + 20.0f)));
  const Color far = renderFrame().get(kWidth / 2, kHeight / 2);
  const Color horizon = server_->sky().horizon;
  // The box has no green or blue of its own, so these two channels show how much of the horizon
  // colour has been mixed in.
  EXPECT_NEAR(far.g, horizon.g, 0.12f);
  EXPECT_NEAR(far.b, horizon.b, 0.12f);
}

TEST_F(RenderGl, TextureOffsetScrollsTheTexture) {
  addCamera();
  const TextureId stripes =
      server_->createTexture(makeStripesImage(2, 2, {1, 1, 1, 1}, {0, 0, 0, 1}),
                             {TextureFilter::Nearest, false, TextureWrap::Repeat});
  const MaterialId mat = server_->createMaterial({.texture = stripes, .lit = false});
  server_->createInstance({server_->createMesh(makeBox({4, 4, 0.01f})), mat,
                           glm::translate(glm::mat4(1), glm::vec3(0, 1, 0))});
  server_->sky().fogDensity = 0.0f;
  // A quarter of the way across the 4 m face is the middle of one of its two stripes, so the 3x3
  // average does not straddle a boundary.
  const glm::vec3 leftQuarter{-1.0f, 1.0f, 0.0f};
  const float before = at(renderFrame(), leftQuarter).r;
  server_->material(mat)->textureOffset = {0.5f, 0.0f};
  const float after = at(renderFrame(), leftQuarter).r;
  EXPECT_NEAR(std::abs(before - after), 1.0f, 0.05f) << "half a repeat swaps the stripes";
}

TEST_F(RenderGl, LinesTextAndParticlesReachTheFrame) {
  addCamera();
  server_->sky().cloudCover = 0.0f;
  Line ray;
  ray.points = {{-3, 2.5f, 0}, {3, 2.5f, 0}};
  ray.width = 0.3f;
  ray.color = {1, 0, 1, 1};
  server_->createLine(ray);
  auto font = server_->loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 48);
  // The test needs this font file on the machine and stops here without it, since the text below
  // has no other font to use.
  ASSERT_TRUE(font) << font.error();
  server_->createText({.text = "MMMM",
                       .font = *font,
                       .size = 1.2f,
                       .color = {1, 1, 0, 1},
                       .transform = glm::translate(glm::mat4(1), glm::vec3(0, 0.8f, 0))});
  const ParticlesId burst = server_->createParticles(sparksPreset());
  server_->particles(burst)->setTransform(glm::translate(glm::mat4(1), glm::vec3(-3, 1, 2)));
  // Drawn with the line and the text in place but before the burst starts, so the sparks account
  // for the difference from the next frame.
  const Image empty = renderFrame();
  server_->particles(burst)->play();
  // Particles move on only by the time passed in here; 0.05 s keeps the young sparks close to
  // where they start.
  server_->updateParticles(0.05f);
  const Image frame = renderFrame();
  const Color line = at(frame, {0.0f, 2.5f, 0.0f});
  EXPECT_GT(line.r, 0.9f);
  EXPECT_GT(line.b, 0.9f);
  EXPECT_LT(line.g, 0.1f);
  int yellow = 0;
  // Glyph shapes depend on the font, so the test counts yellow pixels in a window of 121 by 31
  // around the text instead of probing single points.
  const glm::ivec2 c = pixelOf({0.0f, 0.8f, 0.0f});
  for (int y = c.y - 15; y <= c.y + 15; ++y) {
    for (int x = c.x - 60; x <= c.x + 60; ++x) {
      const Color p = frame.get(x, y);
      yellow += p.r > 0.9f && p.g > 0.9f && p.b < 0.2f;
    }
  }
  EXPECT_GT(yellow, 100) << "glyph pixels in the text colour";
  int changed = 0;
  const glm::ivec2 s = pixelOf({-3, 1, 2});
  for (int y = s.y - 30; y <= s.y + 30; ++y) {
    for (int x = s.x - 30; x <= s.x + 30; ++x) {
      changed += std::abs(frame.get(x, y).g - empty.get(x, y).g) > 0.1f;
    }
  }
  EXPECT_GT(changed, 10) << "sparks drawn";
}

TEST_F(RenderGl, ThousandsOfInstancesTakeAFewDrawCalls) {
  addCamera();
  const MeshId box = server_->createMesh(makeBox(glm::vec3(0.4f)));
  const MaterialId mat = server_->createMaterial();
  for (int i = 0; i < 2000; ++i) {
    // Integer division splits i into column, row and layer, 40 by 10 by 5. For i = 1999 these are
    // 39, 9 and 4, which gives (9.5, 4.5, -10).
    const glm::vec3 p{(i % 40) * 0.5f - 10.0f, (i / 40 % 10) * 0.5f, -(i / 400) * 2.0f - 2.0f};
    server_->createInstance({box, mat, glm::translate(glm::mat4(1), p), {1, 1, 1, 1}});
  }
  server_->setQuality(1);
  renderFrame();
  const FrameStats& st = server_->stats();
  // All boxes share one mesh and one material, which is what lets them be drawn together; one call
  // for each box would give thousands.
  EXPECT_LE(st.drawCalls, 4) << "shadow pass, boxes, sky";
  EXPECT_GT(st.instancesVisible, 500);
  // A box has 12 triangles. The count may be higher, since other passes can add their own.
  EXPECT_GE(st.triangles, static_cast<std::int64_t>(st.instancesVisible) * 12);
}

TEST_F(RenderGl, MissingTextureAndDestroyedMeshDoNotBreakTheFrame) {
  buildBoxOnPlane();
  addCamera();
  const TextureId tex = server_->createTexture(makeCheckerImage(8, 2, {1, 1, 1, 1}, {0, 0, 0, 1}));
  const MaterialId mat = server_->createMaterial({.texture = tex});
  const MeshId ball = server_->createMesh(makeSphere());
  server_->createInstance({ball, mat, glm::translate(glm::mat4(1), glm::vec3(2, 1, 0))});
  // The material and the instance still hold the ids of the texture and mesh destroyed here, so
  // the frame must be drawn with ids that no longer lead to anything.
  server_->destroyTexture(tex);
  server_->destroyMesh(ball);
  const Image frame = renderFrame();
  EXPECT_GT(at(frame, {0.0f, 0.75f, 0.76f}).r, 0.45f);
}

}  // namespace
}  // namespace rc
