#pragma once
// What whole-dive tests share: the run seeded the way `apnea --seed` seeds it (the dive reseeds itself
// from the clock, so the clock is the seed's), and the fish of the dive as the spawner lists them.

#include <cstdint>
#include <vector>

#include "fish/FishAI.h"
#include "fish/FishManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace testing_support {

// Until engine::application::setClock(nullptr), the clock is the one a seeded `apnea` run keeps.
inline void seedAsApneaDoes(engine::Engine& engine, std::uint32_t seed) {
    engine::application::setClock([&engine, seed] {
        return 630822816000000000LL + static_cast<std::int64_t>(seed) * 10000000LL +
               static_cast<std::int64_t>(static_cast<double>(engine.time()) * 10000000.0);
    });
    engine::Random::initState(static_cast<std::int32_t>(seed));
}

inline std::vector<FishAI*> diveFish() {
    std::vector<FishAI*> out;
    if (FishManager::ins)
        for (const auto& f : FishManager::ins->getAllFishes())
            if (f) out.push_back(f.get());
    return out;
}

}  // namespace testing_support
