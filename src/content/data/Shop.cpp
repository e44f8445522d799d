/*
 * Reads the categories and then the items of the shop, each through its field table, and checks
 * that names and codes are unique and that items refer to known categories. The categories have to
 * come first, since an item's category is looked up among those already read. Each entry is added
 * to its list before it is filled, which is why the searches for duplicates must leave out the
 * last one.
 */
#include "content/data/Shop.h"

#include <algorithm>
#include <string>

namespace content {
namespace {

constexpr Field<menu::CategorySettings> kCategoryFields[] = {
    {"categoryName", &menu::CategorySettings::categoryName,
     "its button's label and what its items are filed under: unique"},
    {"mustbeEquipped", &menu::CategorySettings::mustbeEquipped, "a dive needs one of its items equipped"},
};

constexpr Field<menu::ItemSettings> kItemFields[] = {
    {"categoryName", &menu::ItemSettings::categoryName, "one of the categories, exactly"},
    {"itemName", &menu::ItemSettings::itemName, "what the item's card shows"},
    {"itemCode", &menu::ItemSettings::itemCode, "the code of its equipment model and its saved keys: unique"},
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

std::vector<TableInfo> shopTables() {
    return {describe("shop.json", "categories[]", kCategoryFields),
            describe("shop.json", "items[]", kItemFields)};
}

ShopData readShop(const DataNode& root) {
    ShopData shop;
    for (const DataNode& n : root.items("categories")) {
        // The reference points into the vector, so nothing more may be added to it until this
        // entry is finished.
        menu::CategorySettings& c = shop.categories.emplace_back();
        readFields(n, c, kCategoryFields);
        // The name is the suffix of the category's saved keys and what its items are filed under.
        if (n.has("categoryName") && c.categoryName.empty())
            n.field("categoryName").fail("must not be empty");
        // For the names A, B, A the third entry is searched for among the first two and fails; the
        // first A is left alone.
        if (contains(shop.categories, &menu::CategorySettings::categoryName, c.categoryName,
                     shop.categories.size() - 1))
            n.field("categoryName").fail("\"" + c.categoryName + "\" names another category too");
    }
    for (const DataNode& n : root.items("items")) {
        menu::ItemSettings& i = shop.items.emplace_back();
        readFields(n, i, kItemFields);
        // The has test limits this failure to a code that is present but empty.
        if (n.has("itemCode") && i.itemCode.empty()) n.field("itemCode").fail("must not be empty");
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
