/*
 * Reads design documents from JSON into Doc records and keeps them for the life of the process.
 * Load looks in the cache first, then fetches the text and passes it to Parse, which maps the
 * fields through a Reader and then checks the order of the tree. Store takes the same path through
 * Parse for text supplied by the caller. A document is accepted whole or not at all, so the
 * builder can index parents without checking them again. The two caches are shared static maps
 * with no locking of their own.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/Resources.h"
#include "ui/DesignUI.h"

namespace Ovalisk::UI {

using Json = nlohmann::json;

namespace {

// Maps JSON onto the document records the way the object mapper of the layout tool's runtime
// did: a missing (or null) key leaves the field's default. A key of the wrong type is not
// guessed at: the document is refused with the path of the offending key.
class Reader {
public:
    // Empty means that all has gone well so far; Ok tests nothing else.
    std::string Error;

    bool Ok() const { return Error.empty(); }

    // The first failure is the one reported. Reading may carry on to the next fields of a record
    // after it, and their failures must not replace it.
    void Fail(const std::string& path, const char* expected) {
        if (Error.empty()) Error = path + " should be " + expected;
    }

    // A null value counts as a missing key. The pointer leads into the parsed JSON and is valid
    // only as long as that is.
    const Json* Field(const Json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }

    // What a number must be for the float fields, or empty when it fits. The parser reads 1e39 as
    // a double; as a float it would be infinity, and nothing downstream (sizes, blurs, colour
    // ramps) can draw that.
    static const char* FloatProblem(const Json& v, float& out) {
        if (!v.is_number()) return "a number";
        const double d = v.get<double>();
        // The range is tested before the cast, because converting a double that no float can hold
        // is undefined behaviour. `out` is written only when the number fits, so a refused value
        // leaves the default in place.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "a finite number";
        out = static_cast<float>(d);
        return nullptr;
    }

    void Float(const Json& obj, const char* key, float& out, const std::string& path) {
        if (const Json* v = Field(obj, key)) {
            if (const char* problem = FloatProblem(*v, out)) Fail(path + "." + key, problem);
        }
    }

    void Int(const Json& obj, const char* key, int& out, const std::string& path) {
        if (const Json* v = Field(obj, key)) {
            if (!v->is_number()) return Fail(path + "." + key, "a number");
            if (!std::isfinite(v->get<double>())) return Fail(path + "." + key, "a finite number");
            // Clamping comes before the cast because a double beyond the range of int has no
            // defined conversion: 3e9 becomes 1000000000. Fractions are cut towards zero, so 2.9
            // reads as 2 and -0.5 as 0.
            out = static_cast<int>(std::clamp(v->get<double>(), -1e9, 1e9));
        }
    }

    void Bool(const Json& obj, const char* key, bool& out, const std::string& path) {
        if (const Json* v = Field(obj, key)) {
            if (v->is_boolean()) {
                out = v->get<bool>();
            } else {
                Fail(path + "." + key, "true or false");
            }
        }
    }

    void String(const Json& obj, const char* key, std::optional<std::string>& out, const std::string& path) {
        if (const Json* v = Field(obj, key)) {
            if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                Fail(path + "." + key, "a string");
            }
        }
    }

    // For fields where absent and empty mean the same. It goes through the optional overload, so a
    // missing or mistyped key leaves `out` untouched.
    void String(const Json& obj, const char* key, std::string& out, const std::string& path) {
        std::optional<std::string> value;
        String(obj, key, value, path);
        if (value) out = std::move(*value);
    }

    void Floats(const Json& obj, const char* key, std::optional<std::vector<float>>& out, const std::string& path) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_array()) return Fail(path + "." + key, "an array of numbers");
        // Collected aside and moved over at the end, so one bad element leaves `out` as it was. An
        // empty array is stored as a present, empty list, which differs from a missing key.
        std::vector<float> values;
        for (const Json& e : *v) {
            float f = 0;
            if (FloatProblem(e, f)) return Fail(path + "." + key, "an array of finite numbers");
            values.push_back(f);
        }
        out = std::move(values);
    }

    // Arrays of records: `read` maps one element.
    template <typename T, typename F>
    void Records(const Json& obj, const char* key, std::vector<T>& out, const std::string& path, F read) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_array()) return Fail(path + "." + key, "an array");
        // The loop ends at the first failure, including one inside an element, and can leave the
        // list shorter than the JSON array; Parse then drops the whole document.
        for (size_t i = 0; i < v->size() && Ok(); ++i) {
            // The path grows with each level, so a message can read
            // "document.nodes[3].shadow[0].blur should be a number".
            std::string at = path + "." + key + "[" + std::to_string(i) + "]";
            if (!(*v)[i].is_object()) return Fail(at, "an object");
            // The element is added first and filled in place. `read` gets a reference into `out`,
            // so it must not add to that same vector.
            out.emplace_back();
            read((*v)[i], out.back(), at);
        }
    }

    template <typename T, typename F>
    void Record(const Json& obj, const char* key, std::optional<T>& out, const std::string& path, F read) {
        const Json* v = Field(obj, key);
        if (!v) return;
        if (!v->is_object()) return Fail(path + "." + key, "an object");
        // Assigned rather than emplaced: clang does not take these nested records, with their
        // default member initialisers, as default-constructible for emplace().
        out = T{};
        // An empty object still makes the record present, with its defaults. A node's "stroke": {}
        // thus has width 0 and no colour, and AddBoxIfStyled draws no outline for it.
        read(*v, *out, path + "." + key);
    }

    void ReadStop(const Json& j, DesignUI::Stop& s, const std::string& path) {
        Float(j, "t", s.t, path);
        Floats(j, "c", s.c, path);
    }

    void ReadGrad(const Json& j, DesignUI::Grad& g, const std::string& path) {
        Int(j, "type", g.type, path);
        Float(j, "angle", g.angle, path);
        Float(j, "cx", g.cx, path);
        Float(j, "cy", g.cy, path);
        Float(j, "rx", g.rx, path);
        Float(j, "ry", g.ry, path);
        Records(j, "stops", g.stops, path, [this](const Json& e, DesignUI::Stop& s, const std::string& p) {
            ReadStop(e, s, p);
        });
    }

    void ReadStroke(const Json& j, DesignUI::Stroke& s, const std::string& path) {
        Float(j, "w", s.w, path);
        Floats(j, "color", s.color, path);
        Float(j, "offset", s.offset, path);
    }

    void ReadShadow(const Json& j, DesignUI::Shadow& s, const std::string& path) {
        String(j, "kind", s.kind, path);
        Floats(j, "color", s.color, path);
        Float(j, "x", s.x, path);
        Float(j, "y", s.y, path);
        Float(j, "blur", s.blur, path);
        Float(j, "spread", s.spread, path);
    }

    // Nodes and text styles both keep their gradients under the key "grad", so they share this
    // reader.
    void ReadGrads(const Json& j, std::vector<DesignUI::Grad>& out, const std::string& path) {
        Records(j, "grad", out, path, [this](const Json& e, DesignUI::Grad& g, const std::string& p) {
            ReadGrad(e, g, p);
        });
    }

    void ReadText(const Json& j, DesignUI::TextStyle& t, const std::string& path) {
        String(j, "s", t.s, path);
        String(j, "font", t.font, path);
        String(j, "align", t.align, path);
        Float(j, "size", t.size, path);
        Float(j, "ls", t.ls, path);
        Float(j, "lh", t.lh, path);
        Int(j, "weight", t.weight, path);
        Floats(j, "color", t.color, path);
        Bool(j, "wrap", t.wrap, path);
        ReadGrads(j, t.grad, path);
        Record(j, "stroke", t.stroke, path, [this](const Json& e, DesignUI::Stroke& s, const std::string& p) {
            ReadStroke(e, s, p);
        });
    }

    // Keys not named here are ignored. A missing "p" reads as 0 and makes the node a child of node
    // 0, so a root has to state a negative p. The value of "k" is not checked here either;
    // Decorate adds no content for a kind it does not know.
    void ReadNode(const Json& j, DesignUI::Node& n, const std::string& path) {
        String(j, "id", n.id, path);
        String(j, "name", n.name, path);
        String(j, "tag", n.tag, path);
        String(j, "k", n.k, path);
        String(j, "icon", n.icon, path);
        String(j, "img", n.img, path);
        Int(j, "p", n.p, path);
        Float(j, "x", n.x, path);
        Float(j, "y", n.y, path);
        Float(j, "w", n.w, path);
        Float(j, "h", n.h, path);
        Float(j, "rot", n.rot, path);
        Float(j, "op", n.op, path);
        Float(j, "pad", n.pad, path);
        Float(j, "blur", n.blur, path);
        Float(j, "backdrop", n.backdrop, path);
        Floats(j, "bg", n.bg, path);
        Floats(j, "avg", n.avg, path);
        ReadGrads(j, n.grad, path);
        Floats(j, "radius", n.radius, path);
        Bool(j, "ellipse", n.ellipse, path);
        Bool(j, "clip", n.clip, path);
        Record(j, "stroke", n.stroke, path, [this](const Json& e, DesignUI::Stroke& s, const std::string& p) {
            ReadStroke(e, s, p);
        });
        Records(j, "shadow", n.shadow, path, [this](const Json& e, DesignUI::Shadow& s, const std::string& p) {
            ReadShadow(e, s, p);
        });
        Record(j, "text", n.text, path, [this](const Json& e, DesignUI::TextStyle& t, const std::string& p) {
            ReadText(e, t, p);
        });
    }
};

// The builder walks parents before children and indexes the built nodes by `p`: a list that
// breaks the tree order would make it read a node that was never built.
std::string TreeError(const DesignUI::Doc& doc) {
    if (doc.nodes.empty()) return "has no nodes";
    if (doc.nodes[0].p >= 0) return "node 0 is not a root (its p is " + std::to_string(doc.nodes[0].p) + ")";
    for (size_t i = 1; i < doc.nodes.size(); ++i) {
        int p = doc.nodes[i].p;
        // The index is cast to int because p may be negative, and as an unsigned number -1 would
        // look like a huge parent index. For node 3, a p of 2 is fine, 3 (itself) or 5 is refused,
        // and -1 makes it a further root.
        if (p >= static_cast<int>(i)) {
            return "node " + std::to_string(i) + " names parent " + std::to_string(p) + ", which does not come before it";
        }
    }
    return "";
}

}  // namespace

// The map is a local static, so it is constructed on first use, even if that happens while other
// statics are still being initialised.
std::map<std::string, DesignUI::Cached, std::less<>>& DesignUI::Docs() {
    static std::map<std::string, Cached, std::less<>> docs;
    return docs;
}

std::map<std::string, std::shared_ptr<Platform::Texture>, std::less<>>& DesignUI::Images() {
    static std::map<std::string, std::shared_ptr<Platform::Texture>, std::less<>> images;
    return images;
}

// Screens already built keep their document, and holders of a texture keep that, since both are
// shared pointers; only later calls read afresh.
void DesignUI::ClearCache() {
    Docs().clear();
    Images().clear();
}

std::shared_ptr<const DesignUI::Doc> DesignUI::Parse(const std::string& screen, std::string_view text,
                                                     std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which has to be
    // tested before anything else is asked of it.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "design \"" + screen + "\" is not valid JSON";
        return nullptr;
    }
    if (!json.is_object()) {
        error = "design \"" + screen + "\" is not a JSON object";
        return nullptr;
    }
    auto doc = std::make_shared<Doc>();
    Reader reader;
    // The size is recorded, but Build lays nodes out by the constants W and H, not by these two.
    reader.Float(json, "w", doc->w, "document");
    reader.Float(json, "h", doc->h, "document");
    reader.Records(json, "nodes", doc->nodes, "document",
                   [&reader](const Json& e, Node& n, const std::string& p) { reader.ReadNode(e, n, p); });
    // The tree is checked only after a clean read, as a list cut short by a failure could yield a
    // misleading second message. A document without "nodes" passes the reader and is refused here
    // as having no nodes.
    std::string problem = reader.Ok() ? TreeError(*doc) : reader.Error;
    if (!problem.empty()) {
        error = "design \"" + screen + "\" is broken: " + problem;
        return nullptr;
    }
    // `error` is written only on failure, so a caller that reuses its string has to clear it
    // first.
    return doc;
}

std::shared_ptr<const DesignUI::Doc> DesignUI::Load(const std::string& screen, std::string& error) {
    auto& docs = Docs();
    if (auto it = docs.find(screen); it != docs.end()) {
        // A cached success overwrites the caller's error with an empty string, and a cached
        // failure repeats its message.
        error = it->second.Error;
        return it->second.Document;
    }
    Cached entry;
    std::string readError;
    std::optional<std::string> text = Platform::Resources::ReadText("UI/" + screen, ".json", readError);
    if (!text) {
        entry.Error = "design \"" + screen + "\" is missing: " + readError;
    } else {
        entry.Document = Parse(screen, *text, entry.Error);
    }
    // The message is copied out before the entry is moved into the map.
    error = entry.Error;
    return docs.emplace(screen, std::move(entry)).first->second.Document;
}

bool DesignUI::Store(const std::string& screen, std::string_view text, std::string& error) {
    std::shared_ptr<const Doc> doc = Parse(screen, text, error);
    if (!doc) return false;
    // This replaces whatever was there, even a remembered failure, so a design with no resource
    // can be loaded once it has been stored. Cached images of the design are not dropped.
    Docs()[screen] = Cached{std::move(doc), ""};
    return true;
}

bool DesignUI::IsLiveBackdropScreen(std::string_view screen) {
    for (const char* live : LiveBackdropScreens) {
        // The whole name has to match, so a design called "hud2" would not count as live.
        if (screen == live) return true;
    }
    return false;
}

Platform::Vec4 DesignUI::Col(const ColorArray& c) {
    // Fewer than three numbers cannot be a colour; they read as no colour at all.
    if (!c || c->size() < 3) return {0, 0, 0, 0};
    const std::vector<float>& v = *c;
    // Three numbers make an opaque colour: [1, 0.5, 0] reads as (1, 0.5, 0, 1). Numbers after the
    // fourth are ignored, and nothing is clamped to 0..1.
    return {v[0], v[1], v[2], v.size() >= 4 ? v[3] : 1.0f};
}

std::string DesignUI::Rename(std::string_view s) {
    // The former title was two words around a full-width colon; the new one is a single word, so
    // a text that held only the second word has nothing left to show.
    static constexpr std::string_view OldFull = "Glimmora：Deepfield";
    static constexpr std::string_view OldFirst = "Glimmora";
    static constexpr std::string_view OldSecond = "Deepfield";
    static constexpr std::string_view NewTitle = GameName;
    if (s == OldFirst) return GameName;
    // This holds only when the second word is the entire text; inside a longer text it stays as it
    // is.
    if (s == OldSecond) return "";
    std::string out(s);
    // The full title has to go first. If the first word were replaced before it, the full form
    // would no longer be found, and the colon and second word would be left behind the new title.
    for (std::string_view from : {OldFull, OldFirst}) {
        // The search resumes after the inserted title, so text just put in is not scanned again.
        // Sizes and positions count bytes, which suits the multi-byte colon.
        for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + NewTitle.size())) {
            out.replace(at, from.size(), GameName);
        }
    }
    return out;
}

}  // namespace Ovalisk::UI
