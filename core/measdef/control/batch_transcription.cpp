/*
 * Turns a held batch into the TRANSFER_MBF bytes: each entry's MDF is read again from file, walked
 * field by field after its version by Transcriber, and followed by the pointing model. Transcriber
 * converts integration-time and new-file choices to seconds, never sends field 13, and drops
 * fields 17 to 27 unless sky tipping is 1. Entries that fail to load, or that would push the
 * request past its limit, go to leftOut and are not sent, so names and definitions stay paired.
 * The repetition factor, the count and the names are written ahead of all definitions.
 */
#include "measdef/control/batch_transcription.h"

#include <cstring>
#include "app/host_config.h"
#include "common/byte_writer.h"
#include "common/cp1252.h"
#include "measdef/mdf_file.h"
#include "measdef/mdf_layout.h"

namespace kalto {

namespace {

using mdf_layout::Field;

bool is(const Field& f, const char* number) { return std::strcmp(f.number, number) == 0; }

// Fields 17 to 27 belong to the sky tipping and travel only with it.
bool skyTipField(const Field& f) {
    for (const char* n : {"17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"})
        if (is(f, n)) return true;
    return false;
}

class Transcriber {
public:
    Transcriber(const MeasurementDefinition& d, ByteWriter& out) : d_(d), out_(out) {}
    bool ok() const { return true; }
    void i32(const Field& f, int32_t& v) {
        if (sends(f)) out_.i32(v);
    }
    void choice(const Field& f, int32_t& v, int) {
        if (!sends(f)) return;
        if (is(f, "5") || is(f, "6")) out_.i32(integrationSeconds(v));
        else if (is(f, "11c")) out_.i32(newFileSeconds(v));
        else out_.i32(v);
    }
    void count(const Field& f, int32_t& v, int) {
        if (sends(f)) out_.i32(v);
    }
    void f32(const Field& f, float& v) {
        if (sends(f)) out_.f32(v);
    }
    void text(const Field& f, std::string& s) {
        // Text fields go out as raw bytes plus a zero terminator whether or not sky tipping is on.
        if (is(f, "13")) return;
        out_.raw(s.data(), s.size()).u8(0);
    }
    void i32s(const Field& f, int32_t* p, int n) {
        // n values of four bytes each, copied in memory order.
        if (sends(f)) out_.raw(p, static_cast<size_t>(n) * 4);
    }
    void f32s(const Field& f, float* p, int n) {
        if (sends(f)) out_.raw(p, static_cast<size_t>(n) * 4);
    }
    void beginBlock(const Field&) {}
    void endBlock() {}

private:
    // With sky tipping off, every field except 17 to 27 is sent.
    bool sends(const Field& f) const { return d_.skyTipping == 1 || !skyTipField(f); }
    const MeasurementDefinition& d_;
    ByteWriter& out_;
};

} // namespace

PointingModel pointingModelOf(const HostConfig& c) {
    return {c.pointingModelEnabled == 1, c.pointingAW, c.pointingAN, c.pointingCA, c.pointingIE, c.pointingIA};
}

void transcribeDefinition(const MeasurementDefinition& definition, ByteWriter& out) {
    // The walk takes non-const references, so it runs on a copy and leaves the caller's definition
    // untouched.
    MeasurementDefinition copy = definition;
    Transcriber t(copy, out);
    mdf_layout::walkAfterVersion(t, copy);
}

void appendPointingModel(const PointingModel& model, ByteWriter& out) {
    out.i32(model.enabled ? 1 : 0);
    // A disabled model is only the 0; the five terms follow only when it is enabled.
    if (model.enabled) out.i32(model.aw).i32(model.an).i32(model.ca).i32(model.ie).i32(model.ia);
}

TransferPayload buildTransferPayload(Files& files, const HeldBatch& held, const PointingModel& pointing,
                                     const std::function<void(const std::string&, int)>& beforeEntry) {
    TransferPayload payload;
    std::vector<std::string> names;
    ByteWriter definitions;
    int done = 0;
    for (const TransferEntry& entry : transferEntries(held)) {
        // done counts the entries handled before this one, sent or left out.
        if (beforeEntry) beforeEntry(entry.name, done);
        ++done;
        const MdfFileRead read = readMdfFile(files, entry.path, kTransferMbfRoutine);
        if (read.status != MdfFileRead::Status::Loaded) {
            payload.leftOut.push_back(entry.name + ": " +
                                      (read.reason.empty() ? std::string("not readable") : read.reason));
            continue;
        }
        ByteWriter one;
        transcribeDefinition(read.definition, one);
        // The radiometer reads a pointing model after every definition.
        appendPointingModel(pointing, one);
        // A 4096-byte margin is kept below kMaxTransferMbfBytes; a definition that would cross it
        // is skipped, but a later, smaller one may still fit.
        if (definitions.size() + one.size() + 4096 > kMaxTransferMbfBytes) {
            payload.leftOut.push_back(entry.name + ": the batch would exceed the request limit");
            continue;
        }
        definitions.raw(one.bytes().data(), one.size());
        names.push_back(utf8ToCp1252(entry.name));
    }
    ByteWriter out;
    // The count is of definitions actually sent, not of entries held.
    out.i32(held.repetition()).i32(static_cast<int32_t>(names.size()));
    for (const std::string& n : names) out.raw(n.data(), n.size()).u8(0);
    out.raw(definitions.bytes().data(), definitions.size());
    payload.transferred = static_cast<int>(names.size());
    payload.bytes = out.take();
    return payload;
}

} // namespace kalto
