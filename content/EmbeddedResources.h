#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace content {

struct EmbeddedResource {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

// Every file compiled into the executable; name is its path below content/, e.g. "movie/play.json".
std::span<const EmbeddedResource> embeddedResources();

// The resource with that name, or nullptr when there is none.
const EmbeddedResource* findEmbeddedResource(std::string_view name);

}  // namespace content
