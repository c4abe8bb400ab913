// Frame time of the render server against a bare OpenGL program drawing the
// same meshes: 2,000 instanced boxes and a 50-quad overlay at 1280x720 on an
// offscreen context (Mesa llvmpipe with SDL_VIDEODRIVER=offscreen, set here).
// Each iteration is one bare frame and one server frame, each finished with
// glFinish; the counters give both programs' mean and p99 in milliseconds and
// the ratio of the means. Alternating the two within one run means a machine
// busy with other work slows both alike, so the ratio holds.
//
// The server runs at each quality level with its sky, and at level 0 also
// without it (clearing to a colour as the bare program does), which shows
// what the sky's pixels cost. LP_NUM_THREADS sets llvmpipe's raster threads,
// e.g. LP_NUM_THREADS=2 for the small machines. BM_PlanOnly is the CPU part
// alone (culling, batching, planning) on the null backend; BM_PostFx the
// post-processing pass's share of a frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/render_server.h"
#include "platform/render/window.h"
#include "support/gl_program.h"

namespace {

using Clock = std::chrono::steady_clock;
using rc::Color;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kBoxes = 2000;
constexpr int kQuads = 50;
constexpr int kWarmup = 10;

rc::Window& window() {
  static std::unique_ptr<rc::Window> w = [] {
    rc::WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    auto opened = rc::Window::open(options);
    if (!opened) {
      std::fprintf(stderr, "render_bench: %s\n", opened.error().c_str());
      std::exit(1);
    }
    return std::move(opened.value());
  }();
  return *w;
}

// The same box field for both programs: a 50 x 40 grid of 1 m boxes, 2 m
// apart, seen from above and behind like a driving camera over a city block.
glm::mat4 boxTransform(int i) {
  const float x = static_cast<float>(i % 50) * 2.0f - 49.0f;
  const float z = -static_cast<float>(i / 50) * 2.0f - 4.0f;
  const float h = 0.5f + static_cast<float>((i * 37) % 5) * 0.4f;
  return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, h * 0.5f, z)),
                    glm::vec3(1.0f, h, 1.0f));
}

Color boxColor(int i) {
  static const Color palette[] = {
      {0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.6f, 0.8f, 1}, {0.9f, 0.8f, 0.4f, 1}, {0.5f, 0.7f, 0.4f, 1}};
  return palette[i % 4];
}

glm::mat4 cameraView() {
  return glm::lookAt(glm::vec3(0, 14, 14), glm::vec3(0, 0, -30), glm::vec3(0, 1, 0));
}

glm::mat4 cameraProjection() {
  return glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.1f, 150.0f);
}

rc::RectF quadRect(int i) {
  return {20.0f + static_cast<float>(i % 10) * 70.0f, 20.0f + static_cast<float>(i / 10) * 40.0f,
          60.0f, 30.0f};
}

struct Timings {
  std::vector<double> ms;
  double mean() const {
    return std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  }
  double p99() const {
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    return s[static_cast<std::size_t>(0.99 * static_cast<double>(s.size() - 1))];
  }
};

// One frame: draw, wait for the rasteriser to finish, present.
template <class Frame>
double timeFrame(Frame&& frame) {
  const auto start = Clock::now();
  frame();
  glFinish();
  window().swap();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// --- The bare program: what any GL code must do to draw the same thing. ---

const char* kBareMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = mat3(iModel) * aNormal;
  vColor = iColor;
  gl_Position = uViewProj * iModel * vec4(aPosition, 1.0);
})";
const char* kBareMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float ndl = max(dot(normalize(vNormal), normalize(vec3(0.4, 0.8, 0.45))), 0.0);
  fragColor = vec4(vColor.rgb * (0.3 + 0.7 * ndl), 1.0);
})";

class BareScene {
 public:
  BareScene() {
    const rc::MeshData box = rc::makeBox();
    indexCount_ = static_cast<GLsizei>(box.indices.size());
    std::vector<float> vertices;
    for (std::size_t i = 0; i < box.positions.size(); ++i) {
      vertices.insert(vertices.end(), {box.positions[i].x, box.positions[i].y, box.positions[i].z,
                                       box.normals[i].x, box.normals[i].y, box.normals[i].z});
    }
    for (int i = 0; i < kBoxes; ++i) instances_.push_back({boxTransform(i), boxColor(i)});
    for (int i = 0; i < kQuads; ++i) {
      const rc::RectF r = quadRect(i);
      const Color c{1, 1, 1, 0.6f};
      const glm::vec2 a{r.x, r.y}, b{r.x + r.width, r.y}, d{r.x + r.width, r.y + r.height},
          e{r.x, r.y + r.height};
      quads_.insert(quads_.end(), {{a, c}, {b, c}, {d, c}, {a, c}, {d, c}, {e, c}});
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.indices.size() * 4),
                 box.indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint c = 0; c < 5; ++c) {
      glEnableVertexAttribArray(2 + c);
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(c * 16));
      glVertexAttribDivisor(2 + c, 1);
    }
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(8));
    glBindVertexArray(0);
    meshProgram_ = bench::LinkProgram(kBareMeshVs, kBareMeshFs);
    quadProgram_ = bench::LinkProgram(bench::kScreenColorVertex, bench::kVertexColorFragment);
  }

  ~BareScene() {
    glDeleteProgram(meshProgram_);
    glDeleteProgram(quadProgram_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &quadVao_);
  }

  // Like the server, it streams its per-frame data every frame.
  void draw() {
    const glm::mat4 viewProj = cameraProjection() * cameraView();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.7f, 0.8f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
                 instances_.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, kBoxes);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quadProgram_);
    glUniform2f(glGetUniformLocation(quadProgram_, "uScreen"), kWidth, kHeight);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(QuadVertex)),
                 quads_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size()));
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }

 private:
  struct InstanceData {
    glm::mat4 model;
    Color color;
  };
  struct QuadVertex {
    glm::vec2 p;
    Color c;
  };
  std::vector<InstanceData> instances_;
  std::vector<QuadVertex> quads_;
  GLsizei indexCount_ = 0;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instanceVbo_ = 0, quadVao_ = 0, quadVbo_ = 0;
  GLuint meshProgram_ = 0, quadProgram_ = 0;
};

// --- The same frame through the render server, at a quality level. ---

void BM_Frame(benchmark::State& state) {
  window();
  auto backend = rc::makeGlBackend();
  if (!backend) {
    state.SkipWithError(backend.error().c_str());
    return;
  }
  BareScene bare;
  rc::RenderServer server(std::move(backend.value()));
  server.setQuality(static_cast<int>(state.range(0)));
  const rc::MeshId box = server.createMesh(rc::makeBox());
  const rc::MaterialId material = server.createMaterial({.specular = 0.0f});
  for (int i = 0; i < kBoxes; ++i) {
    server.createInstance({box, material, boxTransform(i), boxColor(i)});
  }
  rc::Camera camera;
  camera.view = cameraView();
  camera.fieldOfViewDegrees = 60.0f;
  camera.farPlane = 150.0f;
  // sky:0 clears to a colour as the bare program does, to show what the sky costs.
  if (state.range(1) == 0) camera.clear = rc::ClearMode::Color;
  server.createCamera(camera);
  const glm::ivec2 size = window().drawableSize();
  auto serverFrame = [&] {
    for (int i = 0; i < kQuads; ++i) server.overlay().addQuad(quadRect(i), {1, 1, 1, 0.6f});
    server.render(size);
  };
  auto bareFrame = [&] { bare.draw(); };

  for (int i = 0; i < kWarmup; ++i) {
    timeFrame(bareFrame);
    timeFrame(serverFrame);
  }
  Timings bareTimes, serverTimes;
  double cpuMs = 0.0;
  for (auto _ : state) {
    bareTimes.ms.push_back(timeFrame(bareFrame));
    serverTimes.ms.push_back(timeFrame(serverFrame));
    cpuMs += server.stats().cpuMilliseconds;
    state.SetIterationTime(serverTimes.ms.back() / 1000.0);
  }
  state.counters["server_mean_ms"] = serverTimes.mean();
  state.counters["server_p99_ms"] = serverTimes.p99();
  state.counters["bare_mean_ms"] = bareTimes.mean();
  state.counters["bare_p99_ms"] = bareTimes.p99();
  state.counters["ratio"] = serverTimes.mean() / bareTimes.mean();
  state.counters["server_cpu_ms"] = cpuMs / static_cast<double>(serverTimes.ms.size());
  state.counters["draw_calls"] = server.stats().drawCalls;
  state.counters["visible"] = server.stats().instancesVisible;
}

// What the post-processing pass (bloom and grading) adds to the same server
// frame: frames with it off and on alternate, and the ratio of their means is
// the pass's share. A software rasteriser leaves it off unless forced.
void BM_PostFx(benchmark::State& state) {
  window();
  auto backend = rc::makeGlBackend();
  if (!backend) {
    state.SkipWithError(backend.error().c_str());
    return;
  }
  rc::RenderServer server(std::move(backend.value()));
  server.setQuality(static_cast<int>(state.range(0)));
  const rc::MeshId box = server.createMesh(rc::makeBox());
  const rc::MaterialId material = server.createMaterial({.specular = 0.0f});
  for (int i = 0; i < kBoxes; ++i) {
    server.createInstance({box, material, boxTransform(i), boxColor(i)});
  }
  rc::Camera camera;
  camera.view = cameraView();
  camera.fieldOfViewDegrees = 60.0f;
  camera.farPlane = 150.0f;
  server.createCamera(camera);
  const glm::ivec2 size = window().drawableSize();
  auto frame = [&](bool postFx) {
    return [&, postFx] {
      server.postFx().enabled = postFx;
      for (int i = 0; i < kQuads; ++i) server.overlay().addQuad(quadRect(i), {1, 1, 1, 0.6f});
      server.render(size);
    };
  };
  const auto off = frame(false), on = frame(true);
  for (int i = 0; i < kWarmup; ++i) {
    timeFrame(off);
    timeFrame(on);
  }
  Timings offTimes, onTimes;
  for (auto _ : state) {
    offTimes.ms.push_back(timeFrame(off));
    onTimes.ms.push_back(timeFrame(on));
    state.SetIterationTime(onTimes.ms.back() / 1000.0);
  }
  state.counters["off_mean_ms"] = offTimes.mean();
  state.counters["on_mean_ms"] = onTimes.mean();
  state.counters["on_p99_ms"] = onTimes.p99();
  state.counters["ratio"] = onTimes.mean() / offTimes.mean();
}

// The CPU half alone: culling, batching and planning the same scene on the
// null backend, which issues nothing.
void BM_PlanOnly(benchmark::State& state) {
  auto server = rc::RenderServer::headless();
  const rc::MeshId box = server->createMesh(rc::makeBox());
  const rc::MaterialId material = server->createMaterial({.specular = 0.0f});
  for (int i = 0; i < kBoxes; ++i) {
    server->createInstance({box, material, boxTransform(i), boxColor(i)});
  }
  rc::Camera camera;
  camera.view = cameraView();
  camera.farPlane = 150.0f;
  server->createCamera(camera);
  server->setQuality(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < kQuads; ++i) server->overlay().addQuad(quadRect(i), {1, 1, 1, 0.6f});
    server->render({kWidth, kHeight});
    benchmark::DoNotOptimize(server->lastPlan().instances.data());
  }
}

}  // namespace

BENCHMARK(BM_PlanOnly)->ArgName("quality")->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)
    ->ArgNames({"quality", "sky"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

BENCHMARK(BM_PostFx)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

BENCHMARK_MAIN();
