/*
 * Sets up a map marker as open or locked and handles its selection. The start step compares the
 * stored XP with the requirement once, and the result decides the texts and whether the button
 * reacts. A selection moves the mark to this marker, stores its level for ItemManager::loadGame to
 * read, and opens the site's missions.
 */
#include "menu/MarkerButton.h"

#include "content/ui/MenuCanvas.h"
#include "flow/Saved.h"
#include "menu/ItemManager.h"
#include "missions/MissionList.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Format.h"
#include "platform/ui/Lookup.h"

using namespace engine;

namespace paths = content::menuPaths;

void MarkerButton::start() {
    Transform* parent = transform().parent();
    map = parent ? &parent->gameObject() : nullptr;
    xp = saved::xp.read();
    ui::show(&gameObject(), paths::kSelectedImage, false);
    const bool open = isOpen();
    ui::show(&gameObject(), paths::kReqText, !open);
    if (!open) ui::setText(&gameObject(), paths::kReqText, "Requires " + ui::general(requiredXP) + " XP");
    // A locked site keeps its missions line hidden even when it has missions.
    const bool listed = open && !siteMissions.missions.empty();
    ui::show(&gameObject(), paths::kMissionsText, listed);
    if (listed) ui::setText(&gameObject(), paths::kMissionsText, missions::markerLine(siteMissions));
    if (auto* button = getComponent<ui::Button>()) button->setInteractable(open);
}

void MarkerButton::OnSelected() {
    // Marks are cleared on the buttons under the map first, this one included, so its own must be
    // shown afterwards.
    if (map)
        for (ui::Button* button : map->getComponentsInChildren<ui::Button>(true))
            ui::show(&button->gameObject(), paths::kSelectedImage, false);
    ui::show(&gameObject(), paths::kSelectedImage, true);
    saved::currentLevel.store(levelIndex);
    // The list lies beside the map picture, hidden until a first marker opens it.
    GameObject* panel = map && map->transform().parent() ? &map->transform().parent()->gameObject() : nullptr;
    if (auto* list = ui::component<missions::MissionList>(panel, paths::leaf(paths::kMissionsList));
        list && !siteMissions.missions.empty())
        list->open(siteMissions);
    // ItemManager hides the play button at start; a selection brings it up.
    if (map && map->transform().parent())
        ui::show(&map->transform().parent()->gameObject(), paths::leaf(paths::kPlayButton), true);
    menu::playClickSound();
}
