// The section and object frame of a DXF file.
#include "arx/dxf/section_loader.h"

#include <memory>

#include "arx/dxf/codepage.h"
#include "arx/dxf/group_text.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/dxf/tagger.h"
#include "arx/dxf/tagger_thread.h"

namespace mdlx::dxf {
namespace {

// Whether a text starting with `c` may read as a number (digits, a sign, a point, spaces,
// or the i and n of infinity and nan): type names nearly never do, and need no parsing.
bool mayStartNumber(char c) {
    switch (c) {
        case '+':
        case '-':
        case '.':
        case ' ':
        case '\t':
        case 'i':
        case 'I':
        case 'n':
        case 'N':
            return true;
        default:
            return c >= '0' && c <= '9';
    }
}

class Loader {
public:
    Loader(GroupStream& tagger, GroupArena& arena, DrawingSink& sink, LoadResult& result,
           db::FileError& error)
        : tagger_(tagger), arena_(arena), sink_(sink), result_(result), error_(error) {}

    bool run();

private:
    bool fail(const std::string& why) {
        error_.status = Acad::eBadDwgFile;
        error_.line = tagger_.position();
        error_.reason = tagger_.where() + ": " + why;
        return false;
    }
    bool read(GroupView& g);
    // Appends the group read last, `g`, to `run`: its bytes as the stream holds them when
    // it holds them encoded and the text was not converted, else encoded here.
    void append(std::string& run, const GroupView& g) {
        if (!encoded_.empty())
            run.append(encoded_.data(), encoded_.size());
        else
            appendGroup(run, g.code, g.value);
    }
    // Adds the group read last, `g`, to the run being gathered (run_). Groups the stream
    // holds encoded one after the other in its memory are only marked there (span_) and
    // copied once, when the run is stored or a group from elsewhere comes: the stream keeps
    // them until the call of next() after the one that gave a group from elsewhere, and
    // every group read is gathered or ends the run before the next is read.
    void gather(const GroupView& g) {
        if (!encoded_.empty()) {
            gatherEncoded(encoded_);
            return;
        }
        flushSpan();
        appendGroup(run_, g.code, g.value);
    }
    void gatherEncoded(std::string_view groups) {
        if (spanEnd_ == groups.data()) {
            spanEnd_ += groups.size();
            return;
        }
        flushSpan();
        spanBegin_ = groups.data();
        spanEnd_ = spanBegin_ + groups.size();
    }
    void flushSpan() {
        if (spanBegin_ != spanEnd_)
            run_.append(spanBegin_, static_cast<std::size_t>(spanEnd_ - spanBegin_));
        spanBegin_ = spanEnd_ = nullptr;
    }
    void dropRun() {
        run_.clear();
        spanBegin_ = spanEnd_ = nullptr;
    }
    // Stores the run gathered in the arena, and starts the next one.
    std::string_view storeRun() {
        std::string_view stored;
        if (run_.empty()) {
            stored = arena_.store(
                std::string_view(spanBegin_, static_cast<std::size_t>(spanEnd_ - spanBegin_)));
            spanBegin_ = spanEnd_ = nullptr;
        } else {
            flushSpan();
            stored = arena_.store(run_);
            run_.clear();
        }
        return stored;
    }
    // Stores the object run gathered, and starts the next one: where the stream wrote it
    // when it lies there in one piece in memory the arena takes over (its tag in front).
    std::string_view storeObjectRun() {
        if (!run_.empty() || !tagger_.runsInArena()) return storeRun();
        const std::string_view kept(spanBegin_, static_cast<std::size_t>(spanEnd_ - spanBegin_));
        spanBegin_ = spanEnd_ = nullptr;
        return kept;
    }
    void setVersion(std::string_view version) {
        result_.version = std::string(version);
        legacyText_ = result_.version < "AC1021";
    }
    bool flushObject();
    bool section();

    GroupStream& tagger_;
    GroupArena& arena_;
    DrawingSink& sink_;
    LoadResult& result_;
    db::FileError& error_;
    std::string run_;
    const char* spanBegin_ = nullptr;
    const char* spanEnd_ = nullptr;
    long objectLine_ = 0;
    bool inObject_ = false;
    bool inHeader_ = false;
    std::string pendingVar_;
    // Texts are in the drawing's code page, not UTF-8 (releases before 2007, and until the
    // header says which release the file is).
    bool legacyText_ = true;
    std::string_view encoded_;  // the stream's encoding of the last group, if any
    std::unique_ptr<CodePageDecoder> decoder_;
    std::string decoded_;
};

// The next group, its text converted to UTF-8 when the file's text is not.
bool Loader::read(GroupView& g) {
    if (!tagger_.next(g)) {
        if (tagger_.failed()) error_ = std::move(tagger_.error());
        encoded_ = std::string_view();
        return false;
    }
    encoded_ = tagger_.encoded();
    if (inHeader_) {
        if (g.code == 9) {
            pendingVar_.assign(g.value);
        } else if (pendingVar_ == "$ACADVER" && g.code == 1) {
            setVersion(trimmed(g.value));
        } else if (pendingVar_ == "$DWGCODEPAGE" && g.code == 3) {
            result_.codePage = std::string(trimmed(g.value));
        }
    }
    if (legacyText_ && groupType(g.code) == GroupType::kString &&
        !CodePageDecoder::isAscii(g.value)) {
        if (!decoder_) decoder_ = std::make_unique<CodePageDecoder>(result_.codePage);
        decoded_ = decoder_->decode(g.value);
        g.value = decoded_;
        encoded_ = std::string_view();  // the text changed: encoded anew
    }
    return true;
}

bool Loader::flushObject() {
    if (!inObject_) {
        dropRun();
        return true;
    }
    inObject_ = false;
    return sink_.object(storeObjectRun(), objectLine_, error_);
}

// Reads one section after its 0 SECTION group; true when its ENDSEC was found.
bool Loader::section() {
    long openedAt = tagger_.position();
    GroupView g;
    if (!read(g)) {
        return error_.ok() ? fail("the file ends right after 0/SECTION") : false;
    }
    if (g.code != 2) return fail("a section name (group 2) must follow 0/SECTION");
    std::string name(trimmed(g.value));
    if (name.empty()) return fail("the section name is empty");
    sink_.beginSection(name, openedAt);
    inHeader_ = (name == "HEADER");
    bool headDone = false;
    dropRun();
    while (read(g)) {
        if (g.code != 0) {
            gather(g);
            // The rest of the object's groups in one piece, when nothing needs to be seen
            // in them (read() looks at header variables and converts old texts).
            if (!inHeader_ && !legacyText_) {
                const std::string_view rest = tagger_.takeToZero();
                if (!rest.empty()) gatherEncoded(rest);
            }
            continue;
        }
        std::string_view type = trimmed(g.value);
        if (!headDone) {
            sink_.sectionHead(storeRun());
            headDone = true;
        } else if (!flushObject()) {
            return false;
        }
        if (type == "ENDSEC") {
            sink_.endSection();
            inHeader_ = false;
            return true;
        }
        if (type == "SECTION" || type == "EOF") {
            return fail("section " + shown(name) + " (line " + std::to_string(openedAt) +
                        ") has no 0/ENDSEC before 0/" + std::string(type));
        }
        double number = 0;
        if (type.empty() || (mayStartNumber(type[0]) && parseReal(type, number)))
            return fail("an object type name must follow group 0, found '" + shown(g.value) + "'");
        inObject_ = true;
        objectLine_ = tagger_.position();
        gather(g);
    }
    if (!error_.ok()) return false;
    return fail("the file ends inside section " + shown(name) + " (line " +
                std::to_string(openedAt) + ") without 0/ENDSEC");
}

bool Loader::run() {
    GroupView g;
    std::string preamble;
    bool sawEof = false;
    bool first = true;
    bool sawSection = false;
    while (!sawEof && read(g)) {
        if (first) {
            sink_.fileKind(tagger_.binary());
            first = false;
        }
        if (g.code == 999) {
            append(preamble, g);
            continue;
        }
        std::string_view v = trimmed(g.value);
        if (g.code != 0 && !sawSection) {
            // Some writers put stray groups before the first section (a copy of $ACADVER);
            // readers skip them, and so do we: they belong to no section or object.
            continue;
        }
        if (g.code == 0 && v == "SECTION") {
            if (!preamble.empty()) {
                sink_.preamble(arena_.store(preamble));
                preamble.clear();
            }
            sawSection = true;
            if (!section()) break;
            continue;
        }
        if (g.code == 0 && v == "EOF") {
            sawEof = true;
            break;
        }
        fail("0/SECTION or 0/EOF expected, found group " + std::to_string(g.code) + " '" +
             shown(g.value) + "'");
        break;
    }
    result_.binary = tagger_.binary();
    result_.lines = tagger_.position();
    if (result_.version.empty()) result_.version = "AC1009";
    if (error_.ok() && !sawEof) {
        if (result_.lines == 0) {
            error_ = {Acad::eBadDwgFile, "line 1: the file is empty", 1};
        } else {
            fail("the file ends without 0/EOF");
        }
    }
    return error_.ok();
}

}  // namespace

bool loadDrawing(ByteSource& source, GroupArena& arena, DrawingSink& sink, LoadResult& result,
                 db::FileError& error, Tagging tagging) {
    result = LoadResult();
    error = db::FileError();
    if (tagging == Tagging::kOwnThread) {
        TaggerThread tagger(source, &arena);
        Loader loader(tagger, arena, sink, result, error);
        return loader.run();
    }
    Tagger tagger(source);
    Loader loader(tagger, arena, sink, result, error);
    return loader.run();
}

}  // namespace mdlx::dxf
