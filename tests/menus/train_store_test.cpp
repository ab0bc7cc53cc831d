// The train selection (arrows, camera glide, lock display, purchase) and the store's video reward.
#include "engine/animation/tween.h"
#include "level/locomotives.h"
#include "menu_fixture.h"

namespace game {
namespace {

// Each helper reads the live scene, so the menu must be loaded before it is used. Prices come from
// the store plugin, so the tests hold whatever the price list says.
class TrainSelectionTest : public MenuTest {
protected:
    // Takes the player's way in: main menu, play, transport. The load at the start gives a new
    // scene while the stored keys stay, which is why a test can set keys first and call this
    // several times.
    void Enter() {
        LoadMenu();
        menu().playButton();
        menu().playTransport();
        rt.Frame();
    }
    glm::vec3 Spot(int i) { return trains().camerapositions[i]->transform()->position(); }
    glm::vec3 Camera() { return trains().mainCamera->transform()->position(); }
    int Price(int i) { return MyStorePlugin::instance->getPriceofVehicleInCoins(i); }
};

// Locomotive 3 is stored as selected but nothing is unlocked, so entry falls back to 0 and writes
// that back to the store.
TEST_F(TrainSelectionTest, EntryShowsLocomotiveZeroAtItsSpot) {
    keys::kSelectedTrain.Set(3);
    Enter();
    EXPECT_EQ(trains().CurrentTrainNumber, 0);
    EXPECT_FALSE(Active(trains().leftbutton));
    EXPECT_TRUE(Active(trains().rightbutton));
    EXPECT_TRUE(Active(menu().selectButton));
    EXPECT_FALSE(Active(menu().lockImage));
    EXPECT_FALSE(Active(menu().unlockTrain_Button));
    EXPECT_EQ(keys::kSelectedTrain.Get(0), 0) << "a locked locomotive never stays selected";
    EXPECT_EQ(Camera(), Spot(0));

    // Back in after looking at a locked locomotive (the store, then play again): no price tag on 0.
    trains().Right_pressed();
    // Without the coins for it, this leads to the store, so backButton has to return to the main
    // menu before playing again.
    trains().unlockTrain();
    menu().backButton();
    menu().playButton();
    menu().playTransport();
    EXPECT_EQ(trains().CurrentTrainNumber, 0);
    // The price label sits inside a tag of its own, and it is the tag, the label's parent, that
    // must be hidden.
    EXPECT_FALSE(Active(trains().coinsRequired->transform()->parent()->gameObject()));
    EXPECT_FALSE(Active(menu().lockImage));
}

// Entry shows the selected number, held between 0 and the highest one owned: 3 with 2 owned gives
// 2, 4 with 3 owned gives 3, and -1 gives 0. The corrected number is also stored.
TEST_F(TrainSelectionTest, EntryOpensOnTheLocomotiveThePlayerDrives) {
    struct Case {
        int owned, selected, shown;
    } cases[] = {{2, 1, 1}, {2, 2, 2}, {2, 3, 2}, {3, 4, 3}, {1, -1, 0}};  // -1 reads as 0, the range's end
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owned " << c.owned << ", selected " << c.selected);
        keys::kUnlockedTrain.Set(c.owned);
        keys::kSelectedTrain.Set(c.selected);
        Enter();
        EXPECT_EQ(trains().CurrentTrainNumber, c.shown);
        EXPECT_EQ(keys::kSelectedTrain.Get(0), c.shown);
        // No time has been run beyond the entry frame, so the camera must be placed straight at
        // the spot instead of gliding there.
        EXPECT_EQ(Camera(), Spot(c.shown));
        EXPECT_EQ(Active(trains().leftbutton), c.shown != 0);
        EXPECT_EQ(Active(trains().rightbutton), c.shown != 3);
        EXPECT_TRUE(Active(menu().selectButton));
    }
}

// The speed on the card is the table's figure times ten, cut to a whole number. Locomotive 0 says
// "Yours" in place of a price, since it is owned from the start.
TEST_F(TrainSelectionTest, CardShowsTheTablesFigures) {
    Enter();
    EXPECT_EQ(trains().trainName->text, "Red Diesel");
    for (int i = 0; i <= 3; ++i) {
        const Locomotive& row = *FindLocomotive(i);
        EXPECT_EQ(trains().topSpeedText->text, "Top speed " + std::to_string(int(row.topSpeed * 10)));
        EXPECT_EQ(trains().pullText->text, "Pulls " + std::to_string(row.wagons) + " coaches");
        EXPECT_EQ(
            trains().priceText->text,
            i == 0 ? std::string("Yours") : "Price " + TrainSelectionScript::Coins(Price(i)) + " coins");
        // The press after the last card has nowhere to go, so the loop ends with locomotive 3
        // still shown and its name can be checked below.
        trains().Right_pressed();
    }
    EXPECT_EQ(trains().trainName->text, "Silver Express");
    // Commas go in after each group of three digits from the right, so 999 has none and 1234567
    // has two.
    EXPECT_EQ(TrainSelectionScript::Coins(12000), "12,000");
    EXPECT_EQ(TrainSelectionScript::Coins(999), "999");
    EXPECT_EQ(TrainSelectionScript::Coins(1234567), "1,234,567");
}

// Follows the buying dialogs: buyPressed only picks which panel to show, and coins move in
// confirmBuy alone. With the balance 250 under the price, the text must name 250, the missing
// part, and the balance must stay as it was.
TEST_F(TrainSelectionTest, BuyAsksFirstAndTellsWhatIsMissing) {
    Enter();
    trains().Right_pressed();
    const int price = Price(1);
    // Short: the screen says how many coins are missing; the store opens only from there.
    SetCoins(price - 250);
    trains().buyPressed();
    EXPECT_TRUE(Active(trains().notEnoughCoins));
    EXPECT_NE(trains().notEnoughCoinsText->text.find("You need 250 more"), std::string::npos)
        << trains().notEnoughCoinsText->text;
    EXPECT_FALSE(Active(menu().StoreStuff));
    trains().goToStore();
    EXPECT_TRUE(Active(menu().StoreStuff));
    EXPECT_EQ(Coins(), price - 250);

    // Enough: a question first; cancel spends nothing, confirm buys.
    menu().backButton();
    // The balance is 100 over the price, so that the 100 left at the end proves the price was
    // charged exactly once, in spite of the cancelled attempt.
    SetCoins(price + 100);
    menu().playButton();
    menu().playTransport();
    // Entry starts again at locomotive 0, so one press is needed to get back to locomotive 1.
    trains().Right_pressed();
    trains().buyPressed();
    EXPECT_TRUE(Active(trains().buyConfirm));
    EXPECT_NE(
        trains().buyConfirmText->text.find("Buy the Blue Electric for " + TrainSelectionScript::Coins(price)),
        std::string::npos)
        << trains().buyConfirmText->text;
    trains().cancelBuy();
    EXPECT_FALSE(Active(trains().buyConfirm));
    EXPECT_EQ(Coins(), price + 100);
    EXPECT_EQ(keys::kUnlockedTrain.Get(0), 0);
    trains().buyPressed();
    trains().confirmBuy();
    EXPECT_EQ(keys::kUnlockedTrain.Get(0), 1);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(trains().priceText->text, "Yours");
    EXPECT_TRUE(Active(menu().selectButton));
}

// Browsing stores the number shown even while that locomotive is locked; it is entering the screen
// or starting a level that brings it back to an owned one.
TEST_F(TrainSelectionTest, NextArrowVisitsEverySpotAndStopsAtTheLast) {
    Enter();
    for (int i = 1; i <= 3; ++i) {
        trains().Right_pressed();
        EXPECT_EQ(keys::kSelectedTrain.Get(0), i);
        // The glide is looked at twice: after 1.0 second the camera must still be clearly short of
        // the spot, and after 2.1 seconds it must have arrived.
        Run(1.0);
        const glm::vec3 half = Camera();
        EXPECT_GT(glm::distance(half, Spot(i)), 0.5f) << "the camera glides, it does not jump";
        Run(1.1);
        EXPECT_LT(glm::distance(Camera(), Spot(i)), 1e-3f);
        EXPECT_TRUE(Active(menu().lockImage)) << "locomotive " << i << " is locked";
        EXPECT_TRUE(Active(menu().unlockTrain_Button));
        EXPECT_EQ(trains().coinsRequired->text, std::to_string(Price(i)));
    }
    EXPECT_FALSE(Active(trains().rightbutton));
    // A press at the last locomotive must change neither the number nor the stored choice, nor
    // send the camera off.
    trains().Right_pressed();
    Run(2.1);
    EXPECT_EQ(trains().CurrentTrainNumber, 3);
    EXPECT_EQ(keys::kSelectedTrain.Get(0), 3);
    EXPECT_LT(glm::distance(Camera(), Spot(3)), 1e-3f);
    trains().Left_pressed();
    EXPECT_EQ(keys::kSelectedTrain.Get(0), 2);
    EXPECT_TRUE(Active(trains().rightbutton));
}

// Calls unlockTrain directly, which asks no question: it either buys or opens the store. One coin
// short must fail and the exact price must do, so the comparison includes equality.
TEST_F(TrainSelectionTest, PurchaseNeedsTheWholePriceAndUnlocksEveryLowerLocomotive) {
    Enter();
    for (int i = 0; i < 3; ++i) trains().Right_pressed();
    const int price = Price(3);

    // One coin short: the store opens, nothing is bought.
    SetCoins(price - 1);
    // The screen is already open, so OnEnable is called by hand to enter it again. That puts it
    // back on locomotive 0, and three presses lead to 3 once more.
    trains().OnEnable();
    for (int i = 0; i < 3; ++i) trains().Right_pressed();
    trains().unlockTrain();
    EXPECT_EQ(keys::kUnlockedTrain.Get(0), 0);
    EXPECT_EQ(Coins(), price - 1);
    EXPECT_TRUE(Active(menu().StoreStuff));
    EXPECT_FALSE(Active(menu().TrainSelectionstuff[0]));

    // Exactly the price is enough.
    menu().backButton();
    SetCoins(price);
    menu().playButton();
    menu().playTransport();
    for (int i = 0; i < 3; ++i) trains().Right_pressed();
    trains().unlockTrain();
    // One number stands for all that is owned: storing 3 makes 1 and 2 count as unlocked too, with
    // just the price of 3 charged.
    EXPECT_EQ(keys::kUnlockedTrain.Get(0), 3);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(trains().totalCoins_Text->text, "0");
    EXPECT_TRUE(Active(menu().selectButton));
    trains().Left_pressed();
    EXPECT_FALSE(Active(menu().lockImage)) << "locomotive 2 came with it";
    trains().Left_pressed();
    EXPECT_FALSE(Active(menu().lockImage));
}

// Each video pays 1000, and the store's label must follow at once. After going back, the main
// menu's own label has to show the same balance, as the two are separate texts.
TEST_F(MenuTest, TwoStoreVideosAddTwoThousandCoins) {
    LoadMenu();
    const int start = Coins();
    menu().LoadStore();
    auto* store = menu().StoreStuff->GetComponent<StoreButton_Handler>();
    ASSERT_NE(store, nullptr);
    store->RewardedVideoComplete();
    EXPECT_EQ(menu().totalCoins_Text_Store->text, std::to_string(start + 1000));
    store->RewardedVideoComplete();
    EXPECT_EQ(Coins(), start + 2000);
    EXPECT_EQ(menu().totalCoins_Text_Store->text, std::to_string(start + 2000));
    menu().backButton();
    EXPECT_TRUE(Active(menu().main_menu_screen));
    EXPECT_FALSE(Active(menu().StoreStuff));
    EXPECT_EQ(menu().totalCoins_Text->text, std::to_string(start + 2000));
}

// Moves 10 units in 2 seconds. Half way through, the object is near 5, with 0.3 allowed for the
// step size; at 2.1 seconds it rests exactly on 10 and does not overshoot.
TEST(Tween, GlidesToItsTargetAndStops) {
    tw::World world;
    tw::GameObject* o = world.CreateGameObject("o");
    tw::Tween* tween = tw::Tween::MoveTo(o, {10, 0, 0}, 2.0f);
    world.Advance(1.0);
    EXPECT_NEAR(o->transform()->position().x, 5.0f, 0.3f);
    EXPECT_TRUE(tween->moving());
    world.Advance(1.1);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 10.0f);
    EXPECT_FALSE(tween->moving());
    // A duration of zero puts the object on its target within the call, with no need to advance
    // the world.
    tw::Tween::MoveTo(o, {0, 0, 0}, 0.0f);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 0.0f);
}

}  // namespace
}  // namespace game
