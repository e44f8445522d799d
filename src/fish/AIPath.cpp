#include "fish/AIPath.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

std::vector<fish::PathLine> AIPath::drawPath() {
    std::vector<fish::PathLine> lines;
    const std::vector<Transform*> children = transform().children();
    // The pass behaves as if each link looked its neighbour up by name among the children, first in
    // child order, as they are named at that moment: the children the pass has reached bear their
    // numbers already, the later ones still their old names. Those old names are indexed once, so a
    // path of many nodes links in linear time rather than searching every child for every node.
    std::unordered_map<std::string, std::vector<std::size_t>> laterByName;
    for (std::size_t i = 0; i < children.size(); ++i)
        laterByName[children[i]->gameObject().name()].push_back(i);
    auto named = [&](int number, std::size_t at) -> AINode* {
        Transform* t = nullptr;
        if (number >= 1 && static_cast<std::size_t>(number) <= at + 1) {
            t = children[static_cast<std::size_t>(number - 1)];
        } else if (auto it = laterByName.find(std::to_string(number)); it != laterByName.end()) {
            auto later = std::upper_bound(it->second.begin(), it->second.end(), at);
            if (later != it->second.end()) t = children[*later];
        }
        return t ? t->gameObject().getComponent<AINode>() : nullptr;
    };
    for (std::size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        const int counter = static_cast<int>(i) + 1;
        GameObject& go = child->gameObject();
        AINode* node = go.getComponent<AINode>();
        if (!node) node = &go.addComponent<AINode>();
        go.setName(std::to_string(counter));
        node->number = counter;
        if (AINode* next = named(counter + 1, i)) {
            lines.push_back({child->position(), next->transform().position(), pathColor});
            node->nextNode = next;
        }
        if (AINode* previous = named(counter - 1, i)) node->previousNode = previous;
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
