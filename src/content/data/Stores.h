#pragma once
// The reader of data/stores.json, build configuration: the store pages the rating button opens.

#include <string>

#include "content/data/DataFile.h"

namespace content {

struct StorePages {
    std::string android, apple;
};

// Only store-app and web addresses are taken, so the rating link never opens anything else.
StorePages readStores(const DataNode& root);

}  // namespace content
