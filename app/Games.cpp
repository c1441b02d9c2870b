#include "Games.h"

#include "DovaWindow.h"
#include "FoskoWindow.h"
#include "PiluneWindow.h"
#include "UvoWindow.h"

namespace tesmira {

void RegisterGames(GameRegistry& registry) {
    registry.Register<Fosko>();
    registry.Register<Pilune>();
    registry.Register<Dova>();
    registry.Register<Uvo>();
}

}  // namespace tesmira
