/*
 * Turns a node to its successor while drawing it, so links must be in place first.
 */
#include "fish/AINode.h"

#include "platform/core/Transform.h"

fish::NodeMarker AINode::drawNode() {
    if (nextNode) transform().lookAt(nextNode->transform().position());
    return {transform().position(), 1.0f, GizmosColor};
}
