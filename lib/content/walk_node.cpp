/*
 * Builds each node and its text in one heap block, and turns a chain of parents back into a path.
 */
#include "quorva/content/walk_node.h"

#include <cstring>
#include <new>

#include "quorva/platform/platform_facts.h"

namespace quorva {

WalkNode* WalkNode::Make(WalkNode* parent, platform::NameToken token, const char* name, size_t length) {
    const bool same = token.bytes == length && std::memcmp(token.data, name, length) == 0;
    // A 6-byte token with a different 3-byte name takes 6 + 3 + 1 bytes after the node; identical
    // 3-byte ones take 0 + 3 + 1.
    const size_t tokenRoom = same ? 0 : token.bytes;
    void* memory = ::operator new(sizeof(WalkNode) + tokenRoom + length + 1);
    WalkNode* node = new (memory) WalkNode;
    node->parent = parent;
    node->tokenBytes = token.bytes;
    node->tokenIsName = same;
    node->nameLength = length;
    char* bytes = reinterpret_cast<char*>(node + 1);
    std::memcpy(bytes, token.data, tokenRoom);
    std::memcpy(bytes + tokenRoom, name, length);
    bytes[tokenRoom + length] = '\0';
    return node;
}

void WalkNode::Free(WalkNode* node) {
    node->~WalkNode();
    ::operator delete(node);
}

std::string WalkNode::RelativePath(const WalkNode* node, const WalkNode* anchor) {
    size_t length = 0;
    for (const WalkNode* n = node; n != anchor; n = n->parent) length += n->nameLength + 1;
    // Names of 1 and 2 bytes count 2 + 3, one separator too many, so the text has 4. The node must
    // lie below anchor: with no names, length - 1 would wrap.
    std::string text(length - 1, platform::PathSeparator());
    size_t end = text.size();
    for (const WalkNode* n = node; n != anchor; n = n->parent) {
        end -= n->nameLength;
        std::memcpy(&text[end], n->Name(), n->nameLength);
        if (end > 0) --end;
    }
    return text;
}

}  // namespace quorva
