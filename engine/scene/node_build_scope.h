#pragma once

#include <memory>
#include <vector>

#include "engine/scene/resource_id.h"

namespace vosk {

class Node;

// Layouts that each hold two references to the next double the nodes at every level, so a
// few hundred bytes of pack could ask for billions of nodes. One build (createNode, or a layout
// or animation applied to a node, with everything nested in it) makes at most this many.
constexpr int kMaxBuiltNodes = 100000;

// Counts the nodes of one build. Layouts and animations open a scope around the children they
// make; the outermost scope owns the count. Once the count passes the limit the build stops,
// the outermost scope writes one ERROR line and its content adds nothing.
class NodeBuildScope {
  public:
    // content: the id of the layout or animation being applied (named in the ERROR line).
    explicit NodeBuildScope(res::Id content);
    ~NodeBuildScope();
    NodeBuildScope(const NodeBuildScope&) = delete;
    NodeBuildScope& operator=(const NodeBuildScope&) = delete;

    // Counts one more node; false once the build is over its limit (make no more).
    bool take();
    // Whether the children made under this scope are to be added: false once the build went
    // over its limit, when the outermost scope also writes the ERROR line.
    bool keep();

    // The limit, kMaxBuiltNodes unless a tool that builds a great many contents (the fuzz
    // target) set a lower one.
    static int limit();
    static void setLimit(int nodes);

  private:
    bool outermost_;
};

// Adds children, made last part first, to the front of node so that they come in part order;
// unless the build went over its limit, when they are destroyed.
void addChildrenFront(Node& node, std::vector<std::unique_ptr<Node>>& children,
                      NodeBuildScope& build);

}  // namespace vosk
