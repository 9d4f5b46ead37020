/*
 * Keeps one node count per thread for the build under way: the first scope opened on a thread
 * resets it, and nested scopes share it. Makers call take for each node and keep before adding
 * children. After the count passes the limit, every take and keep returns false, and only the
 * outermost keep writes the log line.
 */
#include "engine/scene/node_build_scope.h"

#include "engine/core/log_message.h"
#include "engine/scene/node.h"

namespace vosk {

namespace {

// The build under way on this thread: nodes counted, whether it stopped, what it applies.
struct Build {
    int nodes = 0;
    bool stopped = false;
    res::Id content;
    int scopes = 0;
};

// Each thread counts its own build, but maxNodes is shared by all threads.
thread_local Build current;
int maxNodes = kMaxBuiltNodes;

}  // namespace

NodeBuildScope::NodeBuildScope(res::Id content) : outermost_(current.scopes == 0) {
    if (outermost_) {
        // Each outermost scope starts from zero, so a build that follows a stopped one counts
        // afresh.
        current = Build();
        current.content = content;
    }
    ++current.scopes;
}

NodeBuildScope::~NodeBuildScope() {
    --current.scopes;
}

bool NodeBuildScope::take() {
    if (current.stopped) {
        return false;
    }
    // With a limit of 100000, the 100000th take still returns true, and the 100001st marks the
    // build stopped.
    if (++current.nodes > maxNodes) {
        current.stopped = true;
        return false;
    }
    return true;
}

bool NodeBuildScope::keep() {
    if (!current.stopped) {
        return true;
    }
    if (outermost_) {
        LogMessage(LOG_ERROR) << "Content makes more than " << maxNodes
                              << " nodes; none built id.folder: " << current.content.folder
                              << " id.res: " << current.content.res;
    }
    return false;
}

int NodeBuildScope::limit() {
    return maxNodes;
}

void NodeBuildScope::setLimit(int nodes) {
    maxNodes = nodes;
}

void addChildrenFront(Node& node, std::vector<std::unique_ptr<Node>>& children,
                      NodeBuildScope& build) {
    if (build.keep()) {
        for (std::unique_ptr<Node>& child : children) {
            node.addChildFront(std::move(child));
        }
    }
    // The vector is cleared either way. When the children are not kept, their unique_ptrs destroy
    // them here.
    children.clear();
}

}  // namespace vosk
