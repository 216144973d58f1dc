/*
 * Puts the built-in component classes into the type registry and gives an engine its texture and
 * material loaders and its render system. The scene loader resolves a component's "type" through
 * that registry, so registerEngineTypes must run before any scene or template naming these classes
 * is built.
 */
#include "platform/scene/engine_types.h"

#include "platform/core/class_info.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/asset_store.h"
#include "platform/scene/lifecycle_probe.h"

namespace qm {

void registerEngineTypes() {
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<LifecycleProbe>();
  registry.add<Renderer>();
  registry.add<Camera>();
  registry.add<TextMesh>();
  registry.add<TrailRenderer>();
}

void installEngineSubsystems([[maybe_unused]] Engine& engine) {
  // Assets are looked up by kind and name, so each loader is filed under the kind string its own
  // class declares.
  engine.assets().registerKind(std::string(Texture::kAssetKind), loadTexture);
  engine.assets().registerKind(std::string(Material::kAssetKind), loadMaterial);
  engine.addSubsystem<RenderSystem>();
}

}  // namespace qm
