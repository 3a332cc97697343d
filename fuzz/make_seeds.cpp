// make_seeds DIR: writes the seed corpora of every fuzz target below DIR, one folder per
// target, from what the program and its simulator produce themselves: the host's
// requests as kalto-sim frames them, kalto-sim's replies to them (a measurement
// included), the example definitions and their batch, data files laid out by the file
// layouts, a configuration and a calibration log written by their writers.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "app/config_file.h"
#include "app/host_config.h"
#include "app/work_dirs.h"
#include "calibration/cal_log_writer.h"
#include "common/byte_writer.h"
#include "common/timestamp.h"
#include "datafiles/file_layouts.h"
#include "link/command_catalogue.h"
#include "link/command_codes.h"
#include "link/command_names.h"
#include "link/lan_frame.h"
#include "link/serial/serial_frame.h"
#include "link/serial/two_line_transfer.h"
#include "measdef/control/batch_transcription.h"
#include "measdef/control/example_definitions.h"
#include "protocol/command_table.h"
#include "protocol/request_framing.h"
#include "radiometer.h"
#include "scratch.h"

namespace {

using namespace kalto;
namespace fs = std::filesystem;

// Writes each seed to root/target/name and creates the target folder first, so the callers never
// prepare folders; put writes the given bytes and throws runtime_error carrying the seed's name if
// the file cannot be opened or the write comes up short, while putFile copies an existing file
// over any earlier seed of the same name.
class Corpus {
public:
    explicit Corpus(fs::path root) : root_(std::move(root)) {}
    void put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) const {
        fs::create_directories(root_ / target);
        std::FILE* f = std::fopen((root_ / target / name).c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) throw std::runtime_error(name);
        std::fclose(f);
    }
    void putFile(const std::string& target, const std::string& name, const std::string& path) const {
        fs::create_directories(root_ / target);
        fs::copy_file(path, root_ / target / name, fs::copy_options::overwrite_existing);
    }

private:
    fs::path root_;
};

// The prefix is taken by value and grown in place, so a braced list such as {selector, 0x35}
// becomes the returned buffer with rest appended after it.
std::vector<uint8_t> withPrefix(std::vector<uint8_t> prefix, std::span<const uint8_t> rest) {
    prefix.insert(prefix.end(), rest.begin(), rest.end());
    return prefix;
}

// The fuzz targets pick their command by a selector byte; these find the selector.
uint8_t replySelector(uint8_t code) {
    // Builds the list exactly as the lan_reply target's decodedCodes does, in catalogue order, so
    // that codes[s % codes.size()] picks the same command in both.
    std::vector<uint8_t> codes;
    for (const auto& entry : commandCatalogue())
        if (entry.decode) codes.push_back(entry.code);
    // Returns the smallest byte that selects the code; for example, if the code sits at index 3 of
    // the list, s = 3 is found first.
    for (int s = 0; s < 256; ++s)
        if (codes[s % codes.size()] == code) return uint8_t(s);
    throw std::runtime_error("no selector");
}
// For a selector s with s % 8 == 7 the code is s itself; any other s indexes the simulator's
// command table modulo its size, and the first matching s is returned.
uint8_t requestSelector(uint8_t code) {
    const auto& table = sim::commandTable();
    for (int s = 0; s < 256; ++s)
        if (s % 8 == 7 ? s == code : table[s % table.size()].code == code) return uint8_t(s);
    throw std::runtime_error("no selector");
}

// The examples as the send window transfers them.
std::vector<uint8_t> examplesTransfer() {
    // The layout is i32 1, i32 count, every example's file name with a terminating zero, then
    // every definition transcribed and followed by a default PointingModel, with names and bodies
    // in the same order.
    const auto examples = exampleDefinitions();
    ByteWriter out;
    out.i32(1).i32(int32_t(examples.size()));
    for (const auto& e : examples) out.raw(e.fileName, std::strlen(e.fileName)).u8(0);
    for (const auto& e : examples) {
        transcribeDefinition(e.definition, out);
        appendPointingModel(PointingModel{}, out);
    }
    return out.take();
}

// Sends every catalogue request to a simulated radiometer and keeps request and reply.
void linkSeeds(const Corpus& corpus, const std::string& drives) {
    // With filesRoot set to drives, the simulator's drive files land below drives, which is where
    // calHistorySeeds later reads the history file.
    sim::WorldSettings world;
    world.startTime = encodeTimestamp(CalendarTime{2026, 6, 1, 12, 0, 0});
    world.filesRoot = drives;
    sim::Radiometer radiometer(world, sim::AccessSettings{});
    // The lan_reply target reads its receiver count as data[1] & 0x07, so this count reaches that
    // target unchanged only while it stays below eight.
    const int32_t receivers = int32_t(world.instrument.frequencies.size());
    CommandArguments args;
    args.listDirectory = args.treeDirectory = args.changeDirectory = "C:\\";
    args.batchTransfer = examplesTransfer();
    // Simulated receive clock: each exchange adds 2 s, so every request gets a later receivedAt
    // than the one before it.
    double real = 1000.0;
    std::vector<uint8_t> request;

    auto exchange = [&](uint8_t code, const std::string& name) {
        // A zero length from buildRequest means no request could be built for this code with these
        // arguments, so that code gets no seed.
        if (buildRequest(code, 0, args, request) == 0) return;
        // The request's first byte, the code, is dropped because the selector byte in front of the
        // seed stands for it.
        corpus.put("sim_request", name, withPrefix({requestSelector(code), 0x35}, std::span(request).subspan(1)));
        const sim::FramedRequest framed = sim::frameRequest(request);
        if (framed.status != sim::ParseStatus::Complete) throw std::runtime_error("sim refused " + name);
        sim::ParsedRequest parsed = framed.request;
        parsed.client = 0x0100007F;
        parsed.receivedAt = real += 2.0;
        const std::vector<uint8_t> reply = radiometer.handle(parsed).reply;
        const CommandSpec* catalogued = findCommand(code);
        // Commands without a decoder in the catalogue get no reply seeds, only the request seed
        // written above.
        if (!catalogued->decode) return;
        // The directory_view target puts CHANGE_CURR_DIR_TREE in front of its input itself, so the
        // seed drops the code byte; replies to both tree commands feed it.
        if (reply[0] == code && (code == SEND_CURR_DIR_TREE || code == CHANGE_CURR_DIR_TREE))
            corpus.put("directory_view", name, std::vector<uint8_t>(reply.begin() + 1, reply.end()));
        if (reply[0] == code && (code == GET_RAD_DIR || code == GET_RAD_TREE))
            corpus.put("remote_listing", name, withPrefix({0}, std::span(reply).subspan(1)));
        // When the reply repeats the code, the code byte is dropped and the flag byte carries only
        // the receiver count, because the target adds the code back; otherwise bit 0x80 tells the
        // target to take the whole reply, first byte included.
        if (reply[0] == code)
            corpus.put("lan_reply", name, withPrefix({replySelector(code), uint8_t(receivers), 0x35},
                                                      std::span(reply).subspan(1)));
        else
            corpus.put("lan_reply", name, withPrefix({replySelector(code), uint8_t(0x80 | receivers), 0x35}, reply));
    };
    for (const auto& entry : commandCatalogue()) {
        // Requests that end the link or the session come last, or not at all.
        if (entry.code == SHUTDOWN_RADAR_PC || entry.code == REBOOT_RAD_PC || entry.code == RELOAD_SW) continue;
        exchange(entry.code, std::string(commandName(entry.code)));
    }
    // Sent once more after the catalogue pass under the same name, so the seed files left from
    // this exchange are the ones kept.
    exchange(TRANSFER_MBF, "TRANSFER_MBF");
    // Each fetch is 30 s plus the exchange's 2 s later than the one before, so the six measurement
    // replies are 32 s apart.
    for (int i = 0; i < 6; ++i) {
        real += 30.0;
        exchange(SEND_MEAS_DATA, "SEND_MEAS_DATA_" + std::to_string(i));
    }
}

// A data file of `kind` with frequencies and records filled by the layout table.
std::vector<uint8_t> dataFile(DataFileKind kind, uint32_t n, int32_t records) {
    const DataFileLayout& layout = *layoutForKind(kind);
    // The buffer is zero-filled to header length plus records times record length; at() throws if
    // the layout has no length for n.
    std::vector<uint8_t> bytes(layout.headerLength.at(n) + layout.recordLength.at(n) * uint64_t(records));
    ByteWriter header;
    header.i32(layout.code).i32(records);
    if (layout.hasFrequencies) {
        header.i32(int32_t(n));
        // Frequencies rise by 1.5 from 22.24, so n = 2 gives 22.24 and 23.74.
        for (uint32_t i = 0; i < n; ++i) header.f32(22.24f + 1.5f * float(i));
    }
    if (layout.hasExtremes) header.f32(250.0f).f32(290.0f);
    if (layout.hasRetrievalInfo) header.f32(0.0f).f32(40.0f).i32(1).i32(0);
    std::memcpy(bytes.data(), header.bytes().data(), header.size());
    const int32_t start = encodeTimestamp(CalendarTime{2026, 6, 1, 12, 0, 0});
    for (int32_t r = 0; r < records; ++r) {
        uint8_t* record = bytes.data() + layout.headerLength.at(n) + layout.recordLength.at(n) * uint64_t(r);
        // Record r is stamped one second after record r-1.
        const int32_t time = start + r;
        std::memcpy(record, &time, 4);
        for (const RecordField& field : layout.fields) {
            // The time field was already written as an int32 and must not be overwritten with a
            // float.
            if (field.id == RecordFieldId::Time) continue;
            const FieldPlace place = placeOf(field, n);
            for (uint64_t k = 0; k < place.count; ++k) {
                // For example, record r = 2 and value k = 3 give 260 + 3 + 1 = 264.
                const float value = 260.0f + float(k % 7) + 0.5f * float(r);
                std::memcpy(record + place.offset + 4 * k, &value, 4);
            }
        }
    }
    return bytes;
}

void dataFileSeeds(const Corpus& corpus) {
    for (const DataFileLayout& layout : dataFileLayouts()) {
        // Target names are lowercased, so a kind named BRT goes to the folder data_file_brt.
        const std::string kind = kindName(layout.kind);
        std::string target = "data_file_" + kind;
        for (char& c : target) c = char(std::tolower(c));
        const uint32_t n = layout.hasFrequencies ? 2 : 0;
        const std::vector<uint8_t> whole = dataFile(layout.kind, n, layout.kind == DataFileKind::TRK ? 1 : 4);
        // The kind targets write the code themselves.
        corpus.put(target, "whole", {whole.begin() + 4, whole.end()});
        // The first byte of an ascii_export input is its polarisation flag: the whole file goes
        // out with 0 and the cut one with 1.
        corpus.put("ascii_export", kind + "_whole", withPrefix({0}, whole));
        // Damaged: the last record cut short, and a count beyond the records present.
        std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
        corpus.put(target, "cut", {cut.begin() + 4, cut.end()});
        corpus.put("ascii_export", kind + "_cut", withPrefix({1}, cut));
        std::vector<uint8_t> overcounted = whole;
        // Byte 4 is the first byte of the record count, which follows the four-byte code, so the
        // count stops matching the records present.
        overcounted[4] = 0x7F;
        corpus.put(target, "overcounted", {overcounted.begin() + 4, overcounted.end()});
        // The open-file targets get the file with its code, unlike the kind targets.
        if (layout.kind == DataFileKind::BRT || layout.kind == DataFileKind::TRK) {
            corpus.put("open_bt_file", kind + "_whole", whole);
            corpus.put("open_bt_file", kind + "_cut", cut);
        }
        if (layout.kind == DataFileKind::HKD) {
            corpus.put("open_hkd_file", "HKD_whole", whole);
            corpus.put("open_hkd_file", "HKD_cut", cut);
        }
    }
}

void definitionSeeds(const Corpus& corpus, fuzz::Scratch& scratch) {
    for (const std::string& path : writeExampleDefinitions(scratch.files(), scratch.dir())) {
        const std::string name = fs::path(path).filename();
        // Files ending in .MBF seed the mbf target, all others the mdf target.
        corpus.putFile(name.ends_with(".MBF") ? "mbf" : "mdf", name, path);
    }
}

void configSeeds(const Corpus& corpus) {
    HostConfig config;
    config.dataDirectory = "/srv/kalto/DATA/";
    corpus.put("kalto_cfg", "KALTO.CFG", encodeHostConfig(config));
    const std::vector<uint8_t> whole = encodeHostConfig(config);
    // The cut seed keeps the first half of the encoding, rounded down.
    corpus.put("kalto_cfg", "KALTO.CFG.cut", {whole.begin(), whole.begin() + whole.size() / 2});
}

void calLogSeeds(const Corpus& corpus, fuzz::Scratch& scratch) {
    CalLogChannels channels;
    channels.receivers = 2;
    channels.frequencies[0] = 22.24f;
    channels.frequencies[1] = 31.4f;
    for (int i = 0; i < 3; ++i) {
        SkyTipRecord record;
        record.time = encodeTimestamp(CalendarTime{2026, 6, 1, 12, 0, 0}) + 600 * i;
        record.channels = 4;
        record.airmassPoints = 4;
        for (int k = 0; k < record.airmassPoints; ++k) record.airmass[k] = 1.0f + 0.5f * float(k);
        for (int c = 0; c < record.channels; ++c) {
            record.gain[c] = 0.01f;
            record.systemTemperature[c] = 400.0f + float(c);
            record.status[c] = kSkyTipSuccess;
            // The loop runs to k <= airmassPoints, so each channel gets airmassPoints + 1
            // voltages, one more than the airmass values.
            for (int k = 0; k <= record.airmassPoints; ++k) record.voltages[c][k] = 1.0f + 0.1f * float(k);
        }
        // Three records 600 s apart are appended to CAL.LOG in the scratch folder, and that file
        // is then copied as a single seed.
        appendSkyTipResult(scratch.files(), scratch.dir(), record, channels);
    }
    corpus.putFile("cal_log", "CAL.LOG", scratch.dir() + "CAL.LOG");
}

// The history files kalto-sim keeps on its drive C: (written when linkSeeds made its
// radiometer), whole and cut inside a record.
void calHistorySeeds(const Corpus& corpus, const std::string& drives) {
    const std::string history = drives + "/C/KALTO_R/CAL/23_800.HIS";
    corpus.putFile("cal_history", "23_800.HIS", history);
    std::vector<uint8_t> bytes(fs::file_size(history));
    std::FILE* f = std::fopen(history.c_str(), "rb");
    if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) throw std::runtime_error(history);
    std::fclose(f);
    // The cut seed keeps only the file's first 84 bytes.
    corpus.put("cal_history", "23_800.HIS.cut", {bytes.begin(), bytes.begin() + 4 + 60 + 20});
}

// What the serial targets read passes the driver's marks: a data byte 0xFF comes doubled.
std::vector<uint8_t> marked(const std::vector<uint8_t>& bytes) {
    // For example, {0x01, 0xFF} becomes {0x01, 0xFF, 0xFF}.
    std::vector<uint8_t> out;
    for (uint8_t b : bytes) {
        out.push_back(b);
        if (b == 0xFF) out.push_back(0xFF);
    }
    return out;
}

// Radiometer frames on both cables: sound, with wrong check bytes before the sound one,
// and after a break.
void serialSeeds(const Corpus& corpus) {
    std::vector<uint8_t> identity;
    ByteWriter(identity).i32(4).i32(0xFF).i32(0).i32(0).i32(820'000'000).i32(1);
    const std::vector<uint8_t> names{'A', '.', 'M', 'D', 'F', 0};
    for (const auto& [name, data] : {std::pair{"identity", identity}, std::pair{"name", names}}) {
        const std::vector<uint8_t> sound = *frameMessage(data);
        std::vector<uint8_t> damaged = sound;
        // Flipping bits of the last byte gives the frame wrong check bytes while its data stays
        // intact.
        damaged.back() ^= 0x5A;
        // The damaged frame is followed by the sound one, so a reader must reject the first frame
        // and still accept the second.
        std::vector<uint8_t> repeated = damaged;
        repeated.insert(repeated.end(), sound.begin(), sound.end());
        corpus.put("serial_frame", std::string(name) + "_sound", marked(sound));
        corpus.put("serial_frame", std::string(name) + "_repeated", marked(repeated));
        std::vector<uint8_t> blocks, damagedBlocks;
        for (const auto& b : twoLineBlocks(sound)) blocks.insert(blocks.end(), b.begin(), b.end());
        for (const auto& b : twoLineBlocks(damaged)) damagedBlocks.insert(damagedBlocks.end(), b.begin(), b.end());
        corpus.put("serial_blocks", std::string(name) + "_sound", marked(blocks));
        // The damaged blocks come first and the sound blocks follow them, mirroring the repeated
        // frame seed.
        damagedBlocks.insert(damagedBlocks.end(), blocks.begin(), blocks.end());
        corpus.put("serial_blocks", std::string(name) + "_repeated", marked(damagedBlocks));
        // This prefix is not passed through marked, so its 0xFF stays single, unlike any data byte
        // 0xFF in the blocks that follow.
        std::vector<uint8_t> afterBreak{0xFF, 0x00, 0x00, kAnswerNextBlock};
        const auto rest = marked(blocks);
        afterBreak.insert(afterBreak.end(), rest.begin(), rest.end());
        corpus.put("serial_blocks", std::string(name) + "_break", afterBreak);
    }
}

} // namespace

// The order matters: linkSeeds must run before calHistorySeeds because the history file only
// exists once the simulated radiometer has written its drives.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const Corpus corpus(argv[1]);
    fuzz::Scratch& scratch = fuzz::scratch();
    // The drives folder must exist before the simulator uses it as its files root.
    fs::create_directories(scratch.dir() + "drives");
    linkSeeds(corpus, scratch.dir() + "drives");
    dataFileSeeds(corpus);
    definitionSeeds(corpus, scratch);
    configSeeds(corpus);
    calLogSeeds(corpus, scratch);
    calHistorySeeds(corpus, scratch.dir() + "drives");
    serialSeeds(corpus);
    return 0;
}
