#pragma once
// The reader of data/ads.json, build configuration: the advertising units the stand-in answers for.

#include <string>

#include "content/data/DataFile.h"

namespace content {

struct AdUnits {
    std::string banner, interstitial, rewarded;
};

AdUnits readAds(const DataNode& root);

}  // namespace content
