// Reading drawings into handle-keyed group lists for fidelity comparisons.
#include "drawing_objects.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "arx/dxf/byte_source.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/dxf/section_loader.h"

namespace mdlx::test {
namespace {

// Receives the drawing from loadDrawing and keeps only the objects of the main sections, keyed by
// handle.
class Collector : public dxf::DrawingSink {
public:
    explicit Collector(DrawingObjects& out) : out_(out) {}
    void beginSection(std::string_view name, long) override {
        // The flag is set when each section begins, so objects of other sections, such as HEADER,
        // are skipped.
        main_ = name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
    }
    void sectionHead(std::string_view) override {}
    void endSection() override {}
    // It always returns true, so collecting never stops a load.
    bool object(std::string_view run, long, db::FileError&) override {
        if (!main_) return true;
        std::vector<dxf::Group> groups = dxf::decodeGroups(run);
        std::string type = groups.front().value;
        // DIMSTYLE keeps its handle under code 105; every other type uses code 5.
        int hcode = type == "DIMSTYLE" ? 105 : 5;
        for (const dxf::Group& g : groups) {
            if (g.code == hcode) {
                std::string h = g.value;
                // The handle is upper-cased so that 1f and 1F give the same key.
                for (char& c : h)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                ++out_.objects;
                // A repeated handle replaces the earlier entry while objects still counts both, so
                // objects can exceed byHandle.size().
                out_.byHandle[h] = std::move(groups);
                break;
            }
            // The handle is looked for only before the first subclass marker (100), so an object
            // with no handle before it is not recorded.
            if (g.code == 100) break;
        }
        return true;
    }

private:
    DrawingObjects& out_;
    bool main_ = false;
};

}  // namespace

// The whole file is read as raw bytes; a file that cannot be opened gives an empty string.
std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

DrawingObjects readObjects(const std::string& path) {
    DrawingObjects out;
    std::string bytes = readFileBytes(path);
    dxf::MemorySource source(bytes);
    dxf::GroupArena arena;
    Collector collector(out);
    dxf::LoadResult r;
    db::FileError error;
    // ok is the loader's result, and the error text and version are copied whether or not the load
    // succeeded.
    out.ok = dxf::loadDrawing(source, arena, collector, r, error);
    out.error = error.reason;
    out.version = r.version;
    return out;
}

std::string compareObjects(const DrawingObjects& original, const DrawingObjects& saved,
                           std::size_t& compared) {
    std::ostringstream diff;
    // At most five differences are written, though counting goes on past that.
    int reported = 0;
    compared = 0;
    // Only objects of the original are walked, so objects found only in the saved file are never
    // reported.
    for (const auto& [handle, groups] : original.byHandle) {
        auto it = saved.byHandle.find(handle);
        if (it == saved.byHandle.end()) {
            if (reported++ < 5)
                diff << "object " << handle << " (" << groups.front().value << ") is missing\n";
            continue;
        }
        const std::vector<dxf::Group>& other = it->second;
        ++compared;
        // Walking to the longer length catches a change in group count at the first index past the
        // shorter list; each object stops at its first difference.
        std::size_t n = std::max(groups.size(), other.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (i >= groups.size() || i >= other.size()) {
                if (reported++ < 5)
                    diff << "object " << handle << ": " << groups.size() << " groups became "
                         << other.size() << "\n";
                break;
            }
            const dxf::Group& a = groups[i];
            const dxf::Group& b = other[i];
            // Values are compared by the type their code implies, so numbers match by value rather
            // than by text.
            if (a.code != b.code || !dxf::sameValue(dxf::groupType(a.code), a.value, b.value)) {
                if (reported++ < 5)
                    diff << "object " << handle << " group " << i << ": " << a.code << " '"
                         << a.value << "' became " << b.code << " '" << b.value << "'\n";
                break;
            }
        }
    }
    return diff.str();
}

}  // namespace mdlx::test
