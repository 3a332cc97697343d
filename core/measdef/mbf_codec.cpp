/*
 * Writes and checks the batch file layout: an identity word, an entry count, two counted strings
 * for each entry, and a trailing repetition factor. encodeMbf writes these fields in that order
 * through ByteWriter. decodeMbf reads them back through BatchReader, which keeps the reason for
 * the first failure. Any failure after the identity gives Refused with that reason and no entries.
 * A wrong identity returns the result as constructed, before the status is set to Refused.
 */
#include "measdef/mbf_codec.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/cformat.h"
#include "measdef/batch_list.h"

namespace kalto {

std::vector<uint8_t> encodeMbf(const std::vector<MbfEntry>& entries, int32_t repetitionFactor) {
    ByteWriter out;
    out.i32(kMbfIdentity).i32(static_cast<int32_t>(entries.size()));
    for (const MbfEntry& e : entries) out.countedString(e.mdfPath).countedString(e.displayPath);
    out.i32(repetitionFactor);
    return out.take();
}

namespace {

// Each read returns nothing on failure and stores a reason. The caller stops at the first failure
// and reports reason().
class BatchReader {
public:
    BatchReader(std::span<const uint8_t> bytes, size_t limit) : in_(bytes), limit_(limit) {}

    std::optional<int32_t> word(const char* what) {
        auto x = in_.i32();
        if (!x) reason_ = cformat("the file ends inside %s", what);
        return x;
    }
    std::optional<std::string> text(int entry, const char* what) {
        const auto length = in_.i32();
        if (!length) {
            reason_ = cformat("the file ends inside entry %d (%s)", entry, what);
            return std::nullopt;
        }
        // The count must be at least 1 so there is room for the NUL, and no more than the limit. A
        // zero or negative count is refused here.
        if (*length < 1 || static_cast<size_t>(*length) > limit_) {
            reason_ = cformat("entry %d (%s) counts %d bytes, allowed are 1 to %d", entry, what, *length,
                              static_cast<int>(limit_));
            return std::nullopt;
        }
        std::string bytes(static_cast<size_t>(*length), '\0');
        if (!in_.bytes(bytes.data(), bytes.size())) {
            reason_ = cformat("the file ends inside entry %d (%s)", entry, what);
            return std::nullopt;
        }
        // Without its NUL the text would need one byte more than counted when written
        // back, beyond the limit this reader just allowed.
        const size_t textLength = strnlen(bytes.c_str(), bytes.size());
        if (textLength == bytes.size()) {
            reason_ = cformat("entry %d (%s) does not end in NUL", entry, what);
            return std::nullopt;
        }
        // The text ends at its first NUL, and any bytes after that NUL are dropped.
        return std::string(bytes.c_str(), textLength);
    }
    size_t remaining() const { return in_.remaining(); }
    std::string& reason() { return reason_; }

private:
    ByteReader in_;
    size_t limit_;
    std::string reason_;
};

} // namespace

MbfDecodeResult decodeMbf(std::span<const uint8_t> bytes, size_t stringLimit) {
    MbfDecodeResult result;
    BatchReader r(bytes, stringLimit);
    const auto identity = r.word("the identity");
    if (!identity || *identity != kMbfIdentity) return result;

    // From here on every early return is a refusal. Only a full read reaches Ok.
    result.status = MbfDecodeResult::Status::Refused;
    const auto count = r.word("the entry count");
    if (!count) {
        result.reason = r.reason();
        return result;
    }
    if (*count < 0 || *count > kMaxBatchEntries) {
        result.reason = cformat("the entry count is %d, allowed are 0 to %d", *count, kMaxBatchEntries);
        return result;
    }
    // Entries are numbered from 1 in the reasons.
    for (int i = 1; i <= *count; ++i) {
        auto path = r.text(i, "MDF path");
        if (!path) break;
        auto shown = r.text(i, "display path");
        if (!shown) break;
        result.contents.entries.push_back({std::move(*path), std::move(*shown)});
    }
    // Entries read before a failure are discarded, so a refused result never carries a partial
    // list.
    if (!r.reason().empty()) {
        result.reason = r.reason();
        result.contents = {};
        return result;
    }
    // The factor is optional: a file ending right after its last entry decodes as Ok without one.
    // Bytes after the factor are not examined.
    if (r.remaining() > 0) {
        const auto factor = r.word("the batch repetition factor");
        if (!factor) {
            result.reason = r.reason();
            result.contents = {};
            return result;
        }
        result.contents.repetitionFactor = *factor;
    }
    result.status = MbfDecodeResult::Status::Ok;
    return result;
}

} // namespace kalto
