#include "content/data/Stores.h"

namespace content {
namespace {

constexpr Field<StorePages> kStoreFields[] = {
    {"androidStore", &StorePages::android},
    {"appleStore", &StorePages::apple},
};

bool storeLink(const std::string& url) {
    // A space, a line break or a NUL would be cut or refused by the platform only when tapped.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    for (const char* scheme : {"market://", "itms-apps://", "https://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) return true;
    return false;
}

}  // namespace

StorePages readStores(const DataNode& root) {
    StorePages p;
    readFields(root, p, kStoreFields);
    auto check = [&root](const char* key, const std::string& url) {
        if (root.has(key) && !storeLink(url))
            root.field(key).fail(
                "must be a market://, itms-apps:// or https:// address, without spaces or control "
                "characters");
    };
    check("androidStore", p.android);
    check("appleStore", p.apple);
    return p;
}

}  // namespace content
