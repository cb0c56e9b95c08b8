/*
 * Maps each qualified clip class name to a constructor for the matching clip class, so the runtime
 * can build that class by the name it is registered under.
 */
#include "game/GameClasses.h"

#include "game/MainTimeline.h"
#include "game/S_22.h"
#include "game/S_51.h"
#include "game/S_52.h"
#include "game/sprite287_34.h"
#include "game/sprite498_35.h"

namespace game {

void registerClasses(rt::ClassRegistry& registry) {
    // Each name is registered exactly as it is spelled here.
    registry.add("quintaro_fla.MainTimeline", rt::construct<MainTimeline>);
    registry.add("quintaro_fla.S_22", rt::construct<S_22>);
    registry.add("quintaro_fla.S_51", rt::construct<S_51>);
    registry.add("quintaro_fla.S_52", rt::construct<S_52>);
    registry.add("quintaro_fla.sprite287_34", rt::construct<sprite287_34>);
    registry.add("quintaro_fla.sprite498_35", rt::construct<sprite498_35>);
}

}  // namespace game
