#include "Games.h"

#include "FoskoWindow.h"
#include "PiluneWindow.h"
#include "SireloWindow.h"
#include "UvoWindow.h"

namespace tesmira {

void RegisterGames(GameRegistry& registry) {
    registry.Register<Fosko>();
    registry.Register<Pilune>();
    registry.Register<Sirelo>();
    registry.Register<Uvo>();
}

}  // namespace tesmira
