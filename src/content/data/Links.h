#pragma once
// The links between the data files, checked once every file has been read: each shop item stands for
// the equipment model of the same code and each model is on sale (the dive dresses the diver by the
// codes the shop stores), and each map marker opens a level that exists.

#include <optional>
#include <string>
#include <vector>

#include "content/data/DataFile.h"
#include "content/data/Equipment.h"
#include "content/data/Map.h"
#include "content/data/Shop.h"

namespace content {

struct LinkedFiles {
    std::string shop, equipment, map, levels;  // the paths, for the messages
};

// The first broken link, naming the file, the field and the code or the marker.
std::optional<DataError> checkLinks(const ShopData& shop, const EquipmentData& equipment,
                                    const std::vector<MarkerEntry>& markers, std::size_t levelCount,
                                    const LinkedFiles& files);

}  // namespace content
