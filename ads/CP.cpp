/*
 * Forwards each button op to a shared helper: indexes 0 to 2 select the promoted game in Links,
 * and AD() goes through the facade's request-and-show pair.
 */
#include "ads/CP.h"

#include "ads/AdsPlugin.h"
#include "ads/Links.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void CP::ZUMRO() { Links::openPromotedGame(engine(), 0); }
void CP::PELTA() { Links::openPromotedGame(engine(), 1); }
void CP::MORVIK() { Links::openPromotedGame(engine(), 2); }
void CP::AD() { AdsPlugin::selectionInterstitial(engine()); }

void CP::reflect(engine::TypeBuilder<CP>& t) {
  t.op("ZUMRO", &CP::ZUMRO).op("PELTA", &CP::PELTA).op("MORVIK", &CP::MORVIK).op("AD", &CP::AD);
}

}  // namespace zelkar
