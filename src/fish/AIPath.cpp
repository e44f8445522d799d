/*
 * Names, numbers and links the children of a path object, and builds such paths from a list of
 * positions. buildPath creates the children already named and with nodes, so a single drawPath can
 * link all neighbours.
 */
#include "fish/AIPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

// Null when no child bears the number, or when one does but has no node yet.
AINode* childNode(const Transform& path, int number) {
    Transform* t = path.find(std::to_string(number));
    return t ? t->gameObject().getComponent<AINode>() : nullptr;
}

}  // namespace

std::vector<fish::PathLine> AIPath::drawPath() {
    std::vector<fish::PathLine> lines;
    const Transform& path = transform();
    int counter = 1;
    for (Transform* child : path.children()) {
        GameObject& go = child->gameObject();
        AINode* node = go.getComponent<AINode>();
        if (!node) node = &go.addComponent<AINode>();
        go.setName(std::to_string(counter));
        node->number = counter;
        // With children "1", "2" and "3", counter 2 finds "3" ahead and "1" behind; counter 3
        // finds no successor and adds no line.
        if (AINode* next = childNode(path, counter + 1)) {
            lines.push_back({child->position(), next->transform().position(), pathColor});
            node->nextNode = next;
        }
        if (AINode* previous = childNode(path, counter - 1)) node->previousNode = previous;
        ++counter;
    }
    return lines;
}

std::vector<AINode*> AIPath::nodes() const {
    return gameObject().getComponentsInChildren<AINode>();
}

namespace fish {

AIPath& buildPath(Scene& scene, std::string name, std::span<const Vec3> positions, Transform* parent) {
    GameObject& root = scene.createObject(std::move(name), parent);
    root.transform().setLocalPosition(Vec3(0.0f));
    auto& path = root.addComponent<AIPath>();
    int number = 1;
    for (Vec3 p : positions) {
        GameObject& node = scene.createObject(std::to_string(number++), &root.transform());
        node.transform().setLocalPosition(p);
        node.addComponent<AINode>();
    }
    path.drawPath();
    // Nodes are turned only after drawPath, because drawNode needs nextNode.
    for (AINode* node : path.nodes())
        node->drawNode();
    return path;
}

}  // namespace fish
