/*
 * Gives each test a fresh temporary directory and a Files instance whose log lives in its LOG/
 * subdirectory. A FixedClock pins every entry's timestamp to kLogTime. Helpers read the log, test
 * whether it exists and count its entries.
 */
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "common/clock.h"
#include "fileio/files.h"
#include "fileio/temp_dir.h"

namespace kalto::testing {

inline const CalendarTime kLogTime{2024, 3, 5, 10, 7, 30};
inline const std::string kEntryStart = std::string(76, '_') + "\r\n";

// A Files instance logging into a fresh LOG directory with the clock at kLogTime.
class FilesTest : public ::testing::Test {
protected:
    // files is declared after dir and clock, so both exist when it is constructed; reordering the
    // members would break this constructor.
    FilesTest() : files(dir.path() + "LOG/") {
        ::mkdir((dir / "LOG").c_str(), 0777);
        files.setClock(&clock);
    }

    std::string log() const { return readAll(files.logFilePath()); }
    bool logExists() const { return pathExists(files.logFilePath()); }
    int entryCount() const {
        const std::string text = log();
        int n = 0;
        // Counts occurrences of the underscore rule plus CRLF. Searching again from at + 1 finds
        // each start once.
        for (size_t at = text.find(kEntryStart); at != std::string::npos; at = text.find(kEntryStart, at + 1)) ++n;
        return n;
    }

    TempDir dir;
    FixedClock clock{kLogTime};
    Files files;
};

} // namespace kalto::testing
