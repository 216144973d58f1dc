#include "platform/render/gl_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "platform/core/log.h"

namespace qm {

namespace {

const char* kVertexShader = R"(#version 300 es
uniform mat4 u_viewProjection;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_rect;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_flags;
out vec2 v_uv;
flat out vec4 v_rect;
out vec4 v_color;
flat out vec2 v_flags;
void main() {
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
  v_uv = a_uv;
  v_rect = a_rect;
  v_color = a_color;
  v_flags = a_flags.xy;
}
)";

// Wrapping happens here rather than in the sampler so that a repeating texture can share a page:
// the coordinate is folded into [0, 1), then kept half a texel inside the region so bilinear
// filtering never reaches a neighbour.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_page;
uniform vec2 u_pageSize;
in vec2 v_uv;
flat in vec4 v_rect;
in vec4 v_color;
flat in vec2 v_flags;
out vec4 o_color;
void main() {
  vec2 t = v_flags.x > 0.5 ? clamp(v_uv, 0.0, 1.0) : fract(v_uv);
  vec2 texel = v_rect.xy + clamp(t * v_rect.zw, vec2(0.5), v_rect.zw - vec2(0.5));
  vec4 c = texture(u_page, texel / u_pageSize) * v_color;
  o_color = vec4(c.rgb, c.a * v_flags.y);
}
)";

unsigned compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// GL takes an offset into the bound buffer in place of a pointer.
const void* bufferOffset(std::size_t offset) {
  return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

std::unique_ptr<GlBackend> GlBackend::create(std::string& error) {
  std::unique_ptr<GlBackend> backend(new GlBackend());
  if (!backend->init(error)) return nullptr;
  return backend;
}

bool GlBackend::init(std::string& error) {
  const auto* version = glGetString(GL_VERSION);
  if (!version) {
    error = "no current GL context";
    return false;
  }
  // WebGL 2 is GL ES 3.0 without texture swizzle; its version string names it ("OpenGL ES 3.0
  // (WebGL 2.0 ...)"). There a coverage page is stored as RGBA, (c, c, c, c) a texel, which the
  // shader samples exactly as a swizzled one-channel page.
  swizzles_ = std::string_view(reinterpret_cast<const char*>(version)).find("WebGL") ==
              std::string_view::npos;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        bufferOffset(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride,
                        bufferOffset(offsetof(SpriteVertex, rect)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        bufferOffset(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        bufferOffset(offsetof(SpriteVertex, flags)));
  glBindVertexArray(0);
  ensureIndices(1024);
  return glGetError() == GL_NO_ERROR || (error = "GL error while setting up", false);
}

// Compiling and linking takes llvmpipe about 9 ms, and the first frame (which start-up is timed
// to) only clears, so the program is made in the frame after it, or by the first draw if that
// comes sooner. A failure is logged once and leaves every draw out.
bool GlBackend::buildProgram() {
  if (program_) return true;
  if (programFailed_) return false;
  std::string error;
  if (!linkProgram(error)) {
    programFailed_ = true;
    logLine("GL back end: " + error);
    return false;
  }
  glUseProgram(program_);
  glUniform1i(pageLoc_, 0);
  return true;
}

bool GlBackend::linkProgram(std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof(log), nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  viewProjectionLoc_ = glGetUniformLocation(program_, "u_viewProjection");
  pageSizeLoc_ = glGetUniformLocation(program_, "u_pageSize");
  pageLoc_ = glGetUniformLocation(program_, "u_page");

  return true;
}

// A software renderer (llvmpipe) compiles a shader variant the first time a draw meets a new
// combination of state: blending on or off, and the sampled page's format, filter and whether
// its sides are powers of two. A compile takes tens of milliseconds, and it would fall in
// whichever frame first meets the combination (the first text, the first sharp-edged picture,
// the first opaque quad). Each of the frames after the first (which start-up is timed to) meets
// one more combination ahead of time, with a draw that the scissor keeps off every pixel.
void GlBackend::warmUpOneKind() {
  struct Kind {
    int side;  // 3: not a power of two, as picture pages are; 4: one, as text pages are
    TextureFilter filter;
    PageFormat format;
  };
  static constexpr Kind kKinds[] = {{3, TextureFilter::Bilinear, PageFormat::Rgba},
                                    {4, TextureFilter::Bilinear, PageFormat::Coverage},
                                    {3, TextureFilter::Point, PageFormat::Rgba},
                                    {4, TextureFilter::Bilinear, PageFormat::Rgba},
                                    {4, TextureFilter::Point, PageFormat::Rgba}};
  if (warmedUp_ >= static_cast<int>(std::size(kKinds))) return;
  const Kind& kind = kKinds[warmedUp_++];
  const SpriteVertex quad[4] = {
      {{-1, -1, 0}, {0, 0}, {0, 0, 1, 1}, glm::u8vec4(0), glm::u8vec4(255)},
      {{1, -1, 0}, {1, 0}, {0, 0, 1, 1}, glm::u8vec4(0), glm::u8vec4(255)},
      {{1, 1, 0}, {1, 1}, {0, 0, 1, 1}, glm::u8vec4(0), glm::u8vec4(255)},
      {{-1, 1, 0}, {0, 1}, {0, 0, 1, 1}, glm::u8vec4(0), glm::u8vec4(255)}};
  uploadVertices(quad);
  const int calls = drawCalls_;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  PageId page = createPage(glm::ivec2(kind.side), kind.filter, kind.format);
  drawQuads(glm::mat4(1.0f), page, 0, 1, false);
  drawQuads(glm::mat4(1.0f), page, 0, 1, true);
  glDisable(GL_SCISSOR_TEST);
  deletePage(page);
  drawCalls_ = calls;
}

GlBackend::~GlBackend() {
  for (const PageInfo& page : pages_)
    if (page.texture) glDeleteTextures(1, &page.texture);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

std::string GlBackend::version() const {
  const auto* v = glGetString(GL_VERSION);
  const auto* r = glGetString(GL_RENDERER);
  return std::string(v ? reinterpret_cast<const char*>(v) : "?") + " (" +
         (r ? reinterpret_cast<const char*>(r) : "?") + ")";
}

void GlBackend::ensureIndices(int quads) {
  if (quads <= indexedQuads_) return;
  int wanted = std::max(quads, indexedQuads_ * 2);
  indexScratch_.resize(std::size_t(wanted) * 6);
  for (int q = 0; q < wanted; ++q) {
    std::uint32_t base = std::uint32_t(q) * 4;
    std::uint32_t* i = &indexScratch_[std::size_t(q) * 6];
    i[0] = base;
    i[1] = base + 1;
    i[2] = base + 2;
    i[3] = base;
    i[4] = base + 2;
    i[5] = base + 3;
  }
  glBindVertexArray(vao_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexScratch_.size() * sizeof(std::uint32_t),
               indexScratch_.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexedQuads_ = wanted;
}

namespace {
GLenum uploadFormat(PageFormat format) { return format == PageFormat::Rgba ? GL_RGBA : GL_RED; }
}  // namespace

PageId GlBackend::createPage(glm::ivec2 size, TextureFilter filter, PageFormat format) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint gf = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gf);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gf);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const bool expandsCoverage = format == PageFormat::Coverage && !swizzles_;
  if (expandsCoverage) format = PageFormat::Rgba;
  if (format == PageFormat::Coverage) {
    // One byte a texel, read by the shader as premultiplied white with that coverage.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  glTexStorage2D(GL_TEXTURE_2D, 1, format == PageFormat::Rgba ? GL_RGBA8 : GL_R8, size.x, size.y);
  auto slot = std::find_if(pages_.begin(), pages_.end(),
                           [](const PageInfo& page) { return page.texture == 0; });
  if (slot == pages_.end()) slot = pages_.insert(pages_.end(), PageInfo{});
  *slot = PageInfo{texture, size, format, expandsCoverage};
  boundPage_ = 0;
  PageId id = static_cast<PageId>(slot - pages_.begin() + 1);
  clearPage(id);
  return id;
}

void GlBackend::deletePage(PageId page) {
  if (page == 0 || page > pages_.size() || pages_[page - 1].texture == 0) return;
  glDeleteTextures(1, &pages_[page - 1].texture);
  pages_[page - 1] = PageInfo{};
  boundPage_ = 0;
}

void GlBackend::clearPage(PageId page) {
  if (page == 0 || page > pages_.size()) return;
  const PageInfo& info = pages_[page - 1];
  // In bands, so that the block of zeros stays small: a whole page's worth would add its full
  // size to the peak memory each time a page is made. On llvmpipe this is the small part of a
  // new page (about a tenth): the storage itself costs the rest, and a clear through a
  // framebuffer measured slower than the upload.
  constexpr int kBandRows = 32;
  const int rows = std::min(kBandRows, info.size.y);
  std::vector<std::uint8_t> zeros(std::size_t(info.size.x) * rows * bytesPerTexel(info.format), 0);
  glBindTexture(GL_TEXTURE_2D, info.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int y = 0; y < info.size.y; y += rows)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, info.size.x, std::min(rows, info.size.y - y),
                    uploadFormat(info.format), GL_UNSIGNED_BYTE, zeros.data());
  boundPage_ = 0;
}

void GlBackend::updatePage(PageId page, glm::ivec2 at, glm::ivec2 size,
                           const std::uint8_t* texels) {
  if (page == 0 || page > pages_.size()) return;
  const PageInfo& info = pages_[page - 1];
  if (info.expandsCoverage) {
    expandScratch_.resize(std::size_t(size.x) * size.y * 4);
    for (std::size_t i = 0; i < expandScratch_.size(); ++i) expandScratch_[i] = texels[i / 4];
    texels = expandScratch_.data();
  }
  glBindTexture(GL_TEXTURE_2D, info.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, size.x, size.y, uploadFormat(info.format),
                  GL_UNSIGNED_BYTE, texels);
  boundPage_ = 0;
}

void GlBackend::beginFrame(glm::ivec2 size) {
  frameSize_ = size;
  drawCalls_ = 0;
  boundPage_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blending_ = true;
  glActiveTexture(GL_TEXTURE0);
  const int frame = framesBegun_++;
  if (program_) {
    glUseProgram(program_);
    glUniform1i(pageLoc_, 0);
    warmUpOneKind();
  } else if (frame > 0) {
    buildProgram();  // a frame of its own, ahead of the warm-up
  }
}

void GlBackend::clear(glm::vec4 color) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlBackend::uploadVertices(std::span<const SpriteVertex> vertices) {
  ensureIndices(static_cast<int>(vertices.size() / 4));
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  std::size_t bytes = vertices.size_bytes();
  // Orphan the old storage so the driver need not wait for last frame's draws.
  if (bytes > vboBytes_) vboBytes_ = std::max(bytes, vboBytes_ * 2);
  glBufferData(GL_ARRAY_BUFFER, vboBytes_, nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
}

void GlBackend::drawQuads(const glm::mat4& viewProjection, PageId page, int firstQuad,
                          int quadCount, bool opaque) {
  if (quadCount <= 0 || page == 0 || page > pages_.size() || !buildProgram()) return;
  // Without blending the renderer need not read what is under the quads, and llvmpipe drops
  // the earlier work on every tile an opaque quad covers whole.
  if (opaque == blending_) {
    if (opaque)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    blending_ = !opaque;
  }
  glBindVertexArray(vao_);
  glUniformMatrix4fv(viewProjectionLoc_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  if (page != boundPage_) {
    const PageInfo& info = pages_[page - 1];
    glBindTexture(GL_TEXTURE_2D, info.texture);
    glUniform2f(pageSizeLoc_, float(info.size.x), float(info.size.y));
    boundPage_ = page;
  }
  glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_INT,
                 bufferOffset(std::size_t(firstQuad) * 6 * sizeof(std::uint32_t)));
  ++drawCalls_;
}

void GlBackend::finish() { glFinish(); }

bool GlBackend::readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
  if (frameSize_.x <= 0 || frameSize_.y <= 0) return false;
  size = frameSize_;
  rgba.resize(std::size_t(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace qm
