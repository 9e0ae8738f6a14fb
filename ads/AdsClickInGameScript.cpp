/*
 * Passes the ClickAds address to Links::open() when the button's op runs; the field and the op are
 * both exposed by name through reflect().
 */
#include "ads/AdsClickInGameScript.h"

#include "ads/Links.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void AdsClickInGameScript::OpenGameOnClick() { Links::open(engine(), ClickAds); }

void AdsClickInGameScript::reflect(engine::TypeBuilder<AdsClickInGameScript>& t) {
  t.field("ClickAds", &AdsClickInGameScript::ClickAds).op("OpenGameOnClick", &AdsClickInGameScript::OpenGameOnClick);
}

}  // namespace zelkar
