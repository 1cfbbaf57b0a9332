/*
 * Fills one registry by calling the registration function of each layer in turn, from the engine
 * up to the app's own types. The demo types go in too, whether or not the demo scene is run.
 */
#include "app/Components.h"

#include "adnet/Components.h"
#include "ads/Components.h"
#include "app/App.h"
#include "app/DemoScene.h"
#include "engine/Components.h"
#include "engine/Registry.h"
#include "frontend/Components.h"
#include "minimap/Components.h"
#include "race/Components.h"
#include "scenes/Components.h"
#include "state/CrossScene.h"
#include "vehicle/Components.h"

namespace app {

void registerComponents(engine::Registry& registry) {
    // The namespaces are needed: these functions share their name with the enclosing one.
    engine::registerComponents(registry);
    vehicle::registerComponents(registry);
    minimap::registerComponents(registry);
    adnet::registerComponents(registry);
    state::registerComponents(registry);
    race::registerComponents(registry);
    frontend::registerComponents(registry);
    ads::registerComponents(registry);
    scenes::registerComponents(registry);
    registerAppComponents(registry);
    registerDemoComponents(registry);
}

}  // namespace app
