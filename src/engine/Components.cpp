/*
 * Names the engine layer's component types to a `Registry` through one templated `add` call per
 * type, covering sound, collision, rendering and UI. The type is a compile-time argument, so the
 * headers included here must declare each one.
 */
#include "engine/Components.h"

#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {

void registerComponents(Registry& registry) {
    registry.add<SoundSource>();
    registry.add<EngineSound>();
    registry.add<BoxCollider>();
    registry.add<MeshRenderer>();
    registry.add<SpriteRenderer>();
    registry.add<ShadowCaster>();
    registry.add<MeshesOwner>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<ParticleSystem>();
    registry.add<MotionBlur>();
    registry.add<UiRect>();
    registry.add<TextLabel>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<TextInput>();
}

}  // namespace engine
