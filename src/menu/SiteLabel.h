#pragma once
// The home screen's word on where the next dive goes: the name of the stored current site, kept up as
// the map changes it.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace menu {

class SiteLabel : public engine::Behaviour {
public:
    std::vector<std::string> siteNames;  // level 1 first

protected:
    void update() override;

private:
    int shown = 0;
};

}  // namespace menu
