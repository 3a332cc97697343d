#include "datafiles/ascii_export.h"

#include <cstring>
#include <vector>
#include "datafiles/ascii_format.h"
#include "datafiles/data_file_access.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {

constexpr const char* kRoutine = "Files --> Files::Transform_to_ASCII";
constexpr size_t kOutputChunk = 256 * 1024;

// Collects lines and hands them to the layer in large writes.
class OutputChunks {
public:
    OutputChunks(Files& files, FileHandle handle) : files_(files), handle_(handle), buffer_(kOutputChunk) {}
    char* reserve(size_t bytes) {
        if (used_ + bytes > buffer_.size()) {
            flush();
            if (bytes > buffer_.size()) buffer_.resize(bytes);
        }
        return buffer_.data() + used_;
    }
    void commit(char* end) { used_ = size_t(end - buffer_.data()); }
    void append(const std::string& text) {
        char* p = reserve(text.size());
        std::memcpy(p, text.data(), text.size());
        commit(p + text.size());
    }
    bool flush() {
        if (used_ && !files_.Write_To_File(kRoutine, buffer_.data(), 1, used_, handle_)) failed_ = true;
        used_ = 0;
        return !failed_;
    }
    bool failed() const { return failed_; }

private:
    Files& files_;
    FileHandle handle_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    bool failed_ = false;
};

} // namespace

AsciiPaths asciiPaths(int mode, const std::string& fileName, const std::string& tempDirectory) {
    if (mode != 2) return {fileName, fileName + ".ASC"};
    const std::string name = fileNamePart(fileName);
    const auto dot = name.find('.');
    std::string e = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (e.size() > 100) e.resize(100);
    return {tempDirectory + "ASCII_" + e + ".TMP", tempDirectory + e + ".TMP.ASC"};
}

AsciiOutcome Transform_to_ASCII(Files& files, int mode, const std::string& fileName,
                                const std::string& tempDirectory, bool circular) {
    const AsciiPaths paths = asciiPaths(mode, fileName, tempDirectory);
    if (!files.File_Exists(kRoutine, paths.input)) return AsciiOutcome::MissingInput;
    AsciiOutcome outcome = AsciiOutcome::Written;
    {
        ScopedFile input(files, kRoutine, paths.input, "rb");
        if (!input.ok()) return AsciiOutcome::MissingInput;
        HeaderRead h = readDataFileHeader(files, kRoutine, input.get());
        if (!h.ok()) return AsciiOutcome::UnknownCode;
        ScopedFile output(files, kRoutine, paths.output, "w+b");
        if (!output.ok()) return AsciiOutcome::OutputFailed;

        AsciiFormatter formatter(h.header, circular);
        OutputChunks out(files, output.get());
        out.append(formatter.headerText());
        // A count beyond the records present ends at the last whole record.
        const uint64_t records = h.geometry.readableRecords(h.header.count);
        RecordReader reader(files, kRoutine, input.get(), h.geometry.headerLength, h.geometry.recordLength, records);
        const size_t maxText = formatter.maxRecordText();
        while (const uint8_t* record = reader.next()) {
            char* p = out.reserve(maxText);
            out.commit(formatter.appendRecord(p, record));
            if (out.failed()) break;
        }
        out.flush();
        if (!files.Flush_File(output.get()) || out.failed()) outcome = AsciiOutcome::OutputFailed;
        else if (reader.failed() || records < uint64_t(h.header.count)) outcome = AsciiOutcome::ReadFailed;
    }
    // A text cut short by a full disk would look finished to the list conversion, which
    // skips files whose ".ASC" exists; it goes, so the next conversion writes it whole.
    if (outcome == AsciiOutcome::OutputFailed) files.Delete_File(kRoutine, paths.output);
    if (mode == 2) files.Delete_File(kRoutine, paths.input);
    return outcome;
}

} // namespace kalto
