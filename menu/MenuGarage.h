#pragma once
// The garage of the menu: three boats on show under their own camera. The player steps
// between them (no wrap), buys boat 2 or 3 with cash, paints the boat on show with one
// of four paints and confirms the choice, which closes the garage and stores the boat's
// template name and paint for the race. Boat 1 is always owned.
//
// Only the select button's visibility keeps a boat that is not owned from being
// confirmed: confirming never reads the ownership keys, and painting never checks
// ownership or writes the saved state (the paint reaches the race on confirming).
namespace zelkar {

class MainMenuBoatVavarir;

class MenuGarage {
 public:
  static constexpr int kBoatTwoPrice = 15000;
  static constexpr int kBoatThreePrice = 30000;

  explicit MenuGarage(MainMenuBoatVavarir& menu) : menu_(menu) {}

  /// BoatSelectPlus_Click / BoatSelectMinus_Click: the next or previous boat, 1..3.
  void stepPlus();
  void stepMinus();
  /// Shows boat n with its paint row and the select or buy button its ownership calls for.
  void showBoat(int n);
  /// BoatBuyBtn_Click: buys the boat on show when the cash reaches its price.
  void buy();
  /// BoatSelect_Click: closes the garage and stores the boat on show and its paint.
  void confirm();
  /// The paint handlers: `paint` (1..4) on every painted part of `boat` (1..3).
  void paint(int boat, int paint);

 private:
  /// The select button for an owned boat; the buy button otherwise.
  void showOwnership(bool owned);

  MainMenuBoatVavarir& menu_;
};

}  // namespace zelkar
