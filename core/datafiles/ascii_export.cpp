/*
 * Converts one data file to its commented text form. It works out the paths, reads the header,
 * then writes the header lines and the records through the block exporter. The results are reduced
 * to one outcome; a failed output is removed and, in mode 2, so is the temporary input.
 */
#include "datafiles/ascii_export.h"

#include "datafiles/ascii_blocks.h"
#include "datafiles/ascii_format.h"
#include "datafiles/data_file_access.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {

constexpr const char* kRoutine = "Files --> Files::Transform_to_ASCII";

} // namespace

AsciiPaths asciiPaths(int mode, const std::string& fileName, const std::string& tempDirectory) {
    // Any mode other than 2 works on the named file itself.
    if (mode != 2) return {fileName, fileName + ".ASC"};
    const std::string name = fileNamePart(fileName);
    const auto dot = name.find('.');
    std::string e = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (e.size() > 100) e.resize(100);
    // For the name part X.BRT, e is BRT, giving tempDirectory + ASCII_BRT.TMP and tempDirectory +
    // BRT.TMP.ASC; a name without a dot gives an empty e.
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
        // The header is read before the output is opened, so an unreadable header leaves no output
        // file.
        if (!h.ok()) return AsciiOutcome::UnknownCode;
        ScopedFile output(files, kRoutine, paths.output, "w+b");
        if (!output.ok()) return AsciiOutcome::OutputFailed;

        const AsciiFormatter formatter(h.header, circular);
        const std::string header = formatter.headerText();
        bool written = files.Write_To_File(kRoutine, header.data(), 1, header.size(), output.get());
        // A count beyond the records present ends at the last whole record.
        const uint64_t records = h.geometry.readableRecords(h.header.count);
        AsciiBlocksResult blocks;
        // A failed header write skips the records, and the outcome becomes OutputFailed.
        if (written)
            blocks = exportRecordBlocks(files, kRoutine, input.get(), h.geometry.headerLength, h.geometry.recordLength,
                                        records, formatter, output.get());
        written = written && !blocks.writeFailed;
        // An output failure outranks a read failure; a record count cut short by the file's size
        // also yields ReadFailed.
        if (!files.Flush_File(output.get()) || !written) outcome = AsciiOutcome::OutputFailed;
        else if (blocks.readFailed || records < uint64_t(h.header.count)) outcome = AsciiOutcome::ReadFailed;
    }
    // A text cut short by a full disk would look finished to the list conversion, which
    // skips files whose ".ASC" exists; it goes, so the next conversion writes it whole.
    if (outcome == AsciiOutcome::OutputFailed) files.Delete_File(kRoutine, paths.output);
    // Reached whatever the outcome, though the early returns above skip this deletion.
    if (mode == 2) files.Delete_File(kRoutine, paths.input);
    return outcome;
}

} // namespace kalto
