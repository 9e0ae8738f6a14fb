/*
 * Lets the player step through, buy, paint and confirm boats, keeping no state of its own: the
 * boat on show and the paint counters live in the controller, cash and ownership in the saved
 * state. Stepping changes the selection and redraws through showBoat, which reads ownership afresh
 * for boats 2 and 3. Painting touches only renderers and a counter. That counter is saved when
 * confirm picks it by the boat on show, together with the template name.
 */
#include "menu/MenuGarage.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/Storage.h"
#include "menu/MainMenuBoatVavarir.h"
#include "state/Keys.h"

namespace zelkar {

namespace {

// Points into the controller's own fields, so it must not outlive the controller; writing through
// counter changes the controller's value directly.
struct BoatParts {
  const std::vector<MainMenuBoatVavarir::ObjectRef>* parts;
  const MainMenuBoatVavarir::MaterialRef* paints[4];
  int* counter;
};

// Any number other than 1 or 2 gets boat 3's parts, so callers must pass 1..3.
BoatParts partsOf(MainMenuBoatVavarir& m, int boat) {
  switch (boat) {
    case 1: return {&m.SpeederBoat1Materials, {&m.SpeederMatObj1, &m.SpeederMatObj2, &m.SpeederMatObj3, &m.SpeederMatObj4}, &m.SpeederBoatMatSelCounter};
    case 2: return {&m.RocketBoat2Materials, {&m.RocketMatObj1, &m.RocketMatObj2, &m.RocketMatObj3, &m.RocketMatObj4}, &m.RocketBoatMatSelCounter};
    default: return {&m.RacerBoat3Materials, {&m.RacerMatObj1, &m.RacerMatObj2, &m.RacerMatObj3, &m.RacerMatObj4}, &m.RacerBoatMatSelCounter};
  }
}

}  // namespace

void MenuGarage::stepPlus() {
  MainMenuBoatVavarir& m = menu_;
  // Clamps at the last boat: 2 gives 3, and 3 stays 3. A press at the end still redraws the same
  // boat and clicks.
  m.BoatSelCounter = m.BoatSelCounter > 2 ? 3 : m.BoatSelCounter + 1;
  showBoat(m.BoatSelCounter);
  m.playClickSound();
}

void MenuGarage::stepMinus() {
  MainMenuBoatVavarir& m = menu_;
  m.BoatSelCounter = m.BoatSelCounter >= 2 ? m.BoatSelCounter - 1 : 1;
  showBoat(m.BoatSelCounter);
  m.playClickSound();
}

void MenuGarage::showOwnership(bool owned) {
  setShown(menu_.BoatSelectBtn, owned);
  setShown(menu_.BoatBuyBtn, !owned);
}

void MenuGarage::showBoat(int n) {
  MainMenuBoatVavarir& m = menu_;
  const engine::Storage& s = m.engine().storage();
  switch (n) {
    case 1:
      showOwnership(true);
      setShown(m.Boat2PriceText, false);
      setShown(m.Boat3PriceText, false);
      break;
    case 2: {
      // The other boat's price label keeps whatever visibility it had.
      bool owned = s.getInt(state::kBoatTwoPurcahsed) == 1;
      showOwnership(owned);
      setShown(m.Boat2PriceText, !owned);
      break;
    }
    case 3: {
      bool owned = s.getInt(state::kBoatThreePurcahsed) == 1;
      showOwnership(owned);
      setShown(m.Boat3PriceText, !owned);
      break;
    }
    // An unknown number leaves before the boats are touched, so the one on show stays.
    default: return;
  }
  setShown(m.Boat_1, n == 1);
  setShown(m.BoatCustomizeBtns_1, n == 1);
  setShown(m.Boat_2, n == 2);
  setShown(m.BoatCustomizeBtns_2, n == 2);
  setShown(m.Boat_3, n == 3);
  setShown(m.BoatCustomizeBtns_3, n == 3);
}

void MenuGarage::buy() {
  MainMenuBoatVavarir& m = menu_;
  engine::Storage& s = m.engine().storage();
  // Cash equal to the price is enough: 15000 buys boat 2 and leaves 0. Ownership is not read here;
  // hiding the buy button for an owned boat is what prevents paying twice.
  if (m.BoatSelCounter == 2 && s.getInt(state::kCashDB) >= kBoatTwoPrice) {
    s.setInt(state::kBoatTwoPurcahsed, 1);
    s.setInt(state::kCashDB, s.getInt(state::kCashDB) - kBoatTwoPrice);
    showOwnership(true);
    setShown(m.Boat2PriceText, false);
  } else if (m.BoatSelCounter == 3 && s.getInt(state::kCashDB) >= kBoatThreePrice) {
    s.setInt(state::kBoatThreePurcahsed, 1);
    s.setInt(state::kCashDB, s.getInt(state::kCashDB) - kBoatThreePrice);
    showOwnership(true);
    setShown(m.Boat3PriceText, false);
  } else {
    // The notice closes through its own content; the garage never hides it.
    setShown(m.NotEnoughCash, true);
  }
  m.refreshCashText();
  m.playClickSound();
}

void MenuGarage::confirm() {
  MainMenuBoatVavarir& m = menu_;
  m.showNavigationPanel(&m.MenuPanel);
  setShown(m.BoatSelectionPanel, false);
  setShown(m.MenuCamera, true);
  setShown(m.BoatSelectionCamera, false);

  engine::Storage& s = m.engine().storage();
  auto store = [&](const std::string& resource, int paint) {
    s.setString(state::kPlayerVehicle, resource);
    s.setInt(state::kPlyerMatSelDB, paint);
  };
  // The boat on show picks both values, so paint applied to another boat is not saved. A counter
  // outside 1..3 keeps the earlier saved choice.
  switch (m.BoatSelCounter) {
    case 1: store(m.ResourceName1, m.SpeederBoatMatSelCounter); break;
    case 2: store(m.ResourceName2, m.RocketBoatMatSelCounter); break;
    case 3: store(m.ResourceName3, m.RacerBoatMatSelCounter); break;
    default: break;
  }
  m.playClickSound();
}

void MenuGarage::paint(int boat, int paint) {
  BoatParts p = partsOf(menu_, boat);
  // Paints count from 1 and the array from 0, so paint 4 reads index 3; values outside 1..4 would
  // read past the array.
  const MainMenuBoatVavarir::MaterialRef& material = *p.paints[paint - 1];
  if (material) {
    for (const auto& part : *p.parts)
      if (engine::Object* o = part.get())
        if (auto* r = o->getComponent<engine::MeshRenderer>()) r->setMaterial(material);
  }
  *p.counter = paint;
  menu_.playClickSound();
}

}  // namespace zelkar
