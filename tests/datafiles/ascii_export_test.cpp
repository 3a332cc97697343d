/*
 * Checks the export of binary data files to ASCII text, comparing Transform_to_ASCII output with a
 * reference built straight from snprintf. Random files of each kind mix ordinary values with hard
 * formatting cases, and the fixture writes each file into a scratch directory, exports it in mode
 * 1 and reads back the .ASC text. Further cases pin exact lines, track-file expansion, unknown
 * codes, mode 2 naming and deletion, failed writes and short files. The last case checks that a
 * multi-threaded batch gives each path the same text and outcome as exporting it alone.
 */
#include <cstdio>
#include <random>
#include <csignal>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include "datafiles/ascii_export.h"
#include "datafiles/ascii_export_batch.h"
#include "test_support.h"

namespace kalto {
namespace {

using test::FileImage;

// The export written the plain way, straight from the C formats, for comparison.
std::string referenceExport(const FileImage& f, bool circular) {
    std::string s;
    // Each call formats one field or one header line, which fits in 512 bytes even for values such
    // as 1e30 in %6.2f.
    char b[512];
    auto add = [&](const char* fmt, auto... args) {
        std::snprintf(b, sizeof b, fmt, args...);
        s += b;
    };
    const int n = int(f.frequencies.size());
    // The first frequency has no leading comma and later ones start with ", ". With two
    // frequencies this gives "22.235 , 31.400    # Frequencies".
    auto freqLine = [&] {
        for (int i = 0; i < n; ++i) add(i == 0 ? "%6.3f " : ", %6.3f ", double(f.frequencies[size_t(i)]));
        s += "   # Frequencies\r\n";
    };
    // The year is printed minus 2000, so 2024 becomes 24.
    auto time = [&](int32_t t) {
        const CalendarTime c = decodeTimestamp(t);
        add("%02d , %02d , %02d , %02d , %02d , %02d ", c.year - 2000, c.month, c.day, c.hour, c.minute, c.second);
    };
    const int count = int(f.records.size());
    switch (f.kind) {
    case DataFileKind::BRT:
    case DataFileKind::TRK:
        s += f.kind == DataFileKind::BRT ? "# BRT File\r\n" : "# TRK File\r\n";
        add("%d   # Number of Samples\r\n", count);
        add("%d   # Number of Frequencies\r\n", n);
        freqLine();
        add("%5.1f   # Minimum Brightness Temp. in File\r\n", double(f.minimum));
        add("%5.1f   # Maximum Brightness Temp. in File\r\n", double(f.maximum));
        // The circular flag changes only the column header, not the values.
        s += circular ? "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (lcp)) [K] , BT(F1 (rcp)) [K] , ... , BT(Fn (rcp)) [K] , "
                        "Elev. Ang [DEG],  Azi. Ang [DEG]\r\n"
                      : "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (h)) [K] , BT(F1 (v)) [K] , ... , BT(Fn (v)) [K] , "
                        "Elev. Ang [DEG],  Azi. Ang [DEG]\r\n";
        for (const auto& [t, v] : f.records) {
            if (f.kind == DataFileKind::BRT) {
                time(t);
                for (float x : v) add(", %6.2f ", double(x));
                s += "\r\n";
                continue;
            }
            // A track record expands to 100 lines. Values 0 and 1 are the two angles, printed at
            // the end of each line. Line k prints the 2n values that start at index 2 + 2n*k, so a
            // record needs 2 + 200n values.
            for (int k = 0; k < 100; ++k) {
                const CalendarTime c = decodeTimestamp(t);
                add("%02d , %02d , %02d , %02d , %02d , %02d , %02d ", c.year - 2000, c.month, c.day, c.hour, c.minute,
                    c.second, k);
                for (int i = 0; i < 2 * n; ++i) add(", %6.2f ", double(v[size_t(2 + 2 * n * k + i)]));
                add(", %6.2f ", double(v[0]));
                add(", %6.2f ", double(v[1]));
                s += "\r\n";
            }
        }
        break;
    case DataFileKind::HKD:
        s += "# HKD File\r\n";
        add("%d   # Number of Samples\r\n", count);
        add("%d   # Number of Frequencies\r\n", n);
        freqLine();
        s += "# Ye , Mo , Da , Ho , Mi , Se , Tenv [K] , TR1 [K] , ..... , SR1 [K] , ..... , P [hPa], RF\r\n";
        // The first n+1 values print with one decimal and the next n with three. Then come the
        // pressure at index 2n+1 and the value at index 2n+2 with no decimals.
        for (const auto& [t, v] : f.records) {
            time(t);
            for (int i = 0; i <= n; ++i) add(", %5.1f  ", double(v[size_t(i)]));
            for (int i = 0; i < n; ++i) add(", %5.3f  ", double(v[size_t(1 + n + i)]));
            s += ", ";
            add("%6.1f", double(v[size_t(1 + 2 * n)]));
            add(" , %1.0f", double(v[size_t(2 + 2 * n)]));
            s += "\r\n";
        }
        break;
    case DataFileKind::IWV:
    case DataFileKind::LIW: {
        const bool liw = f.kind == DataFileKind::LIW;
        s += liw ? "# LIW File\r\n" : "# IWV File\r\n";
        add("%d   # Number of Samples\r\n", count);
        add(liw ? "%5.1f   # Minimum LWP/LWC/LWR in File\r\n" : "%5.1f   # Minimum IWV in File\r\n", double(f.minimum));
        add(liw ? "%5.1f   # Maximum LWP/LWC/LWR in File\r\n" : "%5.1f   # Maximum IWV in File\r\n", double(f.maximum));
        add("%d   # Time Reference (1=UTC, 0=Local)\r\n", f.timeReference);
        add("%d   # Retrieval Algorithm (0=LR, 1=QR, 2=NN)\r\n", f.algorithm);
        s += liw ? "# Ye , Mo , Da , Ho , Mi , Se , LWP [g/m^2] , LWC [g/m^2] , LWR [g/m^2] , Elev. Ang [\xB0], Azi. Ang "
                   "[\xB0]\r\n"
                 : "# Ye , Mo , Da , Ho , Mi , Se , IWV [kg/m^2] , Elev. Ang [\xB0], Azi. Ang [\xB0]\r\n";
        for (const auto& [t, v] : f.records) {
            time(t);
            if (liw)
                add(", %5.1f , %5.1f , %5.1f , %6.2f , %6.2f \r\n", double(v[0]), double(v[1]), double(v[2]), double(v[3]),
                    double(v[4]));
            else
                add(", %5.1f , %6.2f , %6.2f \r\n", double(v[0]), double(v[1]), double(v[2]));
        }
        break;
    }
    // Any other kind gives empty text.
    default:
        break;
    }
    return s;
}

// Number of floats per record that randomFile must make for a kind with n frequencies, matching
// the indices read in referenceExport. Every kind not listed, meaning LIW here, gets 5.
size_t valuesPerRecord(DataFileKind kind, size_t n) {
    switch (kind) {
    case DataFileKind::BRT: return 2 * n + 2;
    case DataFileKind::TRK: return 2 + 200 * n;
    case DataFileKind::HKD: return 2 * n + 4;
    case DataFileKind::IWV: return 3;
    default: return 5;
    }
}

// Times run from -1e8 to 9e8, so some stamps fall before 2001. special draws from 0..4N with N
// special values, so about a quarter of the values come from the special list. Minimum and maximum
// are random and not tied to the records.
FileImage randomFile(DataFileKind kind, std::mt19937& rng, int records) {
    std::uniform_real_distribution<float> value(-400.0f, 1100.0f);
    std::uniform_int_distribution<int32_t> time(-100000000, 900000000);
    // Values the formatting treats apart: NaN and infinity, signed zeros, ties, the
    // invalid temperature 25000 K, and texts just inside or beyond their fields.
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.0f,
                              0.125f, 2.5f, 1e30f, -1e-30f, 25000.0f, 999.995f, 999.994f, -99.995f, -99.994f,
                              9999.95f, 9.9995f, -0.0005f, 0.0625f, 1013.25f, -1.5f, 10.0f};
    std::uniform_int_distribution<int> special(0, 4 * int(std::size(specials)));
    FileImage f;
    f.kind = kind;
    f.frequencies = {22.235f, 23.835f, 31.4f};
    f.minimum = value(rng);
    f.maximum = value(rng);
    f.timeReference = 0;
    f.algorithm = 2;
    const size_t count = valuesPerRecord(kind, f.frequencies.size());
    for (int r = 0; r < records; ++r) {
        std::vector<float> v(count);
        for (auto& x : v) {
            const int s = special(rng);
            x = s < int(std::size(specials)) ? specials[s] : value(rng);
        }
        f.records.push_back({time(rng), v});
    }
    return f;
}

// dir is declared before files, so the directory exists when Files is built on its path.
class AsciiExportTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    Files files{dir.path()};

    // Mode 1 writes the text next to the input as name + ".ASC" and must report Written.
    std::string export1(const FileImage& f, const std::string& name, bool circular = false) {
        f.write(dir / name);
        EXPECT_EQ(Transform_to_ASCII(files, 1, dir / name, dir.path(), circular), AsciiOutcome::Written);
        return test::readText(dir / (name + ".ASC"));
    }
};

TEST_F(AsciiExportTest, EveryKindMatchesTheCFormats) {
    std::mt19937 rng(42);
    for (auto kind : {DataFileKind::BRT, DataFileKind::TRK, DataFileKind::HKD, DataFileKind::IWV, DataFileKind::LIW}) {
        for (bool circular : {false, true}) {
            // Track files get 3 records, since each one already gives 100 lines.
            const FileImage f = randomFile(kind, rng, kind == DataFileKind::TRK ? 3 : 300);
            EXPECT_EQ(export1(f, std::string("r.") + kindName(kind), circular), referenceExport(f, circular))
                << kindName(kind);
        }
    }
}

// Files of many blocks are formatted on several threads and written block by block;
// the text is the same, in the same order.
TEST_F(AsciiExportTest, LongFilesOfEveryKindMatchTheCFormats) {
    std::mt19937 rng(7);
    for (auto kind : {DataFileKind::BRT, DataFileKind::TRK, DataFileKind::HKD, DataFileKind::IWV, DataFileKind::LIW}) {
        const FileImage f = randomFile(kind, rng, kind == DataFileKind::TRK ? 150 : 12000);
        EXPECT_EQ(export1(f, std::string("long.") + kindName(kind), false), referenceExport(f, false))
            << kindName(kind);
    }
}

TEST_F(AsciiExportTest, BrtLines) {
    // With two frequencies a record holds 2n+2 = 6 values. The exact 280.125 prints as 280.12 in
    // %6.2f and as 280.1 in the header's %5.1f.
    FileImage f = test::hourlyBrt(test::stamp(2024, 5, 6, 7, 8, 9), 1, {22.235f, 31.4f});
    f.records[0].second = {12.5f, 280.125f, 3.0f, 4.0f, 90.0f, 180.5f};
    f.minimum = 3.0f;
    f.maximum = 280.125f;
    EXPECT_EQ(export1(f, "a.BRT"),
              "# BRT File\r\n"
              "1   # Number of Samples\r\n"
              "2   # Number of Frequencies\r\n"
              "22.235 , 31.400    # Frequencies\r\n"
              "  3.0   # Minimum Brightness Temp. in File\r\n"
              "280.1   # Maximum Brightness Temp. in File\r\n"
              "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (h)) [K] , BT(F1 (v)) [K] , ... , BT(Fn (v)) [K] , Elev. Ang [DEG],  "
              "Azi. Ang [DEG]\r\n"
              "24 , 05 , 06 , 07 , 08 , 09 ,  12.50 , 280.12 ,   3.00 ,   4.00 ,  90.00 , 180.50 \r\n");
}

// Seven lines are the header alone. With no records the header shows 100000.0 as minimum and
// -100000.0 as maximum.
TEST_F(AsciiExportTest, EmptyBrtHasSevenHeaderLines) {
    FileImage empty;
    empty.frequencies = {22.235f};
    const std::string text = export1(empty, "e.BRT");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    EXPECT_NE(text.find("100000.0   # Minimum"), std::string::npos);
    EXPECT_NE(text.find("-100000.0   # Maximum"), std::string::npos);
}

TEST_F(AsciiExportTest, TrkGivesOneHundredLinesPerRecord) {
    FileImage f;
    f.kind = DataFileKind::TRK;
    f.frequencies = {22.0f};
    // 202 values are 2 + 200*1 for one frequency. Two records give 200 data lines after the 7
    // header lines.
    for (int r = 0; r < 2; ++r) f.records.push_back({test::stamp(2024, 1, 2, 3, 4, 5 + r), std::vector<float>(202, 1.0f)});
    const std::string text = export1(f, "t.TRK");
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    ASSERT_EQ(lines.size(), 7u + 200);
    for (int i = 0; i < 200; ++i) {
        char column[8];
        std::snprintf(column, sizeof column, ", %02d ", i % 100);
        // The six date fields take 28 characters ("yy , " five times plus "ss "), so the row index
        // ", kk " starts at offset 28. It restarts at 00 for each record.
        EXPECT_EQ(lines[size_t(7 + i)].substr(28, 5), column) << i;
    }
}

TEST_F(AsciiExportTest, UnknownCodeGivesNoOutput) {
    // The first four bytes are not a known kind code. The export must write nothing and leave no
    // file open.
    test::writeBytes(dir / "x.BRT", {1, 2, 3, 4, 0, 0, 0, 0});
    EXPECT_EQ(Transform_to_ASCII(files, 1, dir / "x.BRT", dir.path(), false), AsciiOutcome::UnknownCode);
    EXPECT_FALSE(test::exists(dir / "x.BRT.ASC"));
    EXPECT_EQ(files.openFileCount(), 0);
    EXPECT_EQ(Transform_to_ASCII(files, 1, dir / "none.BRT", dir.path(), false), AsciiOutcome::MissingInput);
}

TEST_F(AsciiExportTest, ModeTwoNamesAndDeletesItsInput) {
    FileImage f;
    f.kind = DataFileKind::HKD;
    f.frequencies = {22.0f};
    f.records.push_back({5, {290.0f, 300.0f, 0.01f, 1000.0f, 1.0f, 0.0f}});
    // In mode 2 the name "TMP.HKD" reads "ASCII_HKD.TMP" from the directory and writes
    // "HKD.TMP.ASC". Stamp 5 decodes to 2001-01-01 00:00:05.
    f.write(dir / "ASCII_HKD.TMP");
    EXPECT_EQ(Transform_to_ASCII(files, 2, "TMP.HKD", dir.path(), false), AsciiOutcome::Written);
    EXPECT_FALSE(test::exists(dir / "ASCII_HKD.TMP"));
    const std::string text = test::readText(dir / "HKD.TMP.ASC");
    EXPECT_NE(text.find("01 , 01 , 01 , 00 , 00 , 05 , 290.0  , 300.0  , 0.010  , 1000.0 , 1\r\n"), std::string::npos);
}

TEST_F(AsciiExportTest, FailedWriteLeavesNoPartialText) {
    // 3000 hourly records give more text than the 64 KiB limit set below.
    test::hourlyBrt(100, 3000, {22.0f}).write(dir / "f.BRT");
    // A file size limit makes the writes fail as a full disk would.
    struct rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so that going over the limit makes the write fail instead of ending the
    // process. The limit and the handler are restored before any check.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const AsciiOutcome outcome = Transform_to_ASCII(files, 1, dir / "f.BRT", dir.path(), false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(outcome, AsciiOutcome::OutputFailed);
    EXPECT_FALSE(test::exists(dir / "f.BRT.ASC"));
    EXPECT_TRUE(test::exists(dir / "f.BRT"));
    EXPECT_NE(test::readText(files.logFilePath()).find("WriteFile"), std::string::npos);
}

TEST_F(AsciiExportTest, CountBeyondRecordsKeepsWrittenLines) {
    FileImage f = test::hourlyBrt(100, 3, {22.0f});
    // The header claims 10 records but only 3 follow. The export reports ReadFailed and keeps the
    // 7 header lines and the 3 lines already written.
    f.countOverride = 10;
    f.write(dir / "c.BRT");
    EXPECT_EQ(Transform_to_ASCII(files, 1, dir / "c.BRT", dir.path(), false), AsciiOutcome::ReadFailed);
    const std::string text = test::readText(dir / "c.BRT.ASC");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7 + 3);
}

// Several files at once give each file the text and outcome of exporting it alone, in
// the order named; a file named twice is exported once and reported twice.
TEST_F(AsciiExportTest, ABatchGivesEachFileItsOwnExport) {
    std::mt19937 rng(3);
    const FileImage brt = randomFile(DataFileKind::BRT, rng, 5000);
    const FileImage hkd = randomFile(DataFileKind::HKD, rng, 5000);
    brt.write(dir / "b.BRT");
    hkd.write(dir / "h.HKD");
    test::writeBytes(dir / "x.BRT", {1, 2, 3, 4, 0, 0, 0, 0});
    const std::vector<std::string> paths{dir / "b.BRT", dir / "none.BRT", dir / "h.HKD", dir / "x.BRT", dir / "b.BRT"};
    const std::vector<AsciiOutcome> expected{AsciiOutcome::Written, AsciiOutcome::MissingInput, AsciiOutcome::Written,
                                             AsciiOutcome::UnknownCode, AsciiOutcome::Written};
    for (unsigned threads : {1u, 2u, 8u}) {
        {
            const AsciiExportBatch batch(files, paths, dir.path(), false, threads);
            for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(batch.outcome(i), expected[i]) << i << " " << threads;
        }
        EXPECT_EQ(test::readText(dir / "b.BRT.ASC"), referenceExport(brt, false)) << threads;
        EXPECT_EQ(test::readText(dir / "h.HKD.ASC"), referenceExport(hkd, false)) << threads;
        EXPECT_FALSE(test::exists(dir / "x.BRT.ASC"));
        EXPECT_EQ(files.openFileCount(), 0);
    }
}

} // namespace
} // namespace kalto
