// The colour and visibility of an entity as the host's display shows it: colours by layer
// and by block resolved through the block references that show the entity, true colours,
// and layers that are off or frozen.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/palette.h"

namespace mdlx::arx {
class GroupList;
class StoreIndex;
}  // namespace mdlx::arx

namespace mdlx::render {

// What a block reference passes on to the entities of its block: its own colour (for
// colours by block) and its layer (for the entities on layer "0").
struct Inherited {
    Rgb byBlock{0, 0, 0};  // at the top, by block draws as colour 7
    std::string layer;     // empty at the top
    std::string linetype = {};  // for linetypes by block; empty draws continuous
    int lineweight = -3;   // for lineweights by block, in hundredths of a millimetre
};

struct LayerStyle {
    Rgb colour{0, 0, 0};
    bool off = false;
    bool frozen = false;
    std::string linetype;  // the layer's linetype name (6)
    std::string linetypeName;  // the same as the linetype table files it (arx::upperName)
    int lineweight = -3;   // 370, hundredths of a millimetre; -3 the default
};

class Layers {
public:
    explicit Layers(arx::StoreIndex& index) : index_(index) {}
    // Not copied: the style asked last is remembered by its place in this one's map (which
    // a move keeps).
    Layers(const Layers&) = delete;
    Layers(Layers&&) = default;
    // The layer named `name`; a layer the table does not hold draws in colour 7.
    const LayerStyle& get(std::string_view name);

private:
    const LayerStyle& find(const std::string& name);

    arx::StoreIndex& index_;
    std::unordered_map<std::string, LayerStyle> cache_;
    // The name asked last, as asked, and its style: an entity asks for its layer several
    // times, and entities on one layer tend to come together.
    std::string lastName_;
    const LayerStyle* last_ = nullptr;
};

// The layer an entity is on for display: its own, or the one it inherits on layer "0". A
// view of the name in `g` or in `in` (valid while both are): the walk asks for it three or
// four times an entity, and names of bound layers are too long to copy without allocating.
std::string_view effectiveLayer(const arx::GroupList& g, const Inherited& in);
// The colour an entity with groups `g` is drawn in.
Rgb resolveColour(const arx::GroupList& g, const Inherited& in, Layers& layers);

}  // namespace mdlx::render
