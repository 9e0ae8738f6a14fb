// The garage: stepping without wrap, the select/buy buttons and price labels per boat,
// buying boat 2 and 3 at their prices, painting, and confirming the boat on show.
#include "engine/render/RenderComponents.h"
#include "menu/MenuWorld.h"
#include "state/Keys.h"

namespace {

using zelkar::MainMenuBoatVavarir;
using zktest::MenuWorld;
using zktest::panel;

// Ends with a slash so that shown() and the notice lookup can append a child path directly. It
// goes through panel() before use, while the boats themselves are found by their own "Garage/..."
// path without it.
const std::string kGarage = "BoatSelectionPanel/";

bool shown(MenuWorld& w, const std::string& garageChild) { return w.active(panel(kGarage + garageChild)); }

// Gives the number of the single boat that is active, 0 when none is and -1 when several are. With
// boats 1 and 2 both active the result goes 0, 1, -1, and a third active boat leaves it at -1, so
// a comparison with 1, 2 or 3 also proves that the other two are hidden. The result follows the
// boat object; a paint row that disagrees fails its own expectation inside the loop.
int boatOnShow(MenuWorld& w) {
  int shownBoat = 0;
  for (int n = 1; n <= 3; ++n) {
    bool boat = w.active("Garage/Boat_" + std::to_string(n));
    bool row = w.active(panel(kGarage + "BoatCustomizeBtns_" + std::to_string(n)));
    EXPECT_EQ(boat, row) << "boat " << n << " and its paint row go together";
    if (boat) shownBoat = shownBoat ? -1 : n;
  }
  return shownBoat;
}

std::string hullMaterial(MenuWorld& w, int boat) {
  auto* r = w.find("Garage/Boat_" + std::to_string(boat) + "/Body/Hull")->getComponent<engine::MeshRenderer>();
  return r && r->material() ? r->material()->path : "<none>";
}

TEST(Garage, SteppingNeverWrapsAndShowsTheButtonsOwnershipCallsFor) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.Garage_Click();
  EXPECT_EQ(boatOnShow(w), 1);

  m.BoatSelectMinus_Click();  // at boat 1: boat 1 again, with its click
  EXPECT_EQ(m.BoatSelCounter, 1);
  EXPECT_EQ(boatOnShow(w), 1);
  EXPECT_TRUE(shown(w, "BoatSelectBtn"));
  EXPECT_FALSE(shown(w, "BoatBuyBtn"));
  // Opening the garage adds nothing to the count; this one belongs to the minus press, although it
  // left the boat where it was.
  EXPECT_EQ(w.clicks(), 1);

  m.BoatSelectPlus_Click();
  EXPECT_EQ(boatOnShow(w), 2);
  EXPECT_FALSE(shown(w, "BoatSelectBtn"));
  EXPECT_TRUE(shown(w, "BoatBuyBtn"));
  EXPECT_TRUE(shown(w, "Boat2PriceText"));
  EXPECT_FALSE(shown(w, "Boat3PriceText"));

  m.BoatSelectPlus_Click();  // the price of boat 2 keeps its visibility on boat 3
  EXPECT_EQ(boatOnShow(w), 3);
  EXPECT_TRUE(shown(w, "Boat2PriceText"));
  EXPECT_TRUE(shown(w, "Boat3PriceText"));
  m.BoatSelectPlus_Click();
  EXPECT_EQ(m.BoatSelCounter, 3);
  EXPECT_EQ(boatOnShow(w), 3);

  m.BoatSelectMinus_Click();
  m.BoatSelectMinus_Click();  // boat 1 hides both prices
  EXPECT_EQ(boatOnShow(w), 1);
  EXPECT_FALSE(shown(w, "Boat2PriceText"));
  EXPECT_FALSE(shown(w, "Boat3PriceText"));
  // Six stepping presses were made: minus, three times plus, twice minus. The two that hit an end
  // of the range count like the others.
  EXPECT_EQ(w.clicks(), 6);
}

// Boat 2 holds 2 and still offers the buy button, while boat 3 holds 1 and offers select with its
// price hidden. Both are seen in one walk, so the buttons have to be worked out again at each
// step.
TEST(Garage, AnOwnedBoatShowsItsSelectButton) {
  MenuWorld w;
  w.storage().setInt(state::kBoatThreePurcahsed, 1);
  w.storage().setInt(state::kBoatTwoPurcahsed, 2);  // only exactly 1 owns
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.Garage_Click();
  m.BoatSelectPlus_Click();
  EXPECT_TRUE(shown(w, "BoatBuyBtn"));
  m.BoatSelectPlus_Click();
  EXPECT_TRUE(shown(w, "BoatSelectBtn"));
  EXPECT_FALSE(shown(w, "BoatBuyBtn"));
  EXPECT_FALSE(shown(w, "Boat3PriceText"));
}

// The rows fix the prices from both sides: 15000 for boat 2 and 30000 for boat 3 leave exactly 0,
// and one less is refused with the cash untouched. A surplus stays, as in 45000 - 30000 = 15000.
// Boat 3 with 20000 is refused although that would pay for boat 2, so the price follows the boat
// on show. Boat 1 cannot be bought at all: even 99999 gets the notice.
TEST(Garage, BuyingNeedsTheWholePrice) {
  struct Case {
    int boat;
    int cash;
    bool bought;
    int cashAfter;
  } cases[] = {{2, 15000, true, 0},     {2, 14999, false, 14999}, {2, 20000, true, 5000},
               {3, 20000, false, 20000}, {3, 30000, true, 0},     {3, 29999, false, 29999},
               {3, 45000, true, 15000},  {1, 99999, false, 99999}};
  for (const Case& c : cases) {
    SCOPED_TRACE("boat " + std::to_string(c.boat) + " with " + std::to_string(c.cash));
    MenuWorld w;
    w.storage().setInt(state::kCashDB, c.cash);
    w.startMenu();
    MainMenuBoatVavarir& m = w.menu();
    m.Garage_Click();
    // Steps boat - 1 times from boat 1, so not at all for boat 1 and twice for boat 3.
    for (int n = 1; n < c.boat; ++n) m.BoatSelectPlus_Click();
    // Taken after the stepping, whose presses count too, so that the difference below belongs to
    // the buy press alone. It is 1 for a purchase and for a refusal.
    const int clicksBefore = w.clicks();

    m.BoatBuyBtn_Click();

    // Boat 1 has no key of its own here and falls to the key of boat 2, which then proves that the
    // refused press did not hand out boat 2.
    const std::string& key = c.boat == 3 ? state::kBoatThreePurcahsed : state::kBoatTwoPurcahsed;
    EXPECT_EQ(w.storage().getInt(key), c.bought ? 1 : 0);
    EXPECT_EQ(w.storage().getInt(state::kCashDB), c.cashAfter);
    EXPECT_EQ(shown(w, "NotEnoughCash"), !c.bought);
    // Checked for purchases only, because the buttons after a refusal depend on the boat: boat 1
    // has its select button, the unowned boats 2 and 3 keep the buy button.
    if (c.bought) {
      EXPECT_TRUE(shown(w, "BoatSelectBtn"));
      EXPECT_FALSE(shown(w, "BoatBuyBtn"));
      EXPECT_FALSE(shown(w, "Boat" + std::to_string(c.boat) + "PriceText"));
    }
    // The label has to show the new balance right after the press, without the garage being
    // reopened.
    EXPECT_EQ(w.text(panel("TopBar/CashBox/CashText")), "Cash: " + std::to_string(c.cashAfter));
    EXPECT_EQ(w.clicks() - clicksBefore, 1);
    // A purchase does not choose the boat.
    EXPECT_EQ(w.storage().getString(state::kPlayerVehicle), "SpeederBoat");
  }
}

TEST(Garage, TheNotEnoughCashNoticeClosesByItsOwnButtonOrAfterAWhile) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.Garage_Click();
  m.BoatSelectPlus_Click();
  m.BoatBuyBtn_Click();
  // An assertion that stops the test, since closing a notice that never opened would prove
  // nothing.
  ASSERT_TRUE(shown(w, "NotEnoughCash"));
  w.find(panel(kGarage + "NotEnoughCash/Card/Ok"))->getComponent<engine::Button>()->click();
  EXPECT_FALSE(shown(w, "NotEnoughCash"));

  // The second refusal has to bring the notice back after its button closed it. It is still up
  // after 3.5 and gone after 4.5 in total, so the test accepts any closing time between the two
  // and does not fix the exact moment.
  m.BoatBuyBtn_Click();
  w.run(3.5);
  EXPECT_TRUE(shown(w, "NotEnoughCash"));
  w.run(1.0);
  EXPECT_FALSE(shown(w, "NotEnoughCash"));
}

TEST(Garage, PaintingThenConfirmingStoresTheBoatOnShowAndItsPaint) {
  MenuWorld w;
  w.storage().setInt(state::kBoatTwoPurcahsed, 1);
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.Garage_Click();
  m.BoatSelectPlus_Click();
  m.RocketMat3_Click();
  EXPECT_EQ(m.RocketBoatMatSelCounter, 3);
  EXPECT_EQ(hullMaterial(w, 2), "materials/boat_rocket_paint3");
  EXPECT_EQ(w.storage().getInt(state::kPlyerMatSelDB), 0);  // painting writes nothing

  // Confirming is the step that writes: the boat's name and its paint number go to storage
  // together, and the same press leaves the garage, swapping both the panel and the camera back to
  // the menu.
  m.BoatSelect_Click();
  EXPECT_EQ(w.storage().getString(state::kPlayerVehicle), "RocketBoat");
  EXPECT_EQ(w.storage().getInt(state::kPlyerMatSelDB), 3);
  EXPECT_TRUE(w.active(panel("MenuPanel")));
  EXPECT_FALSE(w.active(panel("BoatSelectionPanel")));
  EXPECT_TRUE(w.active("MenuCamera"));
  EXPECT_FALSE(w.active("BoatSelectionCamera"));
}

// The garage is never opened here, so the paint handlers must also work on boats that are not on
// show, such as boat 3 for the racer rows.
TEST(Garage, EveryPaintButtonPaintsEveryPaintedPartOfItsBoat) {
  struct Case {
    const char* op;
    int boat;
    const char* material;
  } cases[] = {{"SpeederMat1_Click", 1, "boat_speeder_paint1"}, {"SpeederMat4_Click", 1, "boat_speeder_paint4"},
               {"RocketMat2_Click", 2, "boat_rocket_paint2"},   {"RacerMat3_Click", 3, "boat_racer_paint3"},
               {"RacerMat4_Click", 3, "boat_racer_paint4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    MenuWorld w;
    w.startMenu();
    MainMenuBoatVavarir& m = w.menu();
    // Calls the handler by its registered name; a name that is not found stops the test here.
    ASSERT_TRUE(engine::Registry::call(m, engine::OpName(c.op)));
    const auto& parts = c.boat == 1 ? m.SpeederBoat1Materials : c.boat == 2 ? m.RocketBoat2Materials : m.RacerBoat3Materials;
    // Without this an empty list would let the loop below pass with nothing painted.
    ASSERT_GE(parts.size(), 2u);  // hull and cowl at least
    for (const auto& part : parts) {
      ASSERT_TRUE(part);
      EXPECT_EQ(part->getComponent<engine::MeshRenderer>()->material()->path, std::string("materials/") + c.material)
          << part->path();
    }
    // One press counts once, however many parts it paints.
    EXPECT_EQ(w.clicks(), 1);
  }
}

// The paint saved as 4 is not read back into the controller, which starts again at paint 1.
// Confirming writes that number, so the saved 4 is replaced by 1 although the player painted
// nothing.
TEST(Garage, AfterARestartConfirmingWithoutRepaintingStoresPaintOne) {
  MenuWorld w;
  w.storage().setString(state::kPlayerVehicle, "SpeederBoat");
  w.storage().setInt(state::kPlyerMatSelDB, 4);
  w.startMenu();
  w.menu().Garage_Click();
  w.menu().BoatSelect_Click();
  EXPECT_EQ(w.storage().getString(state::kPlayerVehicle), "SpeederBoat");
  EXPECT_EQ(w.storage().getInt(state::kPlyerMatSelDB), 1);
}

// Each boat keeps a paint number of its own. The speeder gets 2 and the rocket 3, and stepping
// back to boat 1 before confirming must store 2, not the 3 that was picked last.
TEST(Garage, ConfirmingBoatOneAfterPaintingBoatTwoStoresTheSpeedersPaint) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.Garage_Click();
  m.SpeederMat2_Click();
  m.BoatSelectPlus_Click();
  m.RocketMat3_Click();
  m.BoatSelectMinus_Click();
  m.BoatSelect_Click();
  EXPECT_EQ(w.storage().getString(state::kPlayerVehicle), "SpeederBoat");
  EXPECT_EQ(w.storage().getInt(state::kPlyerMatSelDB), 2);
}

}  // namespace
