#pragma once
// Puts a fish into states that only the shot reaches, so that flock and path rules about hit and dead
// fish can be tried before a spear exists in the test.

#include "fish/FishAI.h"

struct FishAIProbe {
    static void setHit(FishAI& fish) { fish.bHit = true; }
    static void setDead(FishAI& fish) {
        fish.bHit = true;
        fish.bDead = true;
    }
};
