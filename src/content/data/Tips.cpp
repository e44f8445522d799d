/*
 * Takes the tips as the list of texts under "tips".
 */
#include "content/data/Tips.h"

namespace content {

std::vector<std::string> readTips(const DataNode& root) {
    return root.texts("tips");
}

}  // namespace content
