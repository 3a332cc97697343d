/*
 * Turns a MeasurementDefinition into MDF bytes, back again, and into dump lines by running three
 * visitors over the one field walk in mdf_layout. Writer appends each value to a ByteWriter.
 * Reader takes values from a ByteReader and checks choices, counts and string lengths. Dumper
 * prints one line per value. Each entry point handles the version word itself and then calls
 * walkAfterVersion, so the walk alone decides order and presence for all three.
 */
#include "measdef/mdf_codec.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/cformat.h"
#include "measdef/mdf_layout.h"

namespace kalto {

namespace {

using mdf_layout::Field;

// Writes values without range checks. The walk clamps the scan, frame and sky-tip counts before
// visiting them, so each array follows a count that matches its length.
class Writer {
public:
    bool ok() const { return true; }
    void i32(const Field&, int32_t& v) { out_.i32(v); }
    void choice(const Field&, int32_t& v, int) { out_.i32(v); }
    void count(const Field&, int32_t& v, int) { out_.i32(v); }
    void f32(const Field&, float& v) { out_.f32(v); }
    void text(const Field&, std::string& s) { out_.countedString(s); }
    void i32s(const Field&, int32_t* p, int n) { out_.raw(p, static_cast<size_t>(n) * 4); }
    void f32s(const Field&, float* p, int n) { out_.raw(p, static_cast<size_t>(n) * 4); }
    void beginBlock(const Field&) {}
    void endBlock() {}
    std::vector<uint8_t> take() { return out_.take(); }

private:
    ByteWriter out_;
};

// After a refusal ok() turns false and every method returns at once, so the definition keeps only
// what was read before the failing field.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : in_(bytes) {}
    bool ok() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }

    void i32(const Field& f, int32_t& v) {
        if (auto x = word(f)) v = *x;
    }
    void choice(const Field& f, int32_t& v, int entries) {
        auto x = word(f);
        if (!x) return;
        // A choice is a 0-based position: with 8 entries, values 0 to 7 pass and 8 is refused,
        // leaving v unassigned.
        if (*x < 0 || *x >= entries)
            return refuse(cformat("field %s (%s) holds %d, not an entry 0 to %d", f.number, f.name, *x, entries - 1));
        v = *x;
    }
    void count(const Field& f, int32_t& v, int maximum) {
        auto x = word(f);
        if (!x) return;
        if (*x < 0 || *x > maximum)
            return refuse(cformat("field %s (%s) holds %d, allowed are 0 to %d", f.number, f.name, *x, maximum));
        v = *x;
    }
    void f32(const Field& f, float& v) {
        if (!ok()) return;
        if (auto x = in_.f32()) v = *x;
        else endsInside(f);
    }
    void text(const Field& f, std::string& s) {
        auto length = word(f);
        if (!length) return;
        // The counted length includes the terminating NUL, so 1 is an empty text and
        // kMaxMdfTextLength + 1 is the longest accepted.
        if (*length < 1 || static_cast<size_t>(*length) > kMaxMdfTextLength + 1)
            return refuse(cformat("field %s (%s) counts %d bytes, allowed are 1 to %d", f.number, f.name, *length,
                                  static_cast<int>(kMaxMdfTextLength + 1)));
        std::string bytes(static_cast<size_t>(*length), '\0');
        if (!in_.bytes(bytes.data(), bytes.size())) return endsInside(f);
        // Keeps the bytes up to the first NUL: a length of 6 holding "abc" and three NULs gives
        // "abc". Without any NUL, all bytes are kept.
        s.assign(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
    }
    void i32s(const Field& f, int32_t* p, int n) { block(f, p, n); }
    void f32s(const Field& f, float* p, int n) { block(f, p, n); }
    void beginBlock(const Field&) {}
    void endBlock() {}

    // Public so decodeMdf can read the version word before the walk. It returns nullopt after an
    // earlier refusal and also when fewer than four bytes remain; only the second case sets a
    // reason.
    std::optional<int32_t> word(const Field& f) {
        if (!ok()) return std::nullopt;
        auto x = in_.i32();
        if (!x) endsInside(f);
        return x;
    }

private:
    template <typename T> void block(const Field& f, T* p, int n) {
        // A zero count reads nothing, so an empty scan table or sky-tip list passes even at the
        // very end of the file.
        if (!ok() || n <= 0) return;
        if (!in_.bytes(p, static_cast<size_t>(n) * sizeof(T))) endsInside(f);
    }
    void endsInside(const Field& f) { refuse(cformat("the file ends inside field %s (%s)", f.number, f.name)); }
    void refuse(std::string reason) {
        // Only the first reason is kept, so the message names the field where reading first went
        // wrong.
        if (reason_.empty()) reason_ = std::move(reason);
    }

    ByteReader in_;
    std::string reason_;
};

class Dumper {
public:
    bool ok() const { return true; }
    void i32(const Field& f, int32_t& v) { line(f, cformat("%d", v)); }
    void choice(const Field& f, int32_t& v, int) { i32(f, v); }
    void count(const Field& f, int32_t& v, int) { i32(f, v); }
    void f32(const Field& f, float& v) { line(f, cformat("%.6g", static_cast<double>(v))); }
    void text(const Field& f, std::string& s) { line(f, s); }
    void i32s(const Field& f, int32_t* p, int n) {
        for (int k = 0; k < n; ++k) element(f, k, cformat("%d", p[k]));
    }
    void f32s(const Field& f, float* p, int n) {
        for (int k = 0; k < n; ++k) element(f, k, cformat("%.6g", static_cast<double>(p[k])));
    }
    void beginBlock(const Field&) {
        inBlock_ = true;
        blockIndex_ = 0;
    }
    void endBlock() { inBlock_ = false; }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    void line(const Field& f, const std::string& value) {
        if (inBlock_) lines_.push_back(cformat("%s.%d: ", f.number, ++blockIndex_) + value);
        else lines_.push_back(std::string(f.number) + ": " + value);
    }
    void element(const Field& f, int k, const std::string& value) {
        if (inBlock_) lines_.push_back(cformat("%s.%d: ", f.number, ++blockIndex_) + value);
        else lines_.push_back(cformat("%s.%d: ", f.number, k + 1) + value);
    }

    std::vector<std::string> lines_;
    bool inBlock_ = false;
    int blockIndex_ = 0;
};

} // namespace

std::vector<uint8_t> encodeMdf(const MeasurementDefinition& definition) {
    // The walk takes the definition by non-const reference and clamps counts and trims sky-tip
    // angles, so it runs on a copy.
    MeasurementDefinition d = definition;
    Writer w;
    // The current version is written whatever d.version holds.
    int32_t version = kMdfVersion;
    w.i32({"1", "version"}, version);
    mdf_layout::walkAfterVersion(w, d);
    return w.take();
}

MdfDecodeResult decodeMdf(std::span<const uint8_t> bytes) {
    MdfDecodeResult result;
    Reader r(bytes);
    auto version = r.word({"1", "version"});
    if (!version) {
        result.reason = r.reason();
        return result;
    }
    result.version = *version;
    // Another version stops here with an empty reason; only the version word is handed back.
    if (*version != kMdfVersion) {
        result.status = MdfDecodeResult::Status::OtherVersion;
        return result;
    }
    MeasurementDefinition d;
    d.version = *version;
    mdf_layout::walkAfterVersion(r, d);
    if (!r.ok()) {
        result.reason = r.reason();
        return result;
    }
    result.status = MdfDecodeResult::Status::Ok;
    result.definition = std::move(d);
    return result;
}

std::vector<std::string> dumpMdf(const MeasurementDefinition& definition) {
    MeasurementDefinition d = definition;
    Dumper dump;
    // Unlike encodeMdf, the dump shows the version the definition carries.
    int32_t version = d.version;
    dump.i32({"1", "version"}, version);
    mdf_layout::walkAfterVersion(dump, d);
    return dump.take();
}

} // namespace kalto
