#include "content/data/Shop.h"

#include <algorithm>
#include <string>

#include "content/data/Equipment.h"
#include "content/data/Levels.h"
#include "flow/Saved.h"
#include "platform/core/Prefs.h"

namespace content {
namespace {

constexpr Field<menu::CategorySettings> kCategoryFields[] = {
    {"categoryName",
     &menu::CategorySettings::categoryName,
     {1, kMaxCategoryName},
     "its button's label and what its items are filed under: unique"},
    {"mustbeEquipped", &menu::CategorySettings::mustbeEquipped, "a dive needs one of its items equipped"},
};

constexpr Field<menu::ItemSettings> kItemFields[] = {
    {"categoryName", &menu::ItemSettings::categoryName, "one of the categories, exactly"},
    {"itemName", &menu::ItemSettings::itemName, "what the item's card shows"},
    {"itemCode",
     &menu::ItemSettings::itemCode,
     {1, kMaxItemCode},
     "the code of its equipment model and its saved keys: unique"},
    {"itemPrice", &menu::ItemSettings::itemPrice, {0, 1000000}, "coins; 0 is free, owned without a purchase"},
    {"defaultItem", &menu::ItemSettings::defaultItem, "owned and equipped while nothing of its category is"},
};

// Looks for value in the member that key points to, among the first `before` elements. A caller
// passes size() - 1 to skip the entry just added, which would otherwise match itself, or size() to
// search the whole list. `before` must not exceed the size.
template <class T, class Key>
bool contains(const std::vector<T>& list, Key key, const std::string& value, std::size_t before) {
    return std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(before),
                       [&](const T& t) { return t.*key == value; });
}

}  // namespace

// Every key the shop can make, at its longest (a code of control characters is written \u0001, six
// bytes a byte), with the levels' keys and a margin for the fixed ones, stays inside what the
// preferences store reads back.
constexpr std::size_t kLongestLine = 2 + 2 + 2 + 11 + 2;  // indent, quotes, ": ", -2147483648, ",\n"
constexpr std::size_t kLongestPrefix = 32;                // "DefaultItemChanged_" and the like
static_assert(std::char_traits<char>::length(saved::defaultItemChanged.prefix) <= kLongestPrefix);
constexpr std::size_t kLongestPrefs =
    kMostShopItems * 2 * (kLongestPrefix + 6 * kMaxItemCode + kLongestLine) +
    kMostCategories * 2 * (kLongestPrefix + 6 * kMaxCategoryName + kLongestLine) +
    kMostLevels * (kLongestPrefix + 4 + kLongestLine) + 16 * 1024;
static_assert(kLongestPrefs < engine::kMaxPrefsBytes);

std::vector<TableInfo> shopTables() {
    TableInfo lists{"shop.json", "", {}, std::nullopt};
    lists.fields = {lengthInfo("categories", kListLengthKind, 1, kMostCategories, "the shop's categories"),
                    lengthInfo("items", kListLengthKind, 1, kMostShopItems, "items on sale")};
    return {lists, describe("shop.json", "categories[]", kCategoryFields),
            describe("shop.json", "items[]", kItemFields)};
}

ShopData readShop(const DataNode& root) {
    ShopData shop;
    for (const DataNode& n : root.items("categories", kMostCategories)) {
        menu::CategorySettings& c = shop.categories.emplace_back();
        // The name is the suffix of the category's saved keys and what its items are filed under.
        readFields(n, c, kCategoryFields);
        if (contains(shop.categories, &menu::CategorySettings::categoryName, c.categoryName,
                     shop.categories.size() - 1))
            n.field("categoryName").fail("\"" + c.categoryName + "\" names another category too");
    }
    for (const DataNode& n : root.items("items", kMostShopItems)) {
        menu::ItemSettings& i = shop.items.emplace_back();
        readFields(n, i, kItemFields);
        if (contains(shop.items, &menu::ItemSettings::itemCode, i.itemCode, shop.items.size() - 1))
            n.field("itemCode").fail("\"" + i.itemCode + "\" is used by another item");
        // A misspelt category would leave the item out of the shop without a word.
        if (n.has("categoryName") && !contains(shop.categories, &menu::CategorySettings::categoryName,
                                               i.categoryName, shop.categories.size()))
            n.field("categoryName").fail("\"" + i.categoryName + "\" is not one of the shop's categories");
    }
    return shop;
}

}  // namespace content
