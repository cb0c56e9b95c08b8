/*
 * Linear search for an exact name; the first match is returned, or nullptr.
 */
#include "content/EmbeddedResources.h"

namespace content {

const EmbeddedResource* findEmbeddedResource(std::string_view name) {
    for (const EmbeddedResource& resource : embeddedResources()) {
        if (resource.name == name) return &resource;
    }
    return nullptr;
}

}  // namespace content
