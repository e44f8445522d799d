#pragma once
// A fish path: an object whose children are its nodes. Every fish is bound to one path and wanders
// among its nodes at random; only which nodes there are and where they stand matters while fish swim.

#include <span>
#include <string>
#include <vector>

#include "fish/AINode.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace fish {

// A line an authoring view draws between consecutive nodes.
struct PathLine {
    engine::Vec3 from{0.0f};
    engine::Vec3 to{0.0f};
    engine::Color color;
};

}  // namespace fish

class AIPath : public engine::Behaviour {
public:
    engine::Color pathColor{0.0f, 1.0f, 0.0f, 1.0f};

    // The path's authoring step. Gives every direct child a node (when it has none), names it and
    // numbers it from 1 in child order, and links it to the children named one higher and one lower.
    // Successors are looked up by name in the same pass that renames and adds nodes, so a child only
    // links to one that already bore its number and its node: a second drawing links what the first one
    // named. Links are never cleared. Returns the lines to draw, one per link to a successor.
    std::vector<fish::PathLine> drawPath();

    // Every node under the path: the path's own object first, then its active descendants depth-first.
    std::vector<AINode*> nodes() const;
};

namespace fish {

// A numbered, linked path under `parent` (the scene root when null), one node per position; positions
// are local to the path's object, which sits at the parent's origin. Each node faces the next one.
AIPath& buildPath(engine::Scene& scene, std::string name, std::span<const engine::Vec3> positions,
                  engine::Transform* parent = nullptr);

}  // namespace fish
