/*
 * Tells a new engine which component classes scene files may name, which loaders its asset store
 * has, and which subsystems it runs. The engine's constructor calls the two functions in turn,
 * types first, once the asset store exists for the loaders to go in.
 */
#include "platform/engine/engine_types.h"

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/class_info.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animation.h"
#include "platform/render/animation_system.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/visibility.h"
#include "platform/scene/lifecycle_probe.h"
#include "platform/tween/tween_system.h"

namespace qm {

void registerEngineTypes() {
  // The registry is shared by the whole process rather than owned by an engine, so a second engine
  // made after the first one registers the same classes again.
  TypeRegistry& registry = TypeRegistry::instance();
  registry.add<LifecycleProbe>();
  registry.add<Renderer>();
  registry.add<Camera>();
  registry.add<TextMesh>();
  registry.add<TrailRenderer>();
  registry.add<AudioSource>();
  registry.add<Animation>();
  registry.add<BoxCollider>();
  registry.add<CharacterController>();
  registry.add<Rigidbody>();
}

void installEngineSubsystems([[maybe_unused]] Engine& engine) {
  engine.addSubsystem<TweenSystem>();
  // Each loader is filed under the kind name its asset class declares. The asset store must
  // already exist, since assets() dereferences it.
  engine.assets().registerKind(std::string(Texture::kAssetKind), loadTexture);
  engine.assets().registerKind(std::string(Material::kAssetKind), loadMaterial);
  engine.addSubsystem<RenderSystem>();
  engine.assets().registerKind(std::string(AnimationClip::kAssetKind), loadAnimationClip);
  engine.addSubsystem<AnimationSystem>();
  // Unlike its neighbours, this system is handed the runtime and the asset store through its
  // constructor.
  engine.addSubsystem<AudioSystem>(engine, engine.assets());
  engine.addSubsystem<PhysicsWorld>();
  engine.addSubsystem<Visibility>();
}

}  // namespace qm
