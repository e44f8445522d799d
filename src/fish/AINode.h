#pragma once
// One waypoint of a fish path, on a child of the path's object. Fish only care that it exists and where
// it is; the links, the number and the settings are authoring data kept with the scene.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fish {

// The marker an authoring view draws at a node.
struct NodeMarker {
    engine::Vec3 center{0.0f};
    float radius = 1.0f;
    engine::Color color;
};

}  // namespace fish

class AINode : public engine::Behaviour {
public:
    struct NodeSettings {
        float speedLimit = 0.0f;
        float speedLimitDistance = 0.0f;
        bool handBrake = false;
        float handBrakeDistance = 0.0f;
        float handBrakeDuration = 0.0f;
        float handBrakeThresholdSpeed = 0.0f;
    };

    engine::Ref<AINode> nextNode;      // numbered one higher, linked by the path's authoring step
    engine::Ref<AINode> previousNode;  // numbered one lower, likewise
    int number = 0;                    // from 1 within its path
    NodeSettings nodeSettings;
    std::vector<engine::Ref<AINode>> AlternateNextNodes;
    std::vector<engine::Ref<AINode>> AlternatePreviousNodes;
    engine::Color GizmosColor{1.0f, 0.0f, 0.0f, 1.0f};

    // The node's authoring step: faces the next node, when it has one, and gives the marker to draw.
    fish::NodeMarker drawNode();
};
