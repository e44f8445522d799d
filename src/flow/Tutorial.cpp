#include "flow/Tutorial.h"

#include "flow/Game.h"

Tutorial* Tutorial::ins = nullptr;

void Tutorial::nextStep() {
    step += 1;
    if (Game::ins && Game::ins->getLevelToLoad() <= 3 && !handTemplates.empty() && handTemplates.front())
        handTemplates.front()->setActive(false);
}
