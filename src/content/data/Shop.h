#pragma once
// The reader of data/shop.json: the shop's categories (which must be equipped before a dive) and every
// item on sale with its category, display name, code, price and whether it is its category's default.

#include <vector>

#include "content/data/DataFile.h"
#include "menu/Category.h"
#include "menu/Item.h"

namespace content {

// What the shop's saved keys grow with: each item has two keys, each category two (see flow/Saved.h).
inline constexpr std::size_t kMostShopItems = 500;
inline constexpr std::size_t kMostCategories = 50;
inline constexpr std::size_t kMaxCategoryName = 64;

struct ShopData {
    std::vector<menu::CategorySettings> categories;  // in the order the shop shows them
    std::vector<menu::ItemSettings> items;
};

// Category names and item codes are unique, and every item names one of the categories.
ShopData readShop(const DataNode& root);
// Its field tables, for the content guide's table and the tests.
std::vector<TableInfo> shopTables();

}  // namespace content
