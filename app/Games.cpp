/*
 * Fills the caller's registry with one window class per call, so that code including only Games.h
 * can build a game's window by its id without its header.
 */
#include "Games.h"

#include "ArdixWindow.h"
#include "CelvatineWindow.h"
#include "DovaWindow.h"
#include "FoskoWindow.h"
#include "NerlaWindow.h"
#include "PiluneWindow.h"
#include "SireloWindow.h"
#include "UvoWindow.h"

namespace tesmira {

void RegisterGames(GameRegistry& registry) {
    registry.Register<Fosko>();
    registry.Register<Celvatine>();
    registry.Register<Pilune>();
    registry.Register<Dova>();
    registry.Register<Sirelo>();
    registry.Register<Ardix>();
    registry.Register<Uvo>();
    registry.Register<Nerla>();
}

}  // namespace tesmira
