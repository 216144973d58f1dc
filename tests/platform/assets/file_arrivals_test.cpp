#include "platform/assets/file_arrivals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_store.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

TEST(FileArrivals, FilesHoldUpOnlyTheLoadsTheyAreToldTo) {
  FileArrivals arrivals;
  EXPECT_TRUE(arrivals.empty());
  arrivals.expect("textures/menu.png", ArrivalHolds::EveryLoad);
  arrivals.expect("textures/coin.png", ArrivalHolds::BackgroundLoads);
  arrivals.expect("sounds/music_run.ogg", ArrivalHolds::Nothing);
  EXPECT_TRUE(arrivals.holdingEveryLoad());
  EXPECT_TRUE(arrivals.holdingBackgroundLoads());
  EXPECT_TRUE(arrivals.holdsSceneLoads("textures/coin.png"));
  EXPECT_FALSE(arrivals.holdsSceneLoads("sounds/music_run.ogg"));
  EXPECT_TRUE(arrivals.arriving("sounds/music_run.ogg"));

  arrivals.expect("textures/menu.png", ArrivalHolds::EveryLoad);  // told twice, counted once
  arrivals.arrived("textures/menu.png");
  EXPECT_FALSE(arrivals.holdingEveryLoad());
  EXPECT_TRUE(arrivals.holdingBackgroundLoads()) << "the run's file is still on its way";
  arrivals.arrived("textures/coin.png");
  EXPECT_FALSE(arrivals.holdingBackgroundLoads());
  arrivals.arrived("textures/never_expected.png");  // nothing to forget
  EXPECT_TRUE(arrivals.arriving("sounds/music_run.ogg"));

  arrivals.expect("sounds/music_run.ogg", ArrivalHolds::EveryLoad);  // told again, now holding
  EXPECT_TRUE(arrivals.holdingEveryLoad() && arrivals.holdingBackgroundLoads());
  arrivals.expect("sounds/music_run.ogg", ArrivalHolds::Nothing);
  EXPECT_FALSE(arrivals.holdingBackgroundLoads());
  EXPECT_FALSE(arrivals.empty());
}

// An asset kind that reads notes/NAME.txt and counts the arrivals it hears of.
struct Note final : Asset {
  static constexpr std::string_view kAssetKind = "note";
  using Asset::Asset;
  std::string_view assetKind() const override { return kAssetKind; }
  void fileArrived(std::string_view) override { ++arrivalsHeard; }
  int arrivalsHeard = 0;
};

TEST(FileArrivals, AFileOnItsWayIsMissedUntilItArrives) {
  namespace fs = std::filesystem;
  const TempFolder root("arrivals");
  fs::create_directories(root / "notes");
  AssetStore store({root.string()});
  store.registerKind("note", [](std::string_view name, AssetStore& s) -> std::unique_ptr<Asset> {
    if (!s.locate("notes/" + std::string(name) + ".txt")) return nullptr;
    return std::make_unique<Note>(std::string(name));
  });
  { std::ofstream(root / "notes" / "early.txt") << "here"; }
  Note* early = store.find<Note>("early");
  ASSERT_NE(early, nullptr);

  store.arrivals().expect("notes/late.txt", ArrivalHolds::BackgroundLoads);
  store.arrivals().expect("notes/tune.txt", ArrivalHolds::Nothing);
  store.clearMissedArrival();
  EXPECT_EQ(store.find<Note>("late"), nullptr);
  EXPECT_TRUE(store.missedArrival()) << "the reader can tell it is coming, not missing";
  store.clearMissedArrival();
  EXPECT_EQ(store.find<Note>("tune"), nullptr);
  EXPECT_FALSE(store.missedArrival()) << "a file that holds nothing up is simply not there yet";
  EXPECT_EQ(store.find<Note>("absent"), nullptr);
  EXPECT_FALSE(store.missedArrival());

  { std::ofstream(root / "notes" / "late.txt") << "in"; }
  store.fileArrived("notes/late.txt");
  EXPECT_NE(store.find<Note>("late"), nullptr);
  EXPECT_FALSE(store.missedArrival());
  EXPECT_FALSE(store.arrivals().holdingBackgroundLoads());
  EXPECT_EQ(early->arrivalsHeard, 1) << "assets already made hear of every arrival";
}

}  // namespace
}  // namespace qm::test
