// The trigger-tag table as the features fill it at start-up: every tag the game's volumes
// carry, each registered once by the feature that owns it, in the dispatch order of the
// mission framework; a second registration of a tag is refused and the first one stays.

#include <gtest/gtest.h>

#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

TEST(TriggerTags, TheGamesTagsAreRegisteredOnceEachInTheirDispatchOrder) {
  const std::vector<std::string> order = {"MissionComplete",
                                          "MissionFail",
                                          "AttachTrailer",
                                          "AccidentCarPick",
                                          "PassengerTrigger",
                                          "DropAsphalt",
                                          "StartRollerTrigger",
                                          "CraneCarPickTrigger",
                                          "FireTruckStart",
                                          "Checkpoint",
                                          "Coin",
                                          "NPCRagdoll",
                                          "MovableProp"};
  EXPECT_EQ(TriggerTags::Names(), order);

  const TriggerTag* coin = TriggerTags::Find("Coin");
  ASSERT_NE(coin, nullptr);
  const auto enter = coin->enter;
  EXPECT_FALSE(TriggerTags::Register({"Coin", 5, [](TriggerEntry&) {}}));
  EXPECT_EQ(TriggerTags::Find("Coin")->enter, enter) << "the first registration stays";
  EXPECT_EQ(TriggerTags::Names(), order);
  EXPECT_EQ(TriggerTags::Find("coin"), nullptr) << "tags compare exactly";
}

}  // namespace
}  // namespace roadcrew
