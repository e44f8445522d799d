/*
 * Fills the ad unit ids from a data node through one table of keys and members.
 */
#include "content/data/Ads.h"

namespace content {
namespace {

constexpr Field<AdUnits> kAdFields[] = {
    {"bannerUnitId", &AdUnits::banner},
    {"interstitialUnitId", &AdUnits::interstitial},
    {"rewardedUnitId", &AdUnits::rewarded},
};

}  // namespace

AdUnits readAds(const DataNode& root) {
    AdUnits a;
    readFields(root, a, kAdFields);
    // An absent key is skipped here; a present one with empty text fails.
    for (const Field<AdUnits>& f : kAdFields)
        if (root.has(f.key) && root.text(f.key).empty()) root.field(f.key).fail("must not be empty");
    return a;
}

}  // namespace content
