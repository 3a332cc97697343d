/*
 * Sets one flag per retrieval product whose three-letter code begins the name of a "*.RET" file in
 * the given directory, then reads each matching file through to its end. The scan runs at most
 * once between reset() calls, and the flags it leaves hold until then.
 */
#include "datafiles/retrieval_files.h"

#include <vector>
#include "datafiles/data_file_access.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {
constexpr const char* kRoutine = "KALTO_Main --> TForm1::Fill_Retrieval_Arrays";
constexpr const char* kCodes[5] = {"LWP", "IWV", "LWC", "LWR", "LWT"};
} // namespace

void RetrievalFiles::reset() {
    read_ = 0;
    flags_.fill(0);
}

void RetrievalFiles::readOnce(Files& files, const std::string& retrievalsDirectory) {
    if (read_) return;
    // Cleared here as well, so the flags describe only this listing.
    flags_.fill(0);
    for (const auto& name : listFilesWithExtension(retrievalsDirectory, "RET")) {
        // A name shorter than three characters yields itself, which matches no code; "IWV_A.RET"
        // yields "IWV" and sets flag 1.
        const std::string code = name.substr(0, 3);
        for (int product = 0; product < 5; ++product) {
            if (code != kCodes[product]) continue;
            flags_[size_t(product)] = 1;
            // The coefficients are the radiometer's business; the file is only read
            // through, so an unreadable one shows in the error log.
            ScopedFile f(files, kRoutine, retrievalsDirectory + name, "rb");
            if (f.ok()) {
                std::vector<char> chunk(64 * 1024);
                size_t got = 0;
                // Stops at the first short or failed read, which is the end of the file.
                while (files.Read_From_File(kRoutine, chunk.data(), 1, chunk.size(), f.get(), &got) &&
                       got == chunk.size()) {
                }
            }
        }
    }
    // Set even when files could not be opened, so a failing directory is not scanned again.
    read_ = 1;
}

} // namespace kalto
