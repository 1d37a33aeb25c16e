// Colour and visibility resolution from the groups of entities and layers.
#include "render/style.h"

#include <cstdlib>

#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"

namespace mdlx::render {
namespace {

// The true colour (420) of `g`, if it has one.
bool trueColour(const arx::GroupList& g, Rgb& out) {
    // Only the low 24 bits of group 420 are kept, as packed red, green and blue, so any higher
    // byte in the stored value has no effect on the colour.
    int i = g.find(420);
    if (i < 0) return false;
    out = trueColourOnLight(static_cast<std::uint32_t>(g.integer(420)) & 0xFFFFFF);
    return true;
}

}  // namespace

// The fast path compares the name exactly as given, so "Walls" after "WALLS" misses it but still
// hits the uppercased cache in find; the pointer stays valid because an unordered map keeps its
// elements in place when it rehashes.
const LayerStyle& Layers::get(std::string_view name) {
    if (last_ != nullptr && name == lastName_) return *last_;
    const LayerStyle& style = find(std::string(name));
    lastName_ = name;
    last_ = &style;  // elements of an unordered map stay where they are
    return style;
}

// Results are cached under the uppercased name, including the colour-7 style of a layer the table
// lacks, so each name is searched in the table once.
const LayerStyle& Layers::find(const std::string& name) {
    std::string key = arx::upperName(name);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    LayerStyle style;
    db::ObjectRecord* table = index_.table("LAYER");
    db::ObjectRecord* rec = table ? index_.tableRecord(*table, name) : nullptr;
    if (rec != nullptr) {
        long long colour = std::atoll(std::string(arx::recordValue(*rec, 62)).c_str());
        long long flags = std::atoll(std::string(arx::recordValue(*rec, 70)).c_str());
        std::string_view tc = arx::recordValue(*rec, 420);
        // A negative colour marks the layer off but still gives its colour: 62 = -5 means off and
        // drawn in colour 5, while 0 or anything above 255 falls back to colour 7.
        style.off = colour < 0;
        style.frozen = (flags & 1) != 0;
        int index = static_cast<int>(colour < 0 ? -colour : colour);
        style.colour = aciOnLight(index >= 1 && index <= 255 ? index : 7);
        style.linetype = std::string(arx::recordValue(*rec, 6));
        style.linetypeName = arx::upperName(style.linetype);
        std::string_view lw = arx::recordValue(*rec, 370);
        if (!lw.empty()) style.lineweight = std::atoi(std::string(lw).c_str());
        // A true colour, when present, overrides the indexed colour just set.
        if (!tc.empty())
            style.colour = trueColourOnLight(std::atoll(std::string(tc).c_str()) & 0xFFFFFF);
    } else {
        style.colour = aciOnLight(7);
    }
    return cache_.emplace(key, style).first->second;
}

std::string_view effectiveLayer(const arx::GroupList& g, const Inherited& in) {
    // A missing group 8 counts as layer "0", which then takes the layer passed down from an
    // enclosing block reference.
    const int i = g.find(8);
    const std::string_view layer =
        i < 0 ? std::string_view("0") : std::string_view(g.items()[i].value);
    if (!in.layer.empty() && layer == "0") return in.layer;
    return layer;
}

Rgb resolveColour(const arx::GroupList& g, const Inherited& in, Layers& layers) {
    Rgb out;
    if (trueColour(g, out)) return out;
    // A missing 62 reads as 256 (by layer); 0 takes the block's colour, and 256, negatives or
    // values above 255 fall through to the layer's colour.
    long long index = g.integer(62, {}, 256);
    if (index == 0) return in.byBlock;
    if (index >= 1 && index <= 255) return aciOnLight(static_cast<int>(index));
    return layers.get(effectiveLayer(g, in)).colour;
}

}  // namespace mdlx::render
