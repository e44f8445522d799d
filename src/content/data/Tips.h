#pragma once
// The reader of data/tips.json: the tips the level-end window shows, one picked at random.

#include <string>
#include <vector>

#include "content/data/DataFile.h"

namespace content {

std::vector<std::string> readTips(const DataNode& root);

}  // namespace content
